#pragma once
// A drawing surface for tests: keeps every drawing call with its logical points, the same points
// in device pixels and the state it was drawn with, and the device polylines the collected LineTo
// runs became. Lines and text are not rasterised; pixels exist only for SetPixel, GetPixel,
// PatBlt and BitBlt between recording surfaces (all white at first).
//
// Text metric, in device pixels, with H = |font height in device pixels| (16 for stock fonts and
// for height 0): every character is H / 2 wide and H high; ascent H - H / 5, descent H / 5, no
// leading, average character width H / 2 (integer divisions).
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

enum class CallKind { TextOut, DrawText, MoveTo, LineTo, Polyline, Rectangle, PatBlt, IntersectClipRect, BitBlt, SetPixel };

struct RecordedCall {
    CallKind kind = CallKind::MoveTo;
    // Points as given: one for TextOut, MoveTo, LineTo (the end) and SetPixel; all of a polyline;
    // two corners for rectangles (DrawText's box, PatBlt, BitBlt's destination, clip rectangles).
    std::vector<Point> logical;
    std::vector<Point> device;  // the logical points through the mapping in force
    std::string text;
    PenDescription pen;
    Brush brush;
    Font font;
    Color textColor = 0;
    Color color = 0;  // SetPixel's colour
    BackgroundMode bkMode = BackgroundMode::Opaque;
    RasterOp rop = RasterOp::CopyPen;
    TextAlign textAlign;
    DrawTextFormat format;
    PatternOp pattern = PatternOp::Blackness;
    BlitOp blit = BlitOp::SrcCopy;
};

// Text as it reached the device: the top-left corner of the unrotated box is reference + offset.
struct DeviceTextCall {
    Point reference;
    Point offset;
    std::string text;
    int escapement = 0;
};

class RecordingDC : public DeviceContext {
public:
    // surface: the drawable size in device pixels.
    RecordingDC(const DeviceCaps& caps, Size surface);
    ~RecordingDC() override;

    // 96 pixels per inch on a page of widthInches x heightInches (sizes rounded to millimetres).
    static DeviceCaps ScreenCaps(double widthInches, double heightInches, int ppi = 96);

    void TextOut(int x, int y, const std::string& text) override;
    void DrawText(const std::string& text, const Rect& rect, DrawTextFormat format) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    // Kept as the LineTo calls it stands for.
    void PolylineTo(std::span<const Point16> points) override;
    void Polyline(std::span<const Point> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void PatBlt(int x, int y, int width, int height, PatternOp op) override;
    void IntersectClipRect(int left, int top, int right, int bottom) override;
    void BitBlt(int x, int y, int width, int height, DeviceContext& source, int sourceX, int sourceY,
                BlitOp op) override;
    void SetPixel(int x, int y, Color color) override;
    std::unique_ptr<DeviceContext> CreateCompatibleDC(int width, int height) override;

    const std::vector<RecordedCall>& Calls() const { return calls; }
    // Calls of one kind, in order.
    std::vector<RecordedCall> CallsOf(CallKind kind) const;
    // Device polylines drawn so far (after Flush, every collected run).
    const std::vector<std::vector<Point>>& DevicePolylines() const { return polylines; }
    const std::vector<DeviceTextCall>& DeviceTexts() const { return texts; }
    const std::vector<Rect>& DeviceRectangles() const { return rectangles; }
    void Clear();

protected:
    void DevicePolyline(std::span<const Point> points) override;
    void DeviceRectangle(const Rect& rect) override;
    void DeviceText(Point reference, Point offset, const std::string& text) override;
    Size DeviceTextExtent(const std::string& text) override;
    TextMetrics DeviceTextMetrics() override;
    void DevicePatBlt(const Rect& rect, PatternOp op) override;
    void DeviceBitBlt(const Rect& dest, DeviceContext& source, Point sourceOrigin, BlitOp op) override;
    Color DeviceGetPixel(Point device) override;
    void DeviceSetPixel(Point device, Color color) override;

private:
    RecordedCall& Record(CallKind kind, std::vector<Point> logical);
    int FontPixels() const;
    Color& PixelAt(Point device);

    std::vector<RecordedCall> calls;
    std::vector<std::vector<Point>> polylines;
    std::vector<DeviceTextCall> texts;
    std::vector<Rect> rectangles;
    std::vector<Color> pixels;  // row-major, made on first use
};
