// Parses any bytes as a profile, reads the settings from it and writes entries into it in
// memory. Aborts when the text does not survive parsing unchanged or a written entry does not
// read back, before or after the written text is parsed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/Settings.h"
#include "platform/IniProfile.h"

namespace {
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A value for WriteString from the input: one line, without the blanks the profile trims.
std::string ValueFrom(std::string_view text)
{
    std::string value;
    for (char c : text.substr(0, 40))
        if (c != '\n' && c != '\r')
            value += c;
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

void WriteAndCheck(IniProfile& profile, std::string_view section, std::string_view key, const std::string& value)
{
    profile.WriteString(section, key, value);
    Check(profile.Find(section, key) == value);
    Check(IniProfile::FromText(profile.Text()).Find(section, key) == value);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniProfile profile = IniProfile::FromText(text);
    Check(profile.Text() == text);

    Settings settings;
    settings.ReadSettings(profile);
    profile.ReadInt("Settings", "WinPos", 0);
    settings.WriteSettings(profile);

    const std::string value = ValueFrom(text);
    WriteAndCheck(profile, "Settings", "LabelFace", value);
    WriteAndCheck(profile, "recent file list", "FILE1", value);
    WriteAndCheck(profile, "Settings", "WinPos", value + "=" + value);
    profile.RemoveKey("SETTINGS", "winpos");
    profile.RemoveKey("Other", "Key");
    Check(IniProfile::FromText(profile.Text()).Text() == profile.Text());
    return 0;
}
