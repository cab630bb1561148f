/*
 * Keeps drawing at two levels. A public drawing call first goes through Record, which stores its
 * points and the state in force, and then runs the DeviceContext version. What that passes on
 * arrives in the Device overrides, which keep polylines, rectangles and texts in device pixels or
 * change the stored pixels. LineTo runs are collected on the way, so the device polylines are
 * complete only after Flush.
 */
#include "RecordingDC.h"

#include <cmath>
#include <cstdlib>

RecordingDC::RecordingDC(const DeviceCaps& caps, Size surface) : DeviceContext(caps, surface) {}

// The flush must happen in this body: once it has ended and the members are gone, a virtual call
// from the base destructor no longer reaches this class's DevicePolyline, and the last run would
// have nowhere to go.
RecordingDC::~RecordingDC() { Flush(); }

// Pixels are cut to whole numbers and millimetres rounded, so the two sizes need not give exactly
// ppi. 10 inches give 960 pixels on 254 mm, exactly 96 per inch; 8.5 inches give 816 pixels on 216
// mm (from 215.9), about 95.96.
DeviceCaps RecordingDC::ScreenCaps(double widthInches, double heightInches, int ppi)
{
    DeviceCaps caps;
    caps.horzRes = int(widthInches * ppi);
    caps.vertRes = int(heightInches * ppi);
    caps.horzSize = int(std::lround(widthInches * 25.4));
    caps.vertSize = int(std::lround(heightInches * 25.4));
    caps.logPixelsX = ppi;
    caps.logPixelsY = ppi;
    return caps;
}

// Must run before the base call, so that the mapping and state are those the caller drew with. The
// returned reference points into calls and holds only until the next Record, so callers fill in
// their extra fields at once.
RecordedCall& RecordingDC::Record(CallKind kind, std::vector<Point> logical)
{
    RecordedCall& call = calls.emplace_back();
    call.kind = kind;
    call.device = logical;
    LPtoDP(call.device);
    call.logical = std::move(logical);
    call.pen = GetPen();
    call.brush = GetBrush();
    call.font = GetFont();
    call.textColor = GetTextColor();
    call.bkMode = GetBkMode();
    call.rop = GetROP2();
    call.textAlign = GetTextAlign();
    return call;
}

void RecordingDC::TextOut(int x, int y, const std::string& text)
{
    Record(CallKind::TextOut, {{x, y}}).text = text;
    DeviceContext::TextOut(x, y, text);
}

void RecordingDC::DrawText(const std::string& text, const Rect& rect, DrawTextFormat format)
{
    RecordedCall& call = Record(CallKind::DrawText, {{rect.left, rect.top}, {rect.right, rect.bottom}});
    call.text = text;
    call.format = format;
    DeviceContext::DrawText(text, rect, format);
}

void RecordingDC::MoveTo(int x, int y)
{
    Record(CallKind::MoveTo, {{x, y}});
    DeviceContext::MoveTo(x, y);
}

void RecordingDC::LineTo(int x, int y)
{
    Record(CallKind::LineTo, {{x, y}});
    DeviceContext::LineTo(x, y);
}

void RecordingDC::PolylineTo(std::span<const Point16> points)
{
    // Records directly instead of through LineTo, which would also draw each segment before the
    // base call draws the whole line. Three points give three LineTo records and one base call.
    for (const Point p : points)
        Record(CallKind::LineTo, {p});
    DeviceContext::PolylineTo(points);
}

void RecordingDC::Polyline(std::span<const Point> points)
{
    Record(CallKind::Polyline, std::vector<Point>(points.begin(), points.end()));
    DeviceContext::Polyline(points);
}

void RecordingDC::Rectangle(int left, int top, int right, int bottom)
{
    Record(CallKind::Rectangle, {{left, top}, {right, bottom}});
    DeviceContext::Rectangle(left, top, right, bottom);
}

void RecordingDC::PatBlt(int x, int y, int width, int height, PatternOp op)
{
    // The second corner is the origin plus the size: x 10 and width 5 record 10 and 15.
    Record(CallKind::PatBlt, {{x, y}, {x + width, y + height}}).pattern = op;
    DeviceContext::PatBlt(x, y, width, height, op);
}

void RecordingDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    Record(CallKind::IntersectClipRect, {{left, top}, {right, bottom}});
    DeviceContext::IntersectClipRect(left, top, right, bottom);
}

void RecordingDC::BitBlt(int x, int y, int width, int height, DeviceContext& source, int sourceX, int sourceY,
                         BlitOp op)
{
    Record(CallKind::BitBlt, {{x, y}, {x + width, y + height}}).blit = op;
    DeviceContext::BitBlt(x, y, width, height, source, sourceX, sourceY, op);
}

void RecordingDC::SetPixel(int x, int y, Color color)
{
    Record(CallKind::SetPixel, {{x, y}}).color = color;
    DeviceContext::SetPixel(x, y, color);
}

std::unique_ptr<DeviceContext> RecordingDC::CreateCompatibleDC(int width, int height)
{
    // The new surface has its own records and pixels; what is drawn on it shows here only through
    // BitBlt.
    return std::make_unique<RecordingDC>(Caps(), Size{width, height});
}

std::vector<RecordedCall> RecordingDC::CallsOf(CallKind kind) const
{
    std::vector<RecordedCall> result;
    for (const RecordedCall& call : calls)
        if (call.kind == kind)
            result.push_back(call);
    return result;
}

void RecordingDC::Clear()
{
    // Without the flush, a run collected before Clear would turn up among the polylines drawn
    // after it. Pixels and the selected drawing state are kept.
    Flush();
    calls.clear();
    polylines.clear();
    texts.clear();
    rectangles.clear();
}

void RecordingDC::DevicePolyline(std::span<const Point> points)
{
    polylines.emplace_back(points.begin(), points.end());
}

void RecordingDC::DeviceRectangle(const Rect& rect) { rectangles.push_back(rect); }

void RecordingDC::DeviceText(Point reference, Point offset, const std::string& text)
{
    texts.push_back({reference, offset, text, GetFont().description.Escapement()});
}

// The sign of the height is dropped, so -17 and 17 both measure as 17.
int RecordingDC::FontPixels() const
{
    const int height = std::abs(DeviceFontHeight());
    return height == 0 ? 16 : height;
}

Size RecordingDC::DeviceTextExtent(const std::string& text)
{
    const int h = FontPixels();
    // With H = 17, four characters measure 4 * 8 = 32 by 17.
    return {int(text.size()) * (h / 2), h};
}

TextMetrics RecordingDC::DeviceTextMetrics()
{
    const int h = FontPixels();
    // The ascent is what the descent leaves, so the two add up to H despite the integer division:
    // 17 gives 14 and 3.
    return {h, h - h / 5, h / 5, 0, 0, h / 2};
}

// device must lie inside the surface, since it becomes a plain index: (3, 2) on a surface 100 wide
// is entry 203. The first access fills the whole surface with white.
Color& RecordingDC::PixelAt(Point device)
{
    const Size size = SurfaceSize();
    if (pixels.empty())
        pixels.assign(size_t(size.width) * size_t(size.height), MakeColor(255, 255, 255));
    return pixels[size_t(device.y) * size_t(size.width) + size_t(device.x)];
}

void RecordingDC::DevicePatBlt(const Rect& rect, PatternOp op)
{
    // The rectangle is cut to the surface before PixelAt is used; its right and bottom edges are
    // not painted.
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, SurfaceSize().height); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, SurfaceSize().width); ++x) {
            if (!Visible({x, y}))
                continue;
            Color& pixel = PixelAt({x, y});
            switch (op) {
            case PatternOp::Blackness: pixel = MakeColor(0, 0, 0); break;
            case PatternOp::Whiteness: pixel = MakeColor(255, 255, 255); break;
            // The mask clears the top byte, which the inversion would set. 0x00FF0000 becomes
            // 0x0000FFFF, and a second inversion restores it.
            case PatternOp::DstInvert: pixel = ~pixel & 0x00FFFFFFu; break;
            }
        }
}

void RecordingDC::DeviceBitBlt(const Rect& dest, DeviceContext& source, Point sourceOrigin, BlitOp op)
{
    // The source must be a recording surface too, as its pixels are read directly; another kind of
    // context raises std::bad_cast.
    auto& from = dynamic_cast<RecordingDC&>(source);
    for (int y = dest.top; y < dest.bottom; ++y)
        for (int x = dest.left; x < dest.right; ++x) {
            // The offset within dest is carried over to the source: with dest.left 10 and
            // sourceOrigin.x 3, x = 12 reads column 5.
            const Point at{sourceOrigin.x + x - dest.left, sourceOrigin.y + y - dest.top};
            const Size fromSize = from.SurfaceSize();
            // A destination pixel whose source point lies off the source surface keeps its colour.
            if (!Visible({x, y}) || at.x < 0 || at.y < 0 || at.x >= fromSize.width || at.y >= fromSize.height)
                continue;
            const Color s = from.PixelAt(at);
            Color& d = PixelAt({x, y});
            // SrcAnd combines the colours bit by bit, so a source of 0 gives 0 and set bits let
            // the destination through.
            d = op == BlitOp::SrcAnd ? (s & d) : s;
        }
}

Color RecordingDC::DeviceGetPixel(Point device) { return PixelAt(device); }

void RecordingDC::DeviceSetPixel(Point device, Color color) { PixelAt(device) = color; }
