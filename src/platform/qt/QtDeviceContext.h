#pragma once
// The drawing surface over a QPainter: a widget, a QImage (also the bitmap of a compatible
// context), QPrinter, QPdfWriter or QSvgGenerator.
//
// Raster targets (Qt's raster engine: images, widget backing stores, pixmaps)
// draw lines without antialiasing, one-pixel pens as exact pixel runs that leave out the last
// point, so XOR drawing twice restores the picture. Vector targets have no raster operations:
// NotCopyPen draws the inverted colour as a copy; XorPen, NotXorPen and Not draw nothing there,
// since what they draw is meant to be drawn again to be erased. Text ignores the raster operation.
//
// Device caps: resolution from the painter's device (physical dots per inch for printers, logical
// otherwise); sizes in millimetres as the paged devices report them, and for other devices as the
// pixel size at that resolution.
//
// Pixel ratio: an image with a device-pixel ratio r (a screen's back buffer at 200 %: r = 2) is
// drawn in its device-independent pixels, the ones callers see (caps, clip, GetPixel, SetPixel);
// Qt renders text and lines at the image's full resolution. A one-pixel pen then covers the
// image pixels of the device-independent pixels it covers at ratio 1, r image pixels wide, so
// clips, pixel reads and XOR drawn twice stay exact.
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <span>
#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/qt/QtFonts.h"

class QPainter;
class QPaintDevice;

class QtDeviceContext : public DeviceContext {
public:
    // How a pen thinner than one screen pixel (1/96 inch) is drawn on an image finer than the
    // screen: one image pixel (the screen's own buffers, where XOR drawn twice must restore the
    // picture), or 1/96 inch wide as on the screen at 100 % (an exported picture). Vector devices
    // always draw it 1/96 inch wide.
    enum class ThinPens { DevicePixel, ScreenPixel };

    // Draws through painter, active on its device, in device pixels. The painter's state is saved
    // here and restored when this context ends.
    explicit QtDeviceContext(QPainter& painter, ThinPens thinPens = ThinPens::DevicePixel);
    // A white bitmap of size device pixels with the given caps (those of the context it is
    // compatible with), pixelRatio image pixels per device pixel.
    QtDeviceContext(Size size, const DeviceCaps& caps, double pixelRatio = 1.0);
    ~QtDeviceContext() override;

    // Caps in the device's device-independent pixels.
    static DeviceCaps CapsOf(const QPaintDevice& device);

    std::unique_ptr<DeviceContext> CreateCompatibleDC(int width, int height) override;

    // The picture drawn on when the target is an image; null otherwise. Copy it only when done
    // drawing (a shared image would be detached from the painter).
    const QImage* Image() const { return image; }
    QPainter& Painter() { return painter; }
    // Image pixels per device pixel: the image's device-pixel ratio, 1 for other targets.
    double PixelRatio() const override { return pixelRatio; }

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
    // Raster targets walk the patterns of one-pixel pens (their dashes count in pixels).
    bool SurfaceWalksPatterns() const override { return raster; }
    void DevicePieces(const DashPieces& pieces, Point end) override;

private:
    struct Ownership;
    QtDeviceContext(std::unique_ptr<Ownership> owned, const DeviceCaps& caps, double pixelRatio);

    const ResolvedFont& CurrentFont();
    void ApplyClip();
    // The clip less one device pixel.
    void ApplyClipWithout(Point excluded);

    std::unique_ptr<Ownership> owned;  // the bitmap and its painter of a compatible context
    QPainter& painter;
    QImage* image = nullptr;
    bool raster = false;
    // Pens thinner than 1/96 inch drawn 1/96 inch wide (vector devices, and exported images finer
    // than the screen).
    bool widenThinPens = false;
    double pixelRatio = 1.0;
    // The polyline as a path through the middle of its pixels, its ends half a pixel further
    // out (in centred), for one-pixel pens at a pixel ratio other than 1.
    void CentrePixelPath(std::span<const Point> points);
    // Strokes an opaque path with pen in pieces of a few segments.
    void StrokeInPieces(std::span<const QPointF> path, QPen pen);

    FontCache fonts;
    std::vector<QPoint> buffer;     // device points of the polyline being drawn
    std::vector<QPointF> centred;  // the path of CentrePixelPath
};
