#include "model/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>

#include "platform/ProfileStore.h"

namespace {
constexpr const char* section = "Settings";

// strtod's reading in the C locale, whatever locale the program runs in.
double CTextToDouble(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(text.c_str(), nullptr, cLocale);
}

float ReadFloat(const ProfileStore& profile, const char* key, float defaultValue)
{
    const std::optional<std::string> text = profile.Find(section, key);
    if (!text)
        return defaultValue;
    const double value = CTextToDouble(*text);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (value > std::numeric_limits<float>::max())
        return infinity;
    if (value < -std::numeric_limits<float>::max())
        return -infinity;
    return static_cast<float>(value);
}

// "%f" of value in the C locale: std::to_chars with fixed notation and precision 6 is defined
// as printf's conversion in the C locale.
std::string FloatText(float value)
{
    std::array<char, 512> buffer{};  // room for "%f" of the largest double: 309 digits and 7 more
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

int16_t ReadInt16(const ProfileStore& profile, const char* key, int16_t defaultValue)
{
    return static_cast<int16_t>(profile.ReadInt(section, key, defaultValue));
}
}

void Settings::ReadSettings(const ProfileStore& profile)
{
    const Settings defaults;
    xAxisLength = ReadFloat(profile, "XAxisLength", defaults.xAxisLength);
    yAxisLength = ReadFloat(profile, "YAxisLength", defaults.yAxisLength);
    labelSize = ReadInt16(profile, "LabelSize", defaults.labelSize);
    labelFace = profile.ReadString(section, "LabelFace", defaults.labelFace);
    labelSpacing = ReadFloat(profile, "LabelSpacing", defaults.labelSpacing);
    titleSize = ReadInt16(profile, "TitleSize", defaults.titleSize);
    titleFace = profile.ReadString(section, "TitleFace", defaults.titleFace);
    symbolChar = static_cast<uint16_t>(profile.ReadInt(section, "SymbolChar", defaults.symbolChar));
    symbolFace = profile.ReadString(section, "SymbolFace", defaults.symbolFace);
    symbolSize = ReadInt16(profile, "SymbolSize", defaults.symbolSize);
    titleSpacing = ReadFloat(profile, "TitleSpacing", defaults.titleSpacing);
    tickDir = ReadInt16(profile, "TickDir", defaults.tickDir);
    units = ReadInt16(profile, "Units", defaults.units);
    originX = ReadFloat(profile, "OriginX", defaults.originX);
    originY = ReadFloat(profile, "OriginY", defaults.originY);
    scale = ReadFloat(profile, "Scale", defaults.scale);
    commentPrefix = profile.ReadString(section, "CommentPrefix", defaults.commentPrefix);
    // Below 1 MB the history could not keep one step of a label.
    undoMemoryMB = std::max(1, profile.ReadInt(section, "UndoMemoryMB", defaults.undoMemoryMB));
}

void Settings::WriteSettings(ProfileStore& profile) const
{
    profile.WriteString(section, "XAxisLength", FloatText(xAxisLength));
    profile.WriteString(section, "YAxisLength", FloatText(yAxisLength));
    profile.WriteString(section, "LabelSize", std::to_string(labelSize));
    profile.WriteString(section, "LabelFace", labelFace);
    profile.WriteString(section, "LabelSpacing", FloatText(labelSpacing));
    profile.WriteString(section, "TitleSize", std::to_string(titleSize));
    profile.WriteString(section, "TitleFace", titleFace);
    profile.WriteString(section, "SymbolChar", std::to_string(symbolChar));
    profile.WriteString(section, "SymbolFace", symbolFace);
    profile.WriteString(section, "SymbolSize", std::to_string(symbolSize));
    profile.WriteString(section, "TitleSpacing", FloatText(titleSpacing));
    profile.WriteString(section, "TickDir", std::to_string(tickDir));
    profile.WriteString(section, "Units", std::to_string(units));
    profile.WriteString(section, "OriginX", FloatText(originX));
    profile.WriteString(section, "OriginY", FloatText(originY));
    profile.WriteString(section, "Scale", FloatText(scale));
    if (commentPrefix.empty())
        profile.RemoveKey(section, "CommentPrefix");
    else
        profile.WriteString(section, "CommentPrefix", commentPrefix);
}
