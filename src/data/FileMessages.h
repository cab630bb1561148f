#pragma once
// The message boxes about data files: a message text by number with one argument, captioned with
// the data file's full path (an empty caption shows the application title).
#include <optional>
#include <string>

class Host;

// A warning box with one OK button; argument, when given, takes the place of the text's "%s".
void ShowFileMessage(Host& host, int textNumber, const std::optional<std::string>& argument,
                     const std::string& caption);

// An information box with one OK button; value, as a decimal integer, takes the place of "%d".
void ShowFileNotice(Host& host, int textNumber, long value, const std::string& caption);
