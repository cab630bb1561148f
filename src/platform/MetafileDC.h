#pragma once
// A drawing surface that records the calls of a picture (see Picture.h) instead of drawing them:
// the window's origin and extent, text alignment, background mode and colours, text colour,
// fonts from their descriptions (escapement included), pens, lines, polylines and text.
//
// A picture has no device of its own. Text is measured on the reference context given at
// construction, with the font selected here; the caller gives the reference a mapping whose
// logical units are the picture's (a label measures in thousandths of an inch on the screen).
// Device caps are the reference's.
//
// A font beyond Picture::MaxFonts and a text longer than Picture::MaxTextLength raise
// FailureKind::NotSupported naming the limit; nothing is recorded for them.
//
// Calls a picture cannot hold (viewport, clipping, raster operations, saved states, rectangles,
// boxed text, pixels and bitmaps) are programmer errors: the viewport belongs to whoever plays
// the picture.
#include "platform/DeviceContext.h"
#include "platform/Picture.h"

class MetafileDC : public DeviceContext {
public:
    // reference must outlive this context. The picture starts in anisotropic mode.
    explicit MetafileDC(DeviceContext& reference);
    ~MetafileDC() override;

    // The calls recorded so far.
    const Picture& GetPicture() const { return picture; }

    MapMode SetMapMode(MapMode mode) override;
    Size SetWindowExt(int width, int height) override;
    Point SetWindowOrg(int x, int y) override;
    Point OffsetWindowOrg(int dx, int dy) override;
    Size SetViewportExt(int width, int height) override;
    Point SetViewportOrg(int x, int y) override;
    Point OffsetViewportOrg(int dx, int dy) override;
    int SaveDC() override;
    bool RestoreDC(int saved) override;

    PenDescription SelectPen(const PenDescription& pen) override;
    Font SelectFont(const Font& font) override;
    Color SetTextColor(Color color) override;
    BackgroundMode SetBkMode(BackgroundMode mode) override;
    Color SetBkColor(Color color) override;
    TextAlign SetTextAlign(TextAlign align) override;
    RasterOp SetROP2(RasterOp op) override;

    void TextOut(int x, int y, const std::string& text) override;
    void DrawText(const std::string& text, const Rect& rect, DrawTextFormat format) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    // Recorded as the LineTo calls it stands for.
    void PolylineTo(std::span<const Point16> points) override;
    void Polyline(std::span<const Point> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void PatBlt(int x, int y, int width, int height, PatternOp op) override;
    void IntersectClipRect(int left, int top, int right, int bottom) override;
    void BitBlt(int x, int y, int width, int height, DeviceContext& source, int sourceX, int sourceY,
                BlitOp op) override;
    void SetPixel(int x, int y, Color color) override;
    // A bitmap of the reference's device.
    std::unique_ptr<DeviceContext> CreateCompatibleDC(int width, int height) override;

protected:
    // Text is measured on the reference. The other primitives are never reached: every drawing
    // call is recorded above before the base class would draw.
    Size DeviceTextExtent(const std::string& text) override;
    TextMetrics DeviceTextMetrics() override;
    void DevicePolyline(std::span<const Point>) override {}
    void DeviceRectangle(const Rect&) override {}
    void DeviceText(Point, Point, const std::string&) override {}
    void DevicePatBlt(const Rect&, PatternOp) override {}
    void DeviceBitBlt(const Rect&, DeviceContext&, Point, BlitOp) override {}
    Color DeviceGetPixel(Point) override { return InvalidColor; }
    void DeviceSetPixel(Point, Color) override {}

private:
    // Raises FailureKind::NotSupported when count more points would pass Picture::MaxDrawnPoints.
    void RequirePoints(size_t count) const;

    DeviceContext& reference;
    Picture picture;
    std::vector<FontDescription> fonts;  // font number -> description, as created in the picture
};
