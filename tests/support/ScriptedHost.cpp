#include "support/ScriptedHost.h"

#include <gtest/gtest.h>

#include "support/Scripts.h"

MessageAnswer ScriptedHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                    MessageIcon icon, const std::string& detail)
{
    messages.push_back({text, caption, buttons, icon, detail});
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
