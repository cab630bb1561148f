#include "support/ScriptedHost.h"

#include <gtest/gtest.h>

namespace {
template <class T>
T Next(std::deque<T>& script, const char* what, T unscripted)
{
    if (script.empty()) {
        ADD_FAILURE() << "ScriptedHost: " << what << " asked without a scripted answer";
        return unscripted;
    }
    T value = std::move(script.front());
    script.pop_front();
    return value;
}
}

MessageAnswer ScriptedHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                    MessageIcon icon)
{
    messages.push_back({text, caption, buttons, icon});
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    const MessageAnswer refuse = buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::No;
    return Next(answers, ("question \"" + text + "\"").c_str(), refuse);
}

std::optional<std::string> ScriptedHost::ChooseFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    return Next(files, "file dialog", std::optional<std::string>());
}

std::optional<FontChoice> ScriptedHost::ChooseFont(const FontChoice& initial)
{
    fontRequests.push_back(initial);
    return Next(fonts, "font chooser", std::optional<FontChoice>());
}

std::optional<Color> ScriptedHost::ChooseColor(Color)
{
    return Next(colors, "colour chooser", std::optional<Color>());
}

std::optional<std::string> ScriptedHost::SelectDataSet(const std::vector<std::string>& names)
{
    dialogs.push_back("SelectDataSet");
    listsShown.push_back(names);
    return Next(dataSets, "Select Data Set", std::optional<std::string>());
}

std::optional<std::string> ScriptedHost::SelectAxis(const std::vector<std::string>& names)
{
    dialogs.push_back("SelectAxis");
    listsShown.push_back(names);
    return Next(axisChoices, "Select Axis", std::optional<std::string>());
}

std::optional<std::string> ScriptedHost::ChooseObject(const std::vector<std::string>& names)
{
    dialogs.push_back("ChooseObject");
    listsShown.push_back(names);
    return Next(objectChoices, "object chooser", std::optional<std::string>());
}

void ScriptedHost::BeginWaitCursor()
{
    ++waitCursorDepth;
    ++waitCursorShown;
}

void ScriptedHost::EndWaitCursor()
{
    EXPECT_GT(waitCursorDepth, 0) << "EndWaitCursor without BeginWaitCursor";
    --waitCursorDepth;
}
