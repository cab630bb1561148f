/*
 * Edits INI text as a list of raw lines; there is no parsed table, and Read classifies the lines
 * afresh at each lookup. Locate turns a section and key into line indexes, which Find, Set and
 * Remove use at once, since inserting or erasing a line shifts them. The public changes work on
 * the copy from Current, save it when Set or Remove reports a difference, and only then replace
 * this object, so an exception on the way leaves it as it was.
 */
#include "platform/IniProfile.h"

#include <cassert>
#include <cstring>
#include <system_error>

#include "base/Failure.h"
#include "platform/FileBytes.h"
#include "platform/XdgDirectories.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result points into the caller's text, which must outlive it. A CR is not a blank here.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Other stands for a line without '=' or with nothing before it; Locate still counts such a line
// as content.
enum class LineKind { Blank, Comment, Header, Entry, Other };

// One line as the profile reads it. For an entry, the value is line[valueBegin, valueEnd).
struct Reading {
    LineKind kind = LineKind::Other;
    // A view into the line that was read, so it must not be used after that line changes.
    std::string_view name;  // section name of a header, key of an entry
    // Offsets count from the start of the untrimmed line, so Set can edit the stored string with
    // them.
    size_t valueBegin = 0;
    size_t valueEnd = 0;
};

Reading Read(std::string_view line)
{
    // Must come before trimming: Trim stops at a CR, so a lone CR would not read as blank and
    // values would end in one.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty())
        return {LineKind::Blank, {}, 0, 0};
    if (trimmed.front() == ';')
        return {LineKind::Comment, {}, 0, 0};
    if (trimmed.front() == '[') {
        const std::string_view inside = trimmed.substr(1);
        // Without a ']' the rest of the line is the name, and text after the first ']' is ignored:
        // "[ A ] x" opens section A.
        return {LineKind::Header, Trim(inside.substr(0, inside.find(']'))), 0, 0};
    }
    // Searches line, not trimmed, to keep the offsets right: "k = a=b " has equals 2, begin 4 and
    // end 7, so the value is "a=b".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty())
        return {};
    size_t begin = equals + 1;
    while (begin < line.size() && IsBlank(line[begin]))
        ++begin;
    size_t end = line.size();
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    return {LineKind::Entry, key, begin, end};
}

// Called only from asserts, hence maybe_unused for builds where those are compiled out.
[[maybe_unused]] bool IsName(std::string_view name)
{
    return !name.empty() && name.find_first_of("\r\n") == std::string_view::npos && Trim(name) == name;
}

}

IniProfile::IniProfile(std::filesystem::path path) : path(std::move(path))
{
    // The parameter hides the member and has been moved from, so the path must be taken through
    // this.
    Parse(ReadFileBytes(this->path, {SmallFileMaxBytes, "a settings file"}).value_or(std::string()));
}

IniProfile IniProfile::FromText(std::string_view text)
{
    IniProfile profile;
    profile.Parse(text);
    return profile;
}

void IniProfile::Parse(std::string_view text)
{
    lines.clear();
    finalNewline = !text.empty() && text.back() == '\n';
    if (finalNewline)
        text.remove_suffix(1);
    // Tells an empty text, which has no lines, from a lone LF, which is one empty line with
    // finalNewline set.
    if (text.empty() && !finalNewline)
        return;
    for (;;) {
        const size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

std::string IniProfile::Text() const
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    if (finalNewline)
        text += '\n';
    return text;
}

IniProfile::Place IniProfile::Locate(std::string_view section, std::string_view key) const
{
    Place place;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Reading reading = Read(lines[i]);
        if (reading.kind == LineKind::Header) {
            // The next header ends the search, so a second section of the same name is not looked
            // at.
            if (place.header)
                break;
            // Starting at the header puts the first entry of an empty section directly below it.
            if (SameProfileName(reading.name, section))
                place.header = place.lastContent = i;
            continue;
        }
        if (!place.header)
            continue;
        if (reading.kind == LineKind::Entry && SameProfileName(reading.name, key)) {
            place.entry = i;
            break;
        }
        // Trailing blanks and comments do not move lastContent, so a new entry goes above the gap
        // before the next section.
        if (reading.kind != LineKind::Blank && reading.kind != LineKind::Comment)
            place.lastContent = i;
    }
    return place;
}

std::optional<std::string> IniProfile::Find(std::string_view section, std::string_view key) const
{
    const Place place = Locate(section, key);
    if (!place.entry)
        return std::nullopt;
    const std::string& line = lines[*place.entry];
    const Reading reading = Read(line);
    return line.substr(reading.valueBegin, reading.valueEnd - reading.valueBegin);
}

// The line ending of the file's first line, so added lines match a CR LF file.
std::string IniProfile::LineEnd() const
{
    return !lines.empty() && lines.front().ends_with('\r') ? "\r" : "";
}

void IniProfile::InsertLine(size_t index, std::string line)
{
    // A line added at the end is terminated even if the old last line was not.
    if (index == lines.size())
        finalNewline = true;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

bool IniProfile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // Read drops outer blanks, so an untrimmed " 5 " would never equal the stored "5" and would be
    // written each time.
    value = Trim(value);
    const Place place = Locate(section, key);
    const std::string end = LineEnd();
    if (place.entry) {
        std::string& line = lines[*place.entry];
        const Reading reading = Read(line);
        if (line.compare(reading.valueBegin, reading.valueEnd - reading.valueBegin, value) == 0)
            return false;
        // Noted before the erase, which cuts everything from the value on, CR included. Blanks
        // after '=' stay: "k = 1 " set to 2 becomes "k = 2".
        const bool carriageReturn = line.ends_with('\r');
        line.erase(reading.valueBegin);
        line.append(value);
        if (carriageReturn)
            line += '\r';
        return true;
    }
    std::string entry = std::string(key) + "=" + std::string(value) + end;
    if (place.header) {
        InsertLine(place.lastContent + 1, std::move(entry));
        return true;
    }
    // A new section is set off by one blank line unless the text is empty or already ends in one.
    if (!lines.empty() && Read(lines.back()).kind != LineKind::Blank)
        InsertLine(lines.size(), end);
    InsertLine(lines.size(), "[" + std::string(section) + "]" + end);
    InsertLine(lines.size(), std::move(entry));
    return true;
}

// Takes out the first match only; a later duplicate in the section is then what Find returns.
bool IniProfile::Remove(std::string_view section, std::string_view key)
{
    const Place place = Locate(section, key);
    if (!place.entry)
        return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*place.entry));
    return true;
}

// A copy of the profile as it is now: for a file, as the file holds it.
IniProfile IniProfile::Current() const
{
    return path.empty() ? *this : IniProfile(path);
}

void IniProfile::Save() const
{
    if (!path.empty())
        WriteFileAtomically(path, Text());
}

void IniProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // These characters would make Read see another name or kind of line: a ']' ends a section name
    // early, an '=' splits the key.
    assert(IsName(section) && section.find(']') == std::string_view::npos && "section: one line, no ']'");
    assert(IsName(key) && key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '['
           && "key: one line, no '=', not starting with ';' or '['");
    assert(value.find('\n') == std::string_view::npos && "value: one line");
    IniProfile current = Current();
    if (current.Set(section, key, value))
        current.Save();
    *this = std::move(current);
}

// When the key is absent nothing is written, but the object still takes on the file's current
// content.
void IniProfile::RemoveKey(std::string_view section, std::string_view key)
{
    IniProfile current = Current();
    if (current.Remove(section, key))
        current.Save();
    *this = std::move(current);
}

std::filesystem::path PlotanzaProfilePath() { return XdgConfigHome() / "PLOTANZA.INI"; }
