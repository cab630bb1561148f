#include "data/FileMessages.h"

#include "model/Messages.h"
#include "platform/Host.h"

void ShowFileMessage(Host& host, int textNumber, const std::optional<std::string>& argument,
                     const std::string& caption)
{
    const std::string text = argument ? FormatMessage(textNumber, *argument) : LoadString(textNumber);
    host.Message(text, caption, MessageButtons::Ok, MessageIcon::Warning);
}

void ShowFileNotice(Host& host, int textNumber, long value, const std::string& caption)
{
    host.Message(FormatMessage(textNumber, std::to_string(value)), caption, MessageButtons::Ok,
                 MessageIcon::Information);
}
