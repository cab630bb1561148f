#pragma once
// A settings store held in memory. Entries keep the spelling of their first write; names compare
// as the profile compares them. Values are kept trimmed of blanks, as a profile file reads them.
#include <string>
#include <vector>

#include "platform/ProfileStore.h"

class MemoryProfile : public ProfileStore {
public:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };

    std::vector<Entry> entries;  // in the order of their first write

    std::optional<std::string> Find(std::string_view section, std::string_view key) const override;
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    void RemoveKey(std::string_view section, std::string_view key) override;

private:
    std::vector<Entry>::const_iterator Locate(std::string_view section, std::string_view key) const;
};
