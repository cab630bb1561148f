/*
 * Holds the label editor's texts in tables keyed by id and turns typed angles and shifts into
 * checked numbers. The table lookups return references to static data built on first use, so they
 * stay valid after the call. The two parsers trim the text, check its form and then its range; on
 * refusal they return nothing and put the message to show into refusal, which is left untouched on
 * success.
 */
#include "label/doc/LabelResources.h"

#include <cassert>
#include <charconv>
#include <cstdlib>
#include <map>

#include "base/NumberFormat.h"

namespace label {

namespace {
const std::map<LabelString, std::string>& Strings()
{
    static const std::map<LabelString, std::string> strings = {
        {LabelString::DocumentTemplate, "Glyphora\nUntitled\nGLYPHO Document"},
        {LabelString::ErrorUpdatingClient, "Error updateing client application"},
        {LabelString::ServerRegistered, "Server registered.  Run from OLE Client"},
        {LabelString::ErrorRegisteringServer, "Error registering server!"},
        {LabelString::PromptUpdate, "Update client application"},
        {LabelString::PromptFont, "Select font"},
        {LabelString::PromptAngle, "Specify the angle of text written into client application"},
        {LabelString::PromptShift, "Sets subscripting or superscripting"},
        {LabelString::StepTyping, "Typing"},
        {LabelString::StepDelete, "Delete"},
        {LabelString::StepEnter, "New Line"},
        {LabelString::StepCut, "Cut"},
        {LabelString::StepFont, "Font"},
        {LabelString::StepAngle, "Angle"},
        {LabelString::StepShift, "Sub/superscript"},
        {LabelString::StepFailed, "The label could not be put back as it was."},
        {LabelString::FailedToOpenDocument, "Failed to open document."},
        {LabelString::FailedToSaveDocument, "Failed to save document."},
        {LabelString::AskToSave, "Save changes to %1?"},
        {LabelString::UpdateBeforeProceeding, "Update %1 before proceeding?"},
        {LabelString::EnterInteger, "Please enter an integer."},
        {LabelString::EnterIntegerBetween, "Please enter an integer between %1 and %2."},
        {LabelString::EnterNumber, "Please enter a number."},
        {LabelString::EnterNumberBetween, "Please enter a number between %1 and %2."},
    };
    return strings;
}

// The part after a tab is the shortcut. HistoryMenuText inserts the step's name before that tab,
// so the Undo and Redo entries need one.
const std::map<LabelCommand, std::string>& Menus()
{
    static const std::map<LabelCommand, std::string> menus = {
        {LabelCommand::UpdateClient, "&Update"},
        {LabelCommand::Font, "&Font"},
        {LabelCommand::Angle, "&Angle"},
        {LabelCommand::Shift, "&Sub/superscript"},
        {LabelCommand::New, "&New\tCtrl+N"},
        {LabelCommand::Open, "&Open...\tCtrl+O"},
        {LabelCommand::Save, "&Save\tCtrl+S"},
        {LabelCommand::SaveAs, "Save &As..."},
        {LabelCommand::Copy, "&Copy\tCtrl+C"},
        {LabelCommand::Cut, "Cu&t\tCtrl+X"},
        {LabelCommand::Paste, "&Paste\tCtrl+V"},
        {LabelCommand::Undo, "&Undo\tCtrl+Z"},
        {LabelCommand::Redo, "&Redo\tCtrl+Y"},
        {LabelCommand::About, "&About GLYPHORA..."},
        {LabelCommand::Exit, "E&xit"},
        {LabelCommand::HelpIndex, "&Index"},
    };
    return menus;
}

// Parts are split by line feeds and counted from 0: index 1 skips one line feed and gives
// "Untitled". For the last part find returns npos, and substr then takes the rest of the text.
std::string TemplatePart(int index)
{
    const std::string& text = LoadLabelString(LabelString::DocumentTemplate);
    size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// Blanks around a number are allowed, as in the framework's dialog exchange.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

const std::string& LoadLabelString(LabelString id)
{
    // A new LabelString needs an entry in Strings(); unlike MenuText, this has no empty text to
    // fall back on.
    auto at = Strings().find(id);
    assert(at != Strings().end() && "LoadLabelString: every text has an entry in the table");
    return at->second;
}

// Puts first in place of %1, then second in place of %2, each at one occurrence; a text without
// the mark ignores that value. EnterIntegerBetween with "1" and "9" gives "Please enter an integer
// between 1 and 9."
std::string FormatLabelString(LabelString id, const std::string& first, const std::string& second)
{
    std::string text = LoadLabelString(id);
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%1", first}, {"%2", second}}) {
        if (size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

const std::string& MenuText(LabelCommand command)
{
    // Static because a reference to it is returned: commands without a menu text, such as Help,
    // get this empty string.
    static const std::string none;
    auto at = Menus().find(command);
    return at == Menus().end() ? none : at->second;
}

std::string HistoryMenuText(LabelCommand command, const std::string& step)
{
    const std::string& text = MenuText(command);
    if (step.empty())
        return text;
    // Undo with the step "Typing" gives "&Undo Typing\tCtrl+Z": the name goes before the tab, so
    // the shortcut keeps its column.
    const size_t tab = text.find('\t');
    return text.substr(0, tab) + " " + step + text.substr(tab);
}

const std::string& HelpTopic(LabelCommand command)
{
    static const std::map<LabelCommand, std::string> topics = {
        {LabelCommand::UpdateClient, "gly-update"}, {LabelCommand::Font, "gly-font"},
        {LabelCommand::Angle, "gly-angle"},         {LabelCommand::Shift, "gly-shift"},
        {LabelCommand::New, "gly-new"},             {LabelCommand::Open, "gly-open"},
        {LabelCommand::Save, "gly-save"},           {LabelCommand::SaveAs, "gly-save-as"},
        {LabelCommand::Copy, "gly-copy"},           {LabelCommand::Cut, "gly-cut"},
        {LabelCommand::Paste, "gly-paste"},         {LabelCommand::Undo, "gly-undo"},
        {LabelCommand::Redo, "gly-redo"},
        {LabelCommand::About, "gly-about"},         {LabelCommand::Exit, "gly-exit"},
        {LabelCommand::HelpIndex, "glyphora"},      {LabelCommand::Help, "gly-help"},
        {LabelCommand::NextPane, "glyphora"},       {LabelCommand::PreviousPane, "glyphora"},
    };
    static const std::string none;
    auto at = topics.find(command);
    return at == topics.end() ? none : at->second;
}

std::string ProgramTitle() { return TemplatePart(0); }
std::string UntitledName() { return TemplatePart(1); }

std::optional<int> ParseAngleText(const std::string& text, std::string& refusal)
{
    const std::string t = Trimmed(text);
    // The index of the first digit, 1 after a sign. A lone "-" has nothing past it and so is no
    // integer; "4.5" fails at the point.
    size_t digits = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    const bool integer = t.size() > digits && t.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!integer) {
        refusal = LoadLabelString(LabelString::EnterInteger);
        return std::nullopt;
    }
    // More than six digits become 1000000, which lies beyond MaxAngle, so strtol never gets a
    // number that could overflow; "99999999" is refused as out of range.
    const long value = t.size() - digits > 6 ? 1000000L : std::strtol(t.c_str(), nullptr, 10);
    if (value < MinAngle || value > MaxAngle) {
        refusal = FormatLabelString(LabelString::EnterIntegerBetween, std::to_string(MinAngle), std::to_string(MaxAngle));
        return std::nullopt;
    }
    return int(value);
}

std::optional<double> ParseShiftText(const std::string& text, std::string& refusal)
{
    const std::string t = Trimmed(text);
    // A leading '+' is accepted as the C library's conversion accepts it.
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    double value = 0;
    // from_chars expects a decimal point whatever the locale and stops at the first character it
    // cannot use, so "1.5x" leaves end before last and is refused below.
    const auto [end, error] = std::from_chars(first, last, value);
    if (t.empty() || end != last || error == std::errc::invalid_argument) {
        refusal = LoadLabelString(LabelString::EnterNumber);
        return std::nullopt;
    }
    // On overflow value keeps its 0, so the error code has to be checked too. The negated
    // comparison also refuses NaN, which from_chars reads from "nan" and which fails both
    // comparisons.
    if (error == std::errc::result_out_of_range || !(value >= MinShift && value <= MaxShift)) {
        refusal = FormatLabelString(LabelString::EnterNumberBetween, FormatG(MinShift), FormatG(MaxShift));
        return std::nullopt;
    }
    return value;
}

}  // namespace label
