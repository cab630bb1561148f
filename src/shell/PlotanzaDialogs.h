#pragma once
// The object dialogs of the desktop program, each modal over the window in front. The choosers
// Select Data Set (550), Select Axis (600) and Format Object (1200) are the page view's; the
// format and analysis dialogs are in shell/dialogs. Their font and colour choosers are the host's.
#include "document/DocumentDialogs.h"
#include "model/Settings.h"

class Host;
class ProfileStore;
class QWidget;

class PlotanzaDialogs : public ProgramDialogs {
public:
    // settings (their "Units", the unit of the lengths the dialogs show) and profile (where the
    // fit dialogs keep their check boxes) must outlive the dialogs.
    PlotanzaDialogs(Host& host, const Settings& settings, ProfileStore& profile)
        : host(host), settings(settings), profile(profile)
    {
    }

    std::optional<AxisFormat> FormatAxes(const FormatAxesInitial& initial, const FormatAxesActions& actions) override;
    std::optional<tickstruct> FormatTicks(const std::string& axisName, const tickstruct& initial,
                                          const std::function<tickstruct(const tickstruct&)>& automaticLayout) override;
    std::optional<TitleFormat> FormatTitle(const TitleFormat& initial) override;
    std::optional<TraceFormat> FileSettings(const FileSettingsInitial& initial,
                                            const FileSettingsActions& actions) override;
    std::optional<LineFormat> LineSettings(const LineFormat& initial) override;
    std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) override;
    std::optional<std::string> SelectAxis(const std::vector<std::string>& names) override;
    std::optional<std::string> ChooseObject(const std::vector<std::string>& names) override;
    std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change) override;
    // The fit options open as the profile's section "Fit" keeps them (keys Statistics, Weights,
    // LeastSquares, Residuals, Bands; 1 checked, missing or 0 unchecked); a confirmed dialog
    // writes the keys whose box it showed enabled and changed, so that a profile of boxes never
    // checked stays as it was.
    std::optional<FitRequest> Fit(const FitRequest& initial, bool errorBars) override;
    std::optional<int> SmoothWindow(int initial, int limit) override;
    std::optional<OleObjectFormat> FormatOleObject(const OleObjectFormat& initial) override;
    std::optional<LegendFormat> FormatLegend(const LegendFormat& initial) override;

private:
    Host& host;
    const Settings& settings;
    ProfileStore& profile;
};

// The window a dialog opens over: the modal dialog in front (a nested dialog), else the active
// window.
QWidget* DialogParent();
