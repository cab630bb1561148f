/*
 * Shows the object dialogs one at a time and hands back what was confirmed, or an empty optional.
 * Each call builds its dialog afresh from the caller's values, over the window DialogParent finds,
 * so no dialog state stays here between calls. Where a length unit is needed it is read from the
 * settings at that moment, so a changed unit shows in the next dialog. Fit alone keeps something:
 * its check boxes, in the profile.
 */
#include "shell/PlotanzaDialogs.h"

#include <QApplication>

#include "model/CommandBoundary.h"
#include "platform/ProfileStore.h"
#include "shell/dialogs/AnalysisDialogs.h"
#include "shell/dialogs/AxisTitleDialog.h"
#include "shell/dialogs/FileSettingsDialog.h"
#include "shell/dialogs/FormatAxesDialog.h"
#include "shell/dialogs/FormatLegendDialog.h"
#include "shell/dialogs/FormatOleObjectDialog.h"
#include "shell/dialogs/FormatTicksDialog.h"
#include "shell/dialogs/LineSettingsDialog.h"
#include "view/ChooserDialogs.h"

namespace {
// The profile's section of the fit dialogs' check boxes.
constexpr const char* FitSection = "Fit";

// Runs dialog modally; its confirmed values, or nothing on Cancel.
template <class Dialog>
auto Run(Dialog& dialog)
{
    // The result of exec is not used; Confirmed tells acceptance from Cancel. The auto return type
    // makes a copy, so the values outlive the dialog, which is a local of the caller.
    dialog.exec();
    return dialog.Confirmed();
}
}

QWidget* DialogParent()
{
    // The modal dialog comes first so that a nested dialog lies over the one that opened it. With
    // no active window either, the result is null and the dialog has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

std::optional<AxisFormat> PlotanzaDialogs::FormatAxes(const FormatAxesInitial& initial, const FormatAxesActions& actions)
{
    // The dialog lives only for this call, so initial and the callbacks in actions need not
    // outlive it.
    FormatAxesDialog dialog(initial, actions, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}

std::optional<tickstruct> PlotanzaDialogs::FormatTicks(const std::string& axisName, const tickstruct& initial,
                                                       const std::function<tickstruct(const tickstruct&)>& automaticLayout)
{
    FormatTicksDialog dialog(axisName, initial, automaticLayout, host, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}

std::optional<TitleFormat> PlotanzaDialogs::FormatTitle(const TitleFormat& initial)
{
    AxisTitleDialog dialog(initial, host, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}

std::optional<TraceFormat> PlotanzaDialogs::FileSettings(const FileSettingsInitial& initial,
                                                         const FileSettingsActions& actions)
{
    FileSettingsDialog dialog(initial, actions, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}

std::optional<LineFormat> PlotanzaDialogs::LineSettings(const LineFormat& initial)
{
    LineSettingsDialog dialog(initial, host, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}

std::optional<std::string> PlotanzaDialogs::SelectDataSet(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::SelectDataSet, names, DialogParent());
}

std::optional<std::string> PlotanzaDialogs::SelectAxis(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::SelectAxis, names, DialogParent());
}

std::optional<std::string> PlotanzaDialogs::ChooseObject(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::FormatObject, names, DialogParent());
}

std::optional<ErrorBarChoice> PlotanzaDialogs::ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change)
{
    ErrorBarDialog dialog(initial, change, DialogParent());
    return Run(dialog);
}

std::optional<FitRequest> PlotanzaDialogs::Fit(const FitRequest& initial, bool errorBars)
{
    // Ties a profile key to its option through a member pointer, so the same table drives both the
    // reading and the writing.
    struct Key {
        const char* name;
        bool FitOptions::*option;
        bool shown;  // the dialog can change it
    };
    // A false in the last column protects the stored key: Weights without error bars and
    // LeastSquares for a polynomial are never written.
    const Key keys[] = {
        {"Statistics", &FitOptions::statistics, true},
        {"Weights", &FitOptions::weights, errorBars},
        {"LeastSquares", &FitOptions::leastSquares, initial.model != FitModel::Polynomial},
        {"Residuals", &FitOptions::residuals, true},
        {"Bands", &FitOptions::bands, true},
    };
    // The profile's values replace all five options of initial; its other fields stay. This copy
    // is also what the confirmed options are compared with below.
    FitRequest opened = initial;
    for (const Key& key : keys)
        opened.options.*key.option = profile.ReadInt(FitSection, key.name, 0) != 0;
    FitDialog dialog(opened, errorBars, DialogParent());
    const std::optional<FitRequest> confirmed = Run(dialog);
    if (confirmed)
        RunCommand(host, [&] {
            for (const Key& key : keys)
                if (key.shown && confirmed->options.*key.option != opened.options.*key.option)
                    profile.WriteString(FitSection, key.name, confirmed->options.*key.option ? "1" : "0");
        });
    return confirmed;
}

std::optional<int> PlotanzaDialogs::SmoothWindow(int initial, int limit)
{
    // Both numbers are passed on as they come; keeping the window within limit is left to the
    // dialog.
    SmoothDialog dialog(initial, limit, DialogParent());
    return Run(dialog);
}

std::optional<LegendFormat> PlotanzaDialogs::FormatLegend(const LegendFormat& initial)
{
    // Takes the host but no length unit, unlike the other format dialogs here.
    FormatLegendDialog dialog(initial, host, DialogParent());
    return Run(dialog);
}

std::optional<OleObjectFormat> PlotanzaDialogs::FormatOleObject(const OleObjectFormat& initial)
{
    FormatOleObjectDialog dialog(initial, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}
