#pragma once
// The object dialogs for tests: each dialog runs a hook given in advance (an unset hook
// cancels); the choosers answer from scripts (a chooser without a scripted answer fails the test
// and is cancelled). The names of the dialogs opened are kept in opened, in order.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentDialogs.h"

class ScriptedDialogs : public ProgramDialogs {
public:
    std::function<std::optional<AxisFormat>(const FormatAxesInitial&, const FormatAxesActions&)> formatAxes;
    std::function<std::optional<tickstruct>(const tickstruct&, const std::function<tickstruct(const tickstruct&)>&)>
        formatTicks;
    std::function<std::optional<TitleFormat>(const TitleFormat&)> formatTitle;
    std::function<std::optional<TraceFormat>(const FileSettingsInitial&, const FileSettingsActions&)> fileSettings;
    std::function<std::optional<LineFormat>(const LineFormat&)> lineSettings;
    // The Error Bar dialog: the hook gets what it shows and its "Change Error File" action.
    std::function<std::optional<ErrorBarChoice>(const ErrorBarChoice&, const ErrorBarChange&)> errorBars;
    std::function<std::optional<FitRequest>(const FitRequest&)> fit;
    bool fitErrorBars = false;  // the last fit dialog's errorBars
    std::function<std::optional<int>(int initial, int limit)> smoothWindow;
    std::function<std::optional<OleObjectFormat>(const OleObjectFormat&)> formatOleObject;
    std::function<std::optional<LegendFormat>(const LegendFormat&)> formatLegend;

    // Scripts of the choosers, consumed in order, and the names each chooser listed.
    std::deque<std::optional<std::string>> objectChoices;  // for ChooseObject
    std::deque<std::optional<std::string>> dataSets;       // for SelectDataSet
    std::deque<std::optional<std::string>> axisChoices;    // for SelectAxis
    std::vector<std::vector<std::string>> listsShown;

    std::vector<std::string> opened;

    std::optional<AxisFormat> FormatAxes(const FormatAxesInitial& initial, const FormatAxesActions& actions) override;
    std::optional<tickstruct> FormatTicks(const std::string& axisName, const tickstruct& initial,
                                          const std::function<tickstruct(const tickstruct&)>& automaticLayout) override;
    std::optional<TitleFormat> FormatTitle(const TitleFormat& initial) override;
    std::optional<std::string> SelectAxis(const std::vector<std::string>& names) override;
    std::optional<TraceFormat> FileSettings(const FileSettingsInitial& initial,
                                            const FileSettingsActions& actions) override;
    std::optional<LineFormat> LineSettings(const LineFormat& initial) override;
    std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) override;
    std::optional<std::string> ChooseObject(const std::vector<std::string>& names) override;
    std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change) override;
    std::optional<FitRequest> Fit(const FitRequest& initial, bool errorBars) override;
    std::optional<int> SmoothWindow(int initial, int limit) override;
    std::optional<OleObjectFormat> FormatOleObject(const OleObjectFormat& initial) override;
    std::optional<LegendFormat> FormatLegend(const LegendFormat& initial) override;

private:
    std::optional<std::string> Choose(const char* dialog, std::deque<std::optional<std::string>>& script,
                                      const std::vector<std::string>& names);
};
