#pragma once
// The host of batch mode: never waits for a person. Choosers are cancelled. Questions are
// answered No (Cancel where No is not offered) unless answerYes is set, in which case they are
// answered Yes (OK where Yes is not offered). Every message is printed to the error stream as
// "caption: text", with defaultCaption (the application title) for an empty caption, followed by
// ": detail" when the message has a detail. Progress is a line on the error stream when it is a
// terminal (TerminalProgress), nothing otherwise.
#include <cstdio>
#include <string>
#include <utility>

#include "platform/Host.h"

class BatchHost : public Host {
public:
    BatchHost(std::string defaultCaption, std::FILE* errorStream = stderr, bool answerYes = false)
        : defaultCaption(std::move(defaultCaption)), errorStream(errorStream), answerYes(answerYes) {}

    void SetAnswerYes(bool yes) { answerYes = yes; }

    MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                          MessageIcon icon, const std::string& detail = {}) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }
    std::optional<Color> ChooseColor(Color) override { return std::nullopt; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    std::unique_ptr<Progress> ShowProgress(const std::string& caption) override;

private:
    std::string defaultCaption;
    std::FILE* errorStream;
    bool answerYes;
};
