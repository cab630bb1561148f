#pragma once
// A recorded picture: the drawing calls an embedding server makes at the logical level, kept as
// records that any drawing surface can replay, scaled into a rectangle and turned. MetafileDC
// records one; the client keeps its bytes and replays them while no server runs.
//
// Stored layout (little-endian, through the archive's primitives):
//   4 bytes "PZPC", WORD version (1), DWORD record count, then the records, nothing after them.
//   Each record is a BYTE code and its fields:
//     1 map mode      BYTE mode (1 anisotropic: the window is stretched onto the target rectangle)
//     2 window origin LONG x, LONG y
//     3 window extent LONG width, LONG height (neither 0)
//     4 text align    BYTE horizontal (0 left, 1 centre, 2 right), BYTE vertical (0 top,
//                     1 baseline, 2 bottom)
//     5 bk mode       BYTE (0 transparent, 1 opaque)
//     6 text colour   DWORD colour (red in the low byte, high byte 0)
//     7 bk colour     DWORD colour
//     8 create font   the 50-byte font description; it becomes font number n (0, 1, ... in order)
//     9 select font   WORD font number, or 0xFFFF the system font, 0xFFFE the fixed system font
//    10 select pen    the 10-byte pen description (style 0 to 5)
//    11 move to       LONG x, LONG y
//    12 line to       LONG x, LONG y
//    13 polyline      WORD count (2 to 16384), then count times LONG x, LONG y
//    14 text out      LONG x, LONG y, string (the archive's string, Windows-1252)
// Positions are in the picture's logical units, mapped through the window in force.
//
// A picture starts with the surface defaults (window origin 0, 0 and extent 1, 1; system font;
// text aligned left and top; opaque background, white; black text; black pen; position 0, 0).
// Fonts are values on our surfaces, so a picture creates each distinct font once and selects it
// by number; nothing is deleted.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/DeviceContext.h"

namespace PictureRecord {
struct MapMode {
    ::MapMode mode = ::MapMode::Anisotropic;
    bool operator==(const MapMode&) const = default;
};
struct WindowOrg {
    Point origin;
    bool operator==(const WindowOrg&) const = default;
};
struct WindowExt {
    Size extent;
    bool operator==(const WindowExt&) const = default;
};
struct TextAlign {
    ::TextAlign align;
    bool operator==(const TextAlign&) const = default;
};
struct BkMode {
    BackgroundMode mode = BackgroundMode::Opaque;
    bool operator==(const BkMode&) const = default;
};
struct TextColor {
    Color color = 0;
    bool operator==(const TextColor&) const = default;
};
struct BkColor {
    Color color = 0;
    bool operator==(const BkColor&) const = default;
};
struct CreateFont {
    FontDescription font;
    bool operator==(const CreateFont&) const = default;
};
struct SelectFont {
    uint16_t number = 0;
    bool operator==(const SelectFont&) const = default;
};
struct SelectPen {
    PenDescription pen;
    bool operator==(const SelectPen&) const = default;
};
struct MoveTo {
    Point to;
    bool operator==(const MoveTo&) const = default;
};
struct LineTo {
    Point to;
    bool operator==(const LineTo&) const = default;
};
struct Polyline {
    std::vector<Point> points;
    bool operator==(const Polyline&) const = default;
};
struct TextOut {
    Point at; std::string text;
    bool operator==(const TextOut&) const = default;
};
}

using PictureRecordVariant =
    std::variant<PictureRecord::MapMode, PictureRecord::WindowOrg, PictureRecord::WindowExt, PictureRecord::TextAlign,
                 PictureRecord::BkMode, PictureRecord::TextColor, PictureRecord::BkColor, PictureRecord::CreateFont,
                 PictureRecord::SelectFont, PictureRecord::SelectPen, PictureRecord::MoveTo, PictureRecord::LineTo,
                 PictureRecord::Polyline, PictureRecord::TextOut>;

class Picture {
public:
    static constexpr uint16_t Version = 1;
    // Limits of a readable picture; a longer one is refused before anything is drawn.
    static constexpr size_t MaxBytes = 16u << 20;
    static constexpr size_t MaxFonts = 1024;
    static constexpr size_t MaxPolylinePoints = 16384;
    static constexpr size_t MaxTextLength = 0x7FFF;
    // The work of replaying a picture is bounded as its bytes are: the characters of all its
    // texts, and the points of all its lines (a MoveTo or LineTo one, a polyline its points).
    // The longest label (about 32 760 characters, one TextOut each) draws an eighth of it; a
    // picture beyond either is refused when read, so no stored picture holds a window for long.
    static constexpr size_t MaxDrawnCharacters = size_t(1) << 18;
    static constexpr size_t MaxDrawnPoints = size_t(1) << 18;
    static constexpr uint16_t SystemFontNumber = 0xFFFF;
    static constexpr uint16_t SystemFixedFontNumber = 0xFFFE;

    // The records, in drawing order. A record that breaks the rules of the layout above (a font
    // number not yet created, a polyline of one point) is a programmer error when appended.
    const std::vector<PictureRecordVariant>& Records() const { return records; }
    void Append(PictureRecordVariant record);
    size_t FontCount() const { return fonts; }
    size_t DrawnCharacters() const { return characters; }
    size_t DrawnPoints() const { return points; }
    bool IsEmpty() const { return records.empty(); }

    std::vector<uint8_t> Bytes() const;
    // The picture stored in bytes. Raises FailureKind::Archive: end of file when the bytes are cut
    // short, Generic for a wrong header, an unknown record, a value outside its range, a count
    // beyond the limits or bytes after the last record.
    static Picture Read(std::span<const uint8_t> bytes);

    // Draws the picture on target: the picture's window is stretched onto into (the target's
    // logical units, corners as the window's origin and far corner map), then everything is turned
    // by angleTenths (tenths of a degree, counter-clockwise as seen on the device) about the
    // centre of into. Text keeps its reference points and runs at its own angle plus the turn;
    // font heights scale with the vertical stretch, pen widths with the horizontal one. The
    // target's state is saved before and restored after.
    void Play(DeviceContext& target, const Rect& into, int angleTenths = 0) const;

    bool operator==(const Picture&) const = default;

private:
    std::vector<PictureRecordVariant> records;
    size_t fonts = 0;
    size_t characters = 0;  // of all TextOut records
    size_t points = 0;      // of all MoveTo, LineTo and Polyline records
};
