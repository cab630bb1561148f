/*
 * Plays the user of the label editor: requests are recorded, except for the file dialog's, and
 * answered from the front of a queue per dialog.
 */
#include "support/ScriptedLabelHost.h"

namespace {
// An exhausted script and a scripted empty optional both return nullopt, so running out of answers
// cancels the dialog without failing the test.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& script)
{
    if (script.empty())
        return std::nullopt;
    std::optional<T> answer = script.front();
    script.pop_front();
    return answer;
}
}  // namespace

MessageAnswer ScriptedLabelHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                         MessageIcon icon, const std::string& detail)
{
    messages.push_back({text, caption, buttons, icon, detail});
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // With no answer left, a YesNo box gets No and every other box with a choice gets Cancel.
    if (answers.empty())
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<FontChoice> ScriptedLabelHost::ChooseFont(const FontChoice& initial)
{
    fontRequests.push_back(initial);
    return Next(fonts);
}

std::optional<int> ScriptedLabelHost::ChooseAngle(int initial)
{
    angleRequests.push_back(initial);
    return Next(angles);
}

std::optional<double> ScriptedLabelHost::ChooseShift(double initial)
{
    shiftRequests.push_back(initial);
    return Next(shifts);
}

std::optional<std::string> ScriptedLabelHost::ChooseFile(const FileDialogRequest&) { return Next(files); }
