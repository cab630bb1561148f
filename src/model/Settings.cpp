#include "model/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>

#include "platform/ProfileStore.h"

namespace {
constexpr const char* section = "Settings";

// The leading number of the entry's text as strtod reads it in the C locale, when a float can
// hold it; nothing for a missing entry, text without a leading number, NaN or a magnitude
// beyond float.
std::optional<double> FloatEntry(const ProfileStore& profile, const char* key)
{
    const std::optional<std::string> text = profile.Find(section, key);
    if (!text)
        return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    const double value = strtod_l(text->c_str(), &end, cLocale);
    if (end == text->c_str() || !(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return value;
}

// A length in inches, taken when range holds it as the Defaults dialog shows it in units. The
// range's ends are widened by what writing with six decimals may have cut, so that what the
// dialog accepted reads back.
float ReadLength(const ProfileStore& profile, const char* key, SettingRange range, int16_t units, float defaultValue)
{
    const std::optional<double> value = FloatEntry(profile, key);
    if (!value)
        return defaultValue;
    const double factor = units == 1 ? CentimetresPerInch : 1.0;
    const double slack = 0.5e-6 * factor;
    const double shown = *value * factor;
    return shown >= range.minimum - slack && shown <= range.maximum + slack ? float(*value) : defaultValue;
}

// "%f" of value in the C locale: std::to_chars with fixed notation and precision 6 is defined
// as printf's conversion in the C locale.
std::string FloatText(float value)
{
    // The buffer exceeds the longest possible result, so the conversion cannot run out of room.
    std::array<char, 512> buffer{};  // room for "%f" of the largest double: 309 digits and 7 more
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    // to_chars writes no terminating zero; the end pointer gives the length. 0.1f becomes
    // "0.100000", and an infinity becomes "inf", which ReadFloat reads back as an infinity.
    return std::string(buffer.data(), result.ptr);
}

// The profile's integer reading of the entry, when range holds it.
int ReadInteger(const ProfileStore& profile, const char* key, SettingRange range, int defaultValue)
{
    const int value = profile.ReadInt(section, key, defaultValue);
    return range.Holds(value) ? value : defaultValue;
}
}

void Settings::ReadSettings(const ProfileStore& profile)
{
    using namespace SettingRanges;
    const Settings defaults;
    // The unit first: the lengths' ranges hold in the unit the dialog shows them in.
    units = int16_t(ReadInteger(profile, "Units", Choice, defaults.units));
    xAxisLength = ReadLength(profile, "XAxisLength", AxisLength, units, defaults.xAxisLength);
    yAxisLength = ReadLength(profile, "YAxisLength", AxisLength, units, defaults.yAxisLength);
    labelSize = int16_t(ReadInteger(profile, "LabelSize", FontSize, defaults.labelSize));
    labelFace = profile.ReadString(section, "LabelFace", defaults.labelFace);
    labelSpacing = ReadLength(profile, "LabelSpacing", LabelSpacing, units, defaults.labelSpacing);
    titleSize = int16_t(ReadInteger(profile, "TitleSize", FontSize, defaults.titleSize));
    titleFace = profile.ReadString(section, "TitleFace", defaults.titleFace);
    symbolChar = uint16_t(ReadInteger(profile, "SymbolChar", SymbolChar, defaults.symbolChar));
    symbolFace = profile.ReadString(section, "SymbolFace", defaults.symbolFace);
    symbolSize = int16_t(ReadInteger(profile, "SymbolSize", FontSize, defaults.symbolSize));
    constexpr float anyLength = std::numeric_limits<float>::max();
    titleSpacing = ReadLength(profile, "TitleSpacing", {-anyLength, anyLength}, units, defaults.titleSpacing);
    tickDir = int16_t(ReadInteger(profile, "TickDir", Choice, defaults.tickDir));
    originX = ReadLength(profile, "OriginX", Origin, units, defaults.originX);
    originY = ReadLength(profile, "OriginY", Origin, units, defaults.originY);
    const std::optional<double> shownScale = FloatEntry(profile, "Scale");
    scale = shownScale && Scale.Holds(*shownScale) ? float(*shownScale) : defaults.scale;
    commentPrefix = profile.ReadString(section, "CommentPrefix", defaults.commentPrefix);
    derivedTraceColours = ReadInteger(profile, "DerivedTraceColours", Choice, 0) == 1;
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
    if (derivedTraceColours)
        profile.WriteString(section, "DerivedTraceColours", "1");
    else
        profile.RemoveKey(section, "DerivedTraceColours");
}
