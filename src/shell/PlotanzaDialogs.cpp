/*
 * Builds each object dialog on the stack, runs it to its end and hands back what the person
 * confirmed, or nothing. The format dialogs get their length unit from the shared settings, and
 * some also take the host for its choosers. Three methods go to the page view's chooser instead,
 * told apart by a kind. Nothing is kept between calls, so callers pass the current values in and
 * apply the result themselves.
 */
#include "shell/PlotanzaDialogs.h"

#include <QApplication>

#include "shell/dialogs/AnalysisDialogs.h"
#include "shell/dialogs/AxisTitleDialog.h"
#include "shell/dialogs/FileSettingsDialog.h"
#include "shell/dialogs/FormatAxesDialog.h"
#include "shell/dialogs/FormatOleObjectDialog.h"
#include "shell/dialogs/FormatTicksDialog.h"
#include "shell/dialogs/LineSettingsDialog.h"
#include "view/ChooserDialogs.h"

namespace {
// Runs dialog modally; its confirmed values, or nothing on Cancel.
template <class Dialog>
auto Run(Dialog& dialog)
{
    // The result code of exec is not used: the answer is read from the dialog, whose accept stores
    // it before closing. The dialog must therefore still exist when Confirmed is called.
    dialog.exec();
    return dialog.Confirmed();
}
}

QWidget* DialogParent()
{
    // The modal window is asked for first, so that a dialog opened from another dialog lies over
    // it. Without an active window the result is null and the dialog has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

std::optional<AxisFormat> PlotanzaDialogs::FormatAxes(const FormatAxesInitial& initial, const FormatAxesActions& actions)
{
    // The unit is worked out at each call, so changed settings count from the next dialog on.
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
    // The call returns only after the dialog has closed, so the caller's initial values and
    // callback outlive it.
    ErrorBarDialog dialog(initial, change, DialogParent());
    return Run(dialog);
}

std::optional<FitRequest> PlotanzaDialogs::Fit(const FitRequest& initial)
{
    FitDialog dialog(initial, DialogParent());
    return Run(dialog);
}

std::optional<int> PlotanzaDialogs::SmoothWindow(int initial, int limit)
{
    SmoothDialog dialog(initial, limit, DialogParent());
    return Run(dialog);
}

std::optional<OleObjectFormat> PlotanzaDialogs::FormatOleObject(const OleObjectFormat& initial)
{
    FormatOleObjectDialog dialog(initial, LengthUnitOf(settings), DialogParent());
    return Run(dialog);
}
