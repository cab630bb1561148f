/*
 * Answers the program's dialogs from what a test has prepared, without showing anything. A dialog
 * first adds its name to opened, then gets its result in one of two ways: format and settings
 * dialogs call the hook set for them, while dialogs that offer a list of names take the next
 * answer from a script. The name is noted first, so opened keeps the order of opening even when a
 * hook opens another dialog or throws.
 */
#include "support/ScriptedDialogs.h"

#include "support/Scripts.h"

namespace {
// Callers spell out A because reference types in it hand the caller's own objects to the hook;
// deduced from the arguments alone, they would be copies.
template <class R, class... A>
R Run(const std::function<R(A...)>& hook, A... arguments)
{
    // Calling an empty std::function would throw, so an unset hook yields R(), which for the
    // optionals used here means no result.
    return hook ? hook(arguments...) : R();
}
}

std::optional<AxisFormat> ScriptedDialogs::FormatAxes(const FormatAxesInitial& initial,
                                                      const FormatAxesActions& actions)
{
    opened.push_back("FormatAxes");
    // The hook receives the actions as well, so a test can run them before it returns the final
    // format.
    return Run<std::optional<AxisFormat>, const FormatAxesInitial&, const FormatAxesActions&>(formatAxes, initial,
                                                                                             actions);
}

std::optional<tickstruct> ScriptedDialogs::FormatTicks(const std::string&, const tickstruct& initial,
                                                       const std::function<tickstruct(const tickstruct&)>& layout)
{
    opened.push_back("FormatTicks");
    // The string argument is not passed on; the hook sees only the ticks and the layout function,
    // which it may call as often as it likes.
    return Run<std::optional<tickstruct>, const tickstruct&, const std::function<tickstruct(const tickstruct&)>&>(
        formatTicks, initial, layout);
}

std::optional<TitleFormat> ScriptedDialogs::FormatTitle(const TitleFormat& initial)
{
    opened.push_back("FormatTitle");
    return Run<std::optional<TitleFormat>, const TitleFormat&>(formatTitle, initial);
}

std::optional<TraceFormat> ScriptedDialogs::FileSettings(const FileSettingsInitial& initial,
                                                         const FileSettingsActions& actions)
{
    opened.push_back("FileSettings");
    return Run<std::optional<TraceFormat>, const FileSettingsInitial&, const FileSettingsActions&>(fileSettings,
                                                                                                  initial, actions);
}

std::optional<LineFormat> ScriptedDialogs::LineSettings(const LineFormat& initial)
{
    opened.push_back("LineSettings");
    return Run<std::optional<LineFormat>, const LineFormat&>(lineSettings, initial);
}

std::optional<ErrorBarChoice> ScriptedDialogs::ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change)
{
    opened.push_back("ErrorBars");
    return Run<std::optional<ErrorBarChoice>, const ErrorBarChoice&, const ErrorBarChange&>(errorBars, initial,
                                                                                           change);
}

std::optional<FitRequest> ScriptedDialogs::Fit(const FitRequest& initial, bool errorBars)
{
    opened.push_back("Fit");
    // The hook takes only the request, so the flag is kept in a member, set before the hook runs
    // and overwritten by the next Fit.
    fitErrorBars = errorBars;
    return Run<std::optional<FitRequest>, const FitRequest&>(fit, initial);
}

std::optional<int> ScriptedDialogs::SmoothWindow(int initial, int limit)
{
    opened.push_back("SmoothWindow");
    // The hook is told the limit, but its answer is returned as it is, without being held to it.
    return Run<std::optional<int>, int, int>(smoothWindow, initial, limit);
}

std::optional<OleObjectFormat> ScriptedDialogs::FormatOleObject(const OleObjectFormat& initial)
{
    opened.push_back("FormatOleObject");
    return Run<std::optional<OleObjectFormat>, const OleObjectFormat&>(formatOleObject, initial);
}

std::optional<LegendFormat> ScriptedDialogs::FormatLegend(const LegendFormat& initial)
{
    opened.push_back("FormatLegend");
    return Run<std::optional<LegendFormat>, const LegendFormat&>(formatLegend, initial);
}

// Common path of the list dialogs. Only these add to listsShown, so its entries do not match
// opened by index: after FormatTitle and then SelectAxis, opened[1] belongs to listsShown[0]. The
// names are stored before the answer is taken, so a test can check what was offered whatever the
// answer.
std::optional<std::string> ScriptedDialogs::Choose(const char* dialog, std::deque<std::optional<std::string>>& script,
                                                   const std::vector<std::string>& names)
{
    opened.push_back(dialog);
    listsShown.push_back(names);
    return Next(script, dialog, std::optional<std::string>());
}

std::optional<std::string> ScriptedDialogs::SelectAxis(const std::vector<std::string>& names)
{
    // The axis, data set and object dialogs each have a script of their own, so a test need not
    // know in which order the different kinds open, only the order within one kind.
    return Choose("SelectAxis", axisChoices, names);
}

std::optional<std::string> ScriptedDialogs::SelectDataSet(const std::vector<std::string>& names)
{
    return Choose("SelectDataSet", dataSets, names);
}

std::optional<std::string> ScriptedDialogs::ChooseObject(const std::vector<std::string>& names)
{
    return Choose("ChooseObject", objectChoices, names);
}
