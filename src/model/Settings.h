#pragma once
// The default settings that newly made axes, axis titles, tick labels, traces and page views
// take. Lengths are inches whatever units says. Kept in the section "Settings" of the profile
// under the keys named after the fields ("XAxisLength" for xAxisLength).
#include <cstdint>
#include <string>

class ProfileStore;

// What the Defaults dialog accepts for a setting, both ends included; the six lengths in the unit
// the dialog shows them in (centimetres when "Units" is 1).
struct SettingRange {
    double minimum, maximum;
    bool Holds(double value) const { return value >= minimum && value <= maximum; }
};
namespace SettingRanges {
inline constexpr SettingRange AxisLength{0.01, 300.0};
inline constexpr SettingRange LabelSpacing{-100.0, 100.0};
inline constexpr SettingRange Origin{-32.0, 32.0};
inline constexpr SettingRange Scale{0.1, 10.0};
inline constexpr SettingRange FontSize{1.0, 32767.0};    // points
inline constexpr SettingRange SymbolChar{32.0, 255.0};  // the codes Line Settings lists
inline constexpr SettingRange Choice{0.0, 1.0};         // TickDir and Units
}
// Centimetres per inch: the factor between the lengths stored and those shown in centimetres.
inline constexpr double CentimetresPerInch = 2.54;

struct Settings {
    float xAxisLength = 6.0f;        // length of a new X axis, inches
    float yAxisLength = 4.0f;        // length of a new Y axis, inches
    int16_t labelSize = 12;          // tick label font size, points
    std::string labelFace = "Arial";
    float labelSpacing = 0.1f;       // distance of tick labels from the axis, inches
    int16_t titleSize = 18;          // axis title font size, points
    std::string titleFace = "Arial";
    uint16_t symbolChar = 108;       // character code of the default trace symbol
    std::string symbolFace = "Wingdings";
    int16_t symbolSize = 10;         // symbol font size, points
    float titleSpacing = 0.4f;       // distance of an axis title from its axis, inches
    int16_t tickDir = 0;             // 0 inward, 1 outward
    int16_t units = 0;               // lengths shown in dialogs: 0 inches, 1 centimetres
    float originX = 1.0f;            // origin of a new pair of axes, inches from the page's left edge
    float originY = 1.0f;            // inches from the page's bottom edge
    float scale = 1.0f;              // view scale of newly opened page views
    // "Comment lines begin with": data file lines that begin with it are skipped as empty lines
    // are (DataTextPiece); empty, no line is a comment. The program's, never stored in a graph.
    std::string commentPrefix;
    // "Fits and smoothed traces get their own colour" (key "DerivedTraceColours", 1 on; written
    // only while on, so that a profile that never had it on keeps its keys): fitted, smoothed,
    // residual and band traces take colours of their own (DerivedTraceColours.h).
    bool derivedTraceColours = false;
    // The memory each graph's undo history may hold, megabytes (key "UndoMemoryMB"; read, never
    // written, so a profile the program writes holds only the keys above).
    int32_t undoMemoryMB = 512;

    // Reads every field; a missing key gives the field's default, and so does a value the
    // Defaults dialog would refuse: text that does not start with a number, a number outside
    // its SettingRanges (a length in the unit "Units" shows it in; TitleSpacing any finite
    // number). Lengths and the scale are read by strtod in the C locale ("6", "6.0", "6.000000"
    // and "6in" read 6), integers by the profile's integer reading.
    void ReadSettings(const ProfileStore& profile);

    // Writes every key: floats as "%f" in the C locale (6.0 as "6.000000"), integers in decimal,
    // strings as they are; an empty comment prefix removes its key, so that a profile without one
    // keeps its keys. Raises what the store raises.
    void WriteSettings(ProfileStore& profile) const;
};
