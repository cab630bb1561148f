/*
 * Keeps settings in a plain vector that Find, WriteString and RemoveKey search through Locate, so
 * all three agree on which names are equal. WriteString adds an entry only when Locate finds none,
 * which keeps a section and key pair from appearing twice.
 */
#include "support/MemoryProfile.h"

#include <algorithm>

std::vector<MemoryProfile::Entry>::const_iterator MemoryProfile::Locate(std::string_view section,
                                                                        std::string_view key) const
{
    return std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return SameProfileName(entry.section, section) && SameProfileName(entry.key, key);
    });
}

std::optional<std::string> MemoryProfile::Find(std::string_view section, std::string_view key) const
{
    const auto entry = Locate(section, key);
    if (entry == entries.end())
        return std::nullopt;
    return entry->value;
}

void MemoryProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // Turns " a b\t" into "a b". An all-blank value is stored as empty, so Find then returns an
    // empty string rather than nullopt.
    const size_t first = value.find_first_not_of(" \t");
    value = first == std::string_view::npos ? std::string_view()
                                            : value.substr(first, value.find_last_not_of(" \t") - first + 1);
    const auto entry = Locate(section, key);
    if (entry == entries.end())
        entries.push_back({std::string(section), std::string(key), std::string(value)});
    else
        entries[static_cast<size_t>(entry - entries.begin())].value = value;
}

void MemoryProfile::RemoveKey(std::string_view section, std::string_view key)
{
    const auto entry = Locate(section, key);
    if (entry != entries.end())
        entries.erase(entry);
}
