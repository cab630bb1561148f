#pragma once
// A private profile kept as INI text: "[Name]" lines open sections, "key=value" lines are
// entries, lines whose first non-blank character is ';' are comments. Blanks (space, tab) around
// names and values do not count; a line ends at LF, and a CR before the LF is not part of it.
// The value is everything after the first '=' of the line, further '=' included.
//
// Lookups use the first section of a name and its first entry of a key; entries before the first
// section header and lines that are neither header, entry nor comment belong to no key.
//
// The text is kept line by line exactly as read, so writing one entry changes only that entry's
// line (or adds lines) and leaves every other byte of the file as it was.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ProfileStore.h"

class IniProfile : public ProfileStore {
public:
    // The profile kept in the file at path. The file is read now and again before each change,
    // so entries another program wrote in between are kept. A missing file is an empty profile;
    // a file that exists but cannot be read raises Failure(File). A change is written to a
    // temporary file beside the target and renamed over it, so a failed write leaves the old
    // file whole; missing directories are created; a symbolic link is followed and the file's
    // permission bits are kept (a new file is readable by its owner only).
    explicit IniProfile(std::filesystem::path path);

    // A profile held in memory only, parsed from text (any bytes); changes are not saved.
    static IniProfile FromText(std::string_view text);

    // The profile as it is stored; FromText(text).Text() == text for every text.
    std::string Text() const;

    std::optional<std::string> Find(std::string_view section, std::string_view key) const override;
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    void RemoveKey(std::string_view section, std::string_view key) override;

private:
    // Where a key of a section is, or would go.
    struct Place {
        std::optional<size_t> entry;     // line of the key
        std::optional<size_t> header;    // header line of the section
        size_t lastContent = 0;          // last line of the section that is not blank or comment
    };

    IniProfile() = default;
    void Parse(std::string_view text);
    IniProfile Current() const;
    void Save() const;
    Place Locate(std::string_view section, std::string_view key) const;
    void InsertLine(size_t index, std::string line);
    std::string LineEnd() const;
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool Remove(std::string_view section, std::string_view key);

    std::filesystem::path path;      // empty for a profile held in memory only
    std::vector<std::string> lines;  // without their LF; a CR before the LF is kept
    bool finalNewline = false;       // the last line ends with LF
};

// The profile file of plotanza: PLOTANZA.INI in $XDG_CONFIG_HOME, or in $HOME/.config when that
// is unset, empty or not absolute. Raises Failure(File, NotFound) when HOME is needed and unset.
std::filesystem::path PlotanzaProfilePath();
