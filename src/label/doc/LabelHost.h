#pragma once
// The questions the label editor asks a person: the window's dialogs in the program, answers of
// their own in batch mode and in tests.
#include <functional>
#include <optional>
#include <string>

#include "label/doc/LabelResources.h"
#include "platform/Host.h"

namespace label {

class LabelHost {
public:
    virtual ~LabelHost() = default;

    // A message box; an empty caption shows the program's title; detail, when not empty, is shown
    // as secondary text.
    virtual MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                  MessageIcon icon, const std::string& detail) = 0;
    // The font chooser on screen fonts with effects; initial.font.Height() is in screen pixels, as
    // is the answer's. Nothing on Cancel.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;
    // "Text Angle": an integer from -360 to 360, starting at initial; nothing on Cancel.
    virtual std::optional<int> ChooseAngle(int initial) = 0;
    // "Sub/superscript": a vertical shift in points from MinShift to MaxShift, starting at initial;
    // nothing on Cancel.
    virtual std::optional<double> ChooseShift(double initial) = 0;
    // A file dialog; the chosen full path or nothing.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
};

// The one place where failures of a command end: runs command; true when it ended without a
// failure (or running out of memory), false after showing failureText with the failure's detail
// in a box with icon.
bool RunLabelCommand(LabelHost& host, LabelString failureText, const std::function<void()>& command,
                     MessageIcon icon = MessageIcon::Exclamation);

}  // namespace label
