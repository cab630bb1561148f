/*
 * Answers each object dialog at once with an empty optional, which callers take as Cancel. The
 * overrides ignore their arguments and hold no state, so calls may come in any order.
 */
#pragma once
// The object dialogs of batch mode, where no person answers: every dialog is cancelled, so an
// object dialog changes nothing. Batch steps that need a dialog's values override the dialog.
#include "document/DocumentDialogs.h"

class BatchDialogs : public ProgramDialogs {
public:
    std::optional<AxisFormat> FormatAxes(const FormatAxesInitial&, const FormatAxesActions&) override
    {
        return std::nullopt;
    }
    // The function passed in is never called, so no tick values are worked out on the way to the
    // empty result.
    std::optional<tickstruct> FormatTicks(const std::string&, const tickstruct&,
                                          const std::function<tickstruct(const tickstruct&)>&) override
    {
        return std::nullopt;
    }
    std::optional<TitleFormat> FormatTitle(const TitleFormat&) override { return std::nullopt; }
    std::optional<std::string> SelectAxis(const std::vector<std::string>&) override { return std::nullopt; }
    std::optional<TraceFormat> FileSettings(const FileSettingsInitial&, const FileSettingsActions&) override
    {
        return std::nullopt;
    }
    std::optional<LineFormat> LineSettings(const LineFormat&) override { return std::nullopt; }
    // ChooseTrace takes the trace of a one-trace graph without asking; with two traces it comes
    // here and gets null.
    std::optional<std::string> SelectDataSet(const std::vector<std::string>&) override { return std::nullopt; }
    // AnzaDoc::DeleteSelection, when its question is not answered Yes, then deletes nothing, yet
    // still marks the document modified and returns true.
    std::optional<std::string> ChooseObject(const std::vector<std::string>&) override { return std::nullopt; }
    std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice&, const ErrorBarChange&) override
    {
        return std::nullopt;
    }
    std::optional<FitRequest> Fit(const FitRequest&, bool) override { return std::nullopt; }
    std::optional<int> SmoothWindow(int, int) override { return std::nullopt; }
    std::optional<OleObjectFormat> FormatOleObject(const OleObjectFormat&) override { return std::nullopt; }
    std::optional<LegendFormat> FormatLegend(const LegendFormat&) override { return std::nullopt; }
};
