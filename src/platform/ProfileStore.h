#pragma once
// The settings store: a private profile of named sections holding key=value text entries.
// Section names and keys compare case-insensitively in ASCII ("Settings" == "SETTINGS"); other
// bytes of the Windows-1252 code page compare exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True when a and b are the same section name or key.
inline bool SameProfileName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// The profile's integer reading of an entry: an optional sign and the decimal digits after it, up
// to the first other character ("12pt" reads 12); text that does not start so, the empty text
// included, reads 0. Digits beyond the range of int wrap modulo 2^32, so a 16-bit field taking
// the result gets the value modulo 2^16.
inline int ProfileInteger(std::string_view text)
{
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    uint32_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = magnitude * 10u + static_cast<uint32_t>(text[i] - '0');
    return static_cast<int>(negative ? 0u - magnitude : magnitude);
}

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // The value of key in section without the blanks around it, or nothing when the section or
    // the key is missing. A present but empty entry gives the empty string.
    virtual std::optional<std::string> Find(std::string_view section, std::string_view key) const = 0;

    // Sets key of section to value, creating the key and the section as needed. The section and
    // key must be non-empty single-line names without surrounding blanks; a key must not contain
    // '=' nor start with ';' or '[', a section must not contain ']'; value must be one line.
    // Blanks around value are not kept. A store kept in a file raises Failure(File) when the
    // file cannot be written, and then holds what it held before.
    virtual void WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;

    // Removes key from section; nothing happens when it is missing. Raises as WriteString does.
    virtual void RemoveKey(std::string_view section, std::string_view key) = 0;

    // The entry's text, or defaultValue when the entry is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
    {
        std::optional<std::string> value = Find(section, key);
        return value ? std::move(*value) : std::string(defaultValue);
    }

    // The entry's integer reading (ProfileInteger), or defaultValue when the entry is missing.
    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const
    {
        const std::optional<std::string> value = Find(section, key);
        return value ? ProfileInteger(*value) : defaultValue;
    }
};
