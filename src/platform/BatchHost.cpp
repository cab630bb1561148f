/*
 * Answers each message at once, printing it and then choosing the reply from the button set and
 * answerYes, so a batch run does not wait for input.
 */
#include "platform/BatchHost.h"

#include "platform/TerminalProgress.h"

MessageAnswer BatchHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                 MessageIcon, const std::string& detail)
{
    const std::string& shown = caption.empty() ? defaultCaption : caption;
    if (detail.empty())
        std::fprintf(errorStream, "%s: %s\n", shown.c_str(), text.c_str());
    else
        std::fprintf(errorStream, "%s: %s: %s\n", shown.c_str(), text.c_str(), detail.c_str());
    // Flushing makes the message appear before later work, even on a buffered stream.
    std::fflush(errorStream);
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel: return answerYes ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::YesNo:
    // A refusal here is No, although Cancel is offered too.
    case MessageButtons::YesNoCancel: return answerYes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    return MessageAnswer::Cancel;
}

std::unique_ptr<Progress> BatchHost::ShowProgress(const std::string& caption)
{
    // The caption is passed on unchanged; an empty one is not replaced by defaultCaption.
    return std::make_unique<TerminalProgress>(errorStream, caption);
}
