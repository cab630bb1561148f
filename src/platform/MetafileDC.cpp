/*
 * Turns drawing calls into records of a Picture. State setters append a record and also hand the
 * new value to the base class, so its getters and text measurement keep working with the state a
 * player will have at that point. Window changes carry the base viewport along, and lines move
 * only the base's current position. Limits that a caller's data can exceed are tested before the
 * record concerned is appended, because Picture::Append merely asserts its rules. Calls with no
 * record form assert.
 */
#include "platform/MetafileDC.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "base/Failure.h"

namespace R = PictureRecord;

// The base keeps the viewport equal to the window, so that its device units are the picture's
// logical units: extents measured on the reference come back unchanged.
MetafileDC::MetafileDC(DeviceContext& reference) : DeviceContext(reference.Caps(), Size{}), reference(reference)
{
    // The qualified call goes past the override below, so the mode is set on the base without a
    // MapMode record entering the picture.
    DeviceContext::SetMapMode(MapMode::Anisotropic);
}

MetafileDC::~MetafileDC() = default;

MapMode MetafileDC::SetMapMode(MapMode mode)
{
    assert(mode == MapMode::Anisotropic && "MetafileDC: a picture is anisotropic; the player maps its window");
    picture.Append(R::MapMode{mode});
    // The base is not called, as the constructor has already put it in the one mode accepted here.
    return GetMapMode();
}

Size MetafileDC::SetWindowExt(int width, int height)
{
    // A zero side is ignored and the extent in force is returned. Recording it would break a rule
    // of Picture::Append, and the player divides by both sides.
    if (width == 0 || height == 0)
        return GetWindowExt();
    picture.Append(R::WindowExt{{width, height}});
    // The viewport takes the same extent to keep the base's scale at 1: a window of 4000 by 3000
    // gets a viewport of 4000 by 3000. Only the window is recorded.
    DeviceContext::SetViewportExt(width, height);
    return DeviceContext::SetWindowExt(width, height);
}

Point MetafileDC::SetWindowOrg(int x, int y)
{
    picture.Append(R::WindowOrg{{x, y}});
    return DeviceContext::SetWindowOrg(x, y);
}

Point MetafileDC::OffsetWindowOrg(int dx, int dy)
{
    // There is no record for a relative move, so it is stored as an absolute origin: (100, 50)
    // moved by (10, -5) is recorded as (110, 45).
    const Point origin = GetWindowOrg();
    return SetWindowOrg(origin.x + dx, origin.y + dy);
}

Size MetafileDC::SetViewportExt(int, int)
{
    assert(false && "MetafileDC: the viewport belongs to whoever plays the picture");
    return GetViewportExt();
}

Point MetafileDC::SetViewportOrg(int, int)
{
    assert(false && "MetafileDC: the viewport belongs to whoever plays the picture");
    return GetViewportOrg();
}

Point MetafileDC::OffsetViewportOrg(int, int)
{
    assert(false && "MetafileDC: the viewport belongs to whoever plays the picture");
    return GetViewportOrg();
}

int MetafileDC::SaveDC()
{
    assert(false && "MetafileDC: a picture holds no saved states; select back what was changed");
    return 0;
}

bool MetafileDC::RestoreDC(int)
{
    assert(false && "MetafileDC: a picture holds no saved states; select back what was changed");
    return false;
}

PenDescription MetafileDC::SelectPen(const PenDescription& pen)
{
    picture.Append(R::SelectPen{pen});
    return DeviceContext::SelectPen(pen);
}

// Finds the number that the SelectFont record carries: a reserved one for a stock font, otherwise
// the position of the description in fonts. A new description is recorded by CreateFont before its
// first selection. Selecting descriptions A, B, A records create A, select 0, create B, select 1,
// select 0.
Font MetafileDC::SelectFont(const Font& font)
{
    uint16_t number = Picture::SystemFontNumber;
    if (font.stock == StockFont::SystemFixed) {
        number = Picture::SystemFixedFontNumber;
    } else if (font.stock == StockFont::None) {
        const auto known = std::find(fonts.begin(), fonts.end(), font.description);
        if (known == fonts.end()) {
            // Tested before anything is appended, so a refused font leaves both the picture and
            // the list as they were.
            if (fonts.size() >= Picture::MaxFonts)
                ThrowNotSupported("a picture holds at most " + std::to_string(Picture::MaxFonts) + " fonts");
            picture.Append(R::CreateFont{font.description});
            // Must stay in step with the CreateFont record above, because the player numbers fonts
            // by the order of those records.
            fonts.push_back(font.description);
        }
        // Searched again because push_back may have invalidated known; this finds old and new
        // descriptions alike.
        number = uint16_t(std::find(fonts.begin(), fonts.end(), font.description) - fonts.begin());
    }
    picture.Append(R::SelectFont{number});
    return DeviceContext::SelectFont(font);
}

Color MetafileDC::SetTextColor(Color color)
{
    picture.Append(R::TextColor{color});
    return DeviceContext::SetTextColor(color);
}

BackgroundMode MetafileDC::SetBkMode(BackgroundMode mode)
{
    picture.Append(R::BkMode{mode});
    return DeviceContext::SetBkMode(mode);
}

Color MetafileDC::SetBkColor(Color color)
{
    picture.Append(R::BkColor{color});
    return DeviceContext::SetBkColor(color);
}

TextAlign MetafileDC::SetTextAlign(TextAlign align)
{
    picture.Append(R::TextAlign{align});
    return DeviceContext::SetTextAlign(align);
}

RasterOp MetafileDC::SetROP2(RasterOp)
{
    assert(false && "MetafileDC: a picture draws by copying only");
    return GetROP2();
}

void MetafileDC::TextOut(int x, int y, const std::string& text)
{
    if (text.size() > Picture::MaxTextLength)
        ThrowNotSupported("a picture holds texts of at most " + std::to_string(Picture::MaxTextLength) +
                          " characters, not " + std::to_string(text.size()));
    // The limit covers the whole picture, so the new text is added to the characters already
    // recorded. A text that lands exactly on the limit still fits.
    if (picture.DrawnCharacters() + text.size() > Picture::MaxDrawnCharacters)
        ThrowNotSupported("a picture draws at most " + std::to_string(Picture::MaxDrawnCharacters) + " characters");
    if (!text.empty())
        picture.Append(R::TextOut{{x, y}, text});
}

void MetafileDC::DrawText(const std::string&, const Rect&, DrawTextFormat)
{
    assert(false && "MetafileDC: a picture holds text by its reference point; use TextOut");
}

void MetafileDC::RequirePoints(size_t count) const
{
    if (picture.DrawnPoints() + count > Picture::MaxDrawnPoints)
        ThrowNotSupported("a picture draws lines through at most " + std::to_string(Picture::MaxDrawnPoints) +
                          " points");
}

void MetafileDC::MoveTo(int x, int y)
{
    RequirePoints(1);
    picture.Append(R::MoveTo{{x, y}});
    DeviceContext::MoveTo(x, y);
}

void MetafileDC::LineTo(int x, int y)
{
    RequirePoints(1);
    picture.Append(R::LineTo{{x, y}});
    // The base is told of a move, not a line: this updates the current position without starting
    // any drawing there.
    DeviceContext::MoveTo(x, y);
}

void MetafileDC::PolylineTo(std::span<const Point16> points)
{
    // Going through LineTo also advances the current position and tests the point limit for each
    // point. An empty span records nothing.
    for (const Point16 p : points)
        LineTo(p.x, p.y);
}

// Long polylines become several records, each starting where the previous one ended.
void MetafileDC::Polyline(std::span<const Point> points)
{
    // Each record after the first repeats the last point of the one before.
    if (points.size() > 1)
        RequirePoints(points.size() + (points.size() - 2) / (Picture::MaxPolylinePoints - 1));
    // Stepping by one less than the limit makes neighbouring records share a point, so the line
    // has no gap. If the limit were 5, ten points would give records of points 0-4, 4-8 and 8-9,
    // which is 12 points, matching 10 + 8 / 4 above. The condition leaves at least two points for
    // each record, and fewer than two points record nothing.
    for (size_t start = 0; start + 1 < points.size(); start += Picture::MaxPolylinePoints - 1) {
        const size_t n = std::min(points.size() - start, Picture::MaxPolylinePoints);
        picture.Append(R::Polyline{{points.begin() + std::ptrdiff_t(start), points.begin() + std::ptrdiff_t(start + n)}});
    }
}

void MetafileDC::Rectangle(int, int, int, int)
{
    assert(false && "MetafileDC: a picture holds no rectangles; draw the outline as a polyline");
}

void MetafileDC::PatBlt(int, int, int, int, PatternOp)
{
    assert(false && "MetafileDC: a picture holds no pixels");
}

void MetafileDC::IntersectClipRect(int, int, int, int)
{
    assert(false && "MetafileDC: a picture holds no clipping; the player clips");
}

void MetafileDC::BitBlt(int, int, int, int, DeviceContext&, int, int, BlitOp)
{
    assert(false && "MetafileDC: a picture holds no pixels");
}

void MetafileDC::SetPixel(int, int, Color)
{
    assert(false && "MetafileDC: a picture holds no pixels");
}

std::unique_ptr<DeviceContext> MetafileDC::CreateCompatibleDC(int width, int height)
{
    return reference.CreateCompatibleDC(width, height);
}

Size MetafileDC::DeviceTextExtent(const std::string& text)
{
    // The reference borrows the font selected here for the measurement and then gets its own back,
    // since its owner may go on using it.
    const Font previous = reference.SelectFont(GetFont());
    const Size extent = reference.GetTextExtent(text);
    reference.SelectFont(previous);
    return extent;
}

TextMetrics MetafileDC::DeviceTextMetrics()
{
    const Font previous = reference.SelectFont(GetFont());
    const TextMetrics metrics = reference.GetTextMetrics();
    reference.SelectFont(previous);
    return metrics;
}
