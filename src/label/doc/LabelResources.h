#pragma once
// The label editor's texts and command numbers, kept under their resource numbers and used by
// number.
#include <optional>
#include <string>

namespace label {

enum class LabelString {
    DocumentTemplate = 2,        // "Glyphora\nUntitled\nGLYPHO Document"
    ErrorUpdatingClient = 3,
    ServerRegistered = 4,
    ErrorRegisteringServer = 5,
    PromptUpdate = 32768,
    PromptFont = 32769,
    PromptAngle = 32770,
    PromptShift = 32772,
    // Names of history steps, as Undo and Redo show them.
    StepTyping = 32800,
    StepDelete = 32801,
    StepEnter = 32802,
    StepCut = 32803,
    StepFont = 32804,
    StepAngle = 32805,
    StepShift = 32806,
    StepFailed = 32807,
    // Texts of the application framework itself.
    FailedToOpenDocument = 61440,
    FailedToSaveDocument = 61441,
    AskToSave = 61442,           // "Save changes to %1?"
    UpdateBeforeProceeding = 61443,
    EnterInteger = 61444,
    EnterIntegerBetween = 61445,
    EnterNumber = 61446,
    EnterNumberBetween = 61447,
};

enum class LabelCommand {
    UpdateClient = 32768,
    Font = 32769,
    Angle = 32770,
    Shift = 32772,
    New = 57600,
    Open = 57601,
    Save = 57603,
    SaveAs = 57604,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    Undo = 57643,
    Redo = 57644,
    About = 57664,
    Exit = 57665,
    HelpIndex = 57666,
    Help = 57669,
    NextPane = 57680,
    PreviousPane = 57681,
};

// The text under id.
const std::string& LoadLabelString(LabelString id);
// The text under id with "%1" replaced by first and "%2" by second.
std::string FormatLabelString(LabelString id, const std::string& first, const std::string& second = {});
// The menu text of a command ("&Font", "Cu&t\tCtrl+X"); empty for commands without a menu item.
const std::string& MenuText(LabelCommand command);
// The text of Undo or Redo naming step ("&Undo Typing\tCtrl+Z"); the plain text for an empty one.
std::string HistoryMenuText(LabelCommand command, const std::string& step);

// The manual's topic of a command (an anchor of the manual's glyphora chapter, "gly-font").
const std::string& HelpTopic(LabelCommand command);

// The program's title, default document name and document type, from DocumentTemplate.
std::string ProgramTitle();
std::string UntitledName();

// The dialogs' checks: the value of text, or nothing with refusal set to the message the dialog
// shows. An angle is an integer from -360 to 360; a shift a number of points from -2359 to 2359:
// the whole points whose shift in thousandths of an inch (x 1000 / 72, 32763 at most) the
// characters' 16-bit field holds.
inline constexpr int MinAngle = -360;
inline constexpr int MaxAngle = 360;
inline constexpr double MinShift = -2359.0;
inline constexpr double MaxShift = 2359.0;
std::optional<int> ParseAngleText(const std::string& text, std::string& refusal);
std::optional<double> ParseShiftText(const std::string& text, std::string& refusal);

}  // namespace label
