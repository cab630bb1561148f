#include "platform/qt/QtDeviceContext.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QLineF>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>

#include "base/Failure.h"
#include "platform/DashWalk.h"
#include "platform/qt/QtFonts.h"

namespace {

constexpr Color White = 0x00FFFFFFu;

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
Color Inverted(Color c) { return ~c & White; }

// Dash patterns of one-pixel pens on vector devices, in pen widths.
QList<qreal> DashPatternOf(PenStyle style)
{
    QList<qreal> pattern;
    for (const int length : DashPattern(style))
        pattern.push_back(length);
    return pattern;
}

Qt::PenStyle WideStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Solid:
    case PenStyle::Null: break;
    }
    return Qt::SolidLine;
}

// How a raster operation is drawn: every operation becomes a copy or an XOR of a colour.
// A styled pen on an opaque background first draws the whole line in `under`, then the dashes.
struct Paint {
    bool draws = false;
    bool xorMode = false;
    Color color = 0;             // the dashes, or the whole line of a solid pen
    std::optional<Color> under;  // drawn under the whole line for the gaps of a pattern
};

// P pen colour, B the gaps' background colour (none when transparent), D picture.
// ~(P ^ D) = D ^ ~P and ~D = D ^ white; over an XOR-drawn B the dashes XOR P ^ B to end as D ^ P.
Paint PaintFor(RasterOp op, Color pen, std::optional<Color> gaps, bool raster)
{
    const auto inverted = [](std::optional<Color> c) { return c ? std::optional(Inverted(*c)) : std::nullopt; };
    switch (op) {
    case RasterOp::CopyPen: return {true, false, pen, gaps};
    case RasterOp::NotCopyPen: return {true, false, Inverted(pen), inverted(gaps)};
    case RasterOp::XorPen: return {raster, true, gaps ? pen ^ *gaps : pen, gaps};
    case RasterOp::NotXorPen: return {raster, true, gaps ? pen ^ *gaps : Inverted(pen), inverted(gaps)};
    case RasterOp::Not: return {raster, true, gaps ? 0 : White, gaps ? std::optional(White) : std::nullopt};
    case RasterOp::Nop: break;
    }
    return {};
}

QPainter::CompositionMode ModeFor(bool xorMode)
{
    return xorMode ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver;
}

bool IsPrinter(const QPaintDevice& device) { return device.devType() == QInternal::Printer; }

// The device's size in device-independent pixels.
Size IndependentSize(const QPaintDevice& device)
{
    const double ratio = device.devicePixelRatio();
    return {int(std::lround(device.width() / ratio)), int(std::lround(device.height() / ratio))};
}

}

struct QtDeviceContext::Ownership {
    Ownership(Size size, const DeviceCaps& caps, double pixelRatio)
        : image(std::max(1, int(std::lround(size.width * pixelRatio))),
                std::max(1, int(std::lround(size.height * pixelRatio))), QImage::Format_RGB32)
    {
        if (image.isNull())
            throw Failure(FailureKind::Resource,
                          "bitmap " + std::to_string(size.width) + " x " + std::to_string(size.height));
        image.fill(Qt::white);
        image.setDevicePixelRatio(pixelRatio);
        image.setDotsPerMeterX(int(std::lround(caps.logPixelsX / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(caps.logPixelsY / 0.0254)));
        painter.begin(&image);
    }
    QImage image;
    QPainter painter;
};

DeviceCaps QtDeviceContext::CapsOf(const QPaintDevice& device)
{
    DeviceCaps caps;
    const Size size = IndependentSize(device);
    caps.horzRes = size.width;
    caps.vertRes = size.height;
    caps.logPixelsX = IsPrinter(device) ? device.physicalDpiX() : device.logicalDpiX();
    caps.logPixelsY = IsPrinter(device) ? device.physicalDpiY() : device.logicalDpiY();
    if (dynamic_cast<const QPagedPaintDevice*>(&device)) {
        caps.horzSize = device.widthMM();
        caps.vertSize = device.heightMM();
    } else {
        caps.horzSize = int(std::lround(caps.horzRes * 25.4 / std::max(1, caps.logPixelsX)));
        caps.vertSize = int(std::lround(caps.vertRes * 25.4 / std::max(1, caps.logPixelsY)));
    }
    return caps;
}

QtDeviceContext::QtDeviceContext(QPainter& painter, ThinPens thinPens)
    : DeviceContext(CapsOf(*painter.device()), IndependentSize(*painter.device())),
      painter(painter), pixelRatio(painter.device()->devicePixelRatio())
{
    QPaintDevice* device = painter.device();
    if (device->devType() == QInternal::Image)
        image = static_cast<QImage*>(device);
    // Vector engines may claim raster operations among their features; only the raster engine
    // has a picture to combine with.
    raster = painter.paintEngine()->type() == QPaintEngine::Raster;
    widenThinPens = !raster || (thinPens == ThinPens::ScreenPixel && Caps().logPixelsX > 96);
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, !raster);
    painter.setBackgroundMode(Qt::TransparentMode);
}

QtDeviceContext::QtDeviceContext(Size size, const DeviceCaps& caps, double pixelRatio)
    : QtDeviceContext(std::make_unique<Ownership>(size, caps, pixelRatio), caps, pixelRatio)
{
}

QtDeviceContext::QtDeviceContext(std::unique_ptr<Ownership> bitmap, const DeviceCaps& caps, double pixelRatio)
    : DeviceContext(caps, IndependentSize(bitmap->image)), owned(std::move(bitmap)), painter(owned->painter),
      image(&owned->image), raster(true), pixelRatio(pixelRatio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
}

QtDeviceContext::~QtDeviceContext()
{
    Flush();
    painter.restore();
}

std::unique_ptr<DeviceContext> QtDeviceContext::CreateCompatibleDC(int width, int height)
{
    return std::make_unique<QtDeviceContext>(Size{width, height}, Caps(), pixelRatio);
}

void QtDeviceContext::ApplyClip()
{
    const std::optional<Rect>& clip = DeviceClip();
    if (!clip) {
        painter.setClipping(false);
        return;
    }
    painter.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
}

void QtDeviceContext::ApplyClipWithout(Point excluded)
{
    const std::optional<Rect>& clip = DeviceClip();
    const Size surface = SurfaceSize();
    QRegion region = clip ? QRegion(clip->left, clip->top, clip->Width(), clip->Height())
                          : QRegion(0, 0, surface.width, surface.height);
    painter.setClipRegion(region.subtracted(QRegion(excluded.x, excluded.y, 1, 1)));
}

void QtDeviceContext::DevicePolyline(std::span<const Point> points)
{
    const PenDescription& pen = GetPen();
    const auto style = PenStyle(pen.Style());
    const bool styled = style != PenStyle::Solid;
    const bool gaps = styled && GetBkMode() == BackgroundMode::Opaque;
    const Paint paint = PaintFor(GetROP2(), pen.GetColor(), gaps ? std::optional(GetBkColor()) : std::nullopt, raster);
    if (!paint.draws)
        return;
    buffer.resize(points.size());
    std::transform(points.begin(), points.end(), buffer.begin(), [](Point p) { return QPoint(p.x, p.y); });

    const int width = DevicePenWidth();
    // A thin pen is one device pixel wide, or where thin pens are widened any pen narrower than
    // 1/96 inch, so that no pen is drawn narrower than a thinner one. On raster devices that do
    // not widen them thin pens are cosmetic, their patterns counting in pixels. Qt's flat caps
    // leave out the end with the larger coordinate, not the last point: an open line is drawn
    // with both ends and its last pixel clipped away; a closed one draws each pixel once as it
    // is. Widened (vector devices and exported images) they are one screen pixel (1/96 inch)
    // wide, a width every viewer draws alike (cosmetic strokes are hairlines some SVG viewers
    // drop, and one pixel of a 300 dpi image is too faint to see), with the pattern in
    // multiples of that width. On an image with a pixel ratio other than 1 a one-pixel pen is
    // one device-independent pixel wide, its centre line through the middle of the pixels it
    // covers, its ends drawn half a pixel longer with flat caps, so a line covers its end pixels
    // whole and a dash pattern starts at the first pixel's edge as the one-pixel pen's does; a
    // stroke's outline is filled once where it overlaps itself.
    const double screenPixel = std::max(1.0, Caps().logPixelsX / 96.0);
    const bool thin = width == 1 || (widenThinPens && width < screenPixel);
    const bool cosmetic = thin && !widenThinPens;
    const bool closed = points.front() == points.back();
    const bool scaled = raster && cosmetic && pixelRatio != 1.0;
    const auto makePen = [&](Color color, bool dashed) {
        QPen q(ToQColor(color));
        if (thin) {
            if (scaled)
                q.setWidthF(1.0);
            else if (cosmetic)
                q.setWidth(0);
            else
                q.setWidthF(screenPixel);
            q.setCapStyle(cosmetic && !closed && !scaled ? Qt::SquareCap : Qt::FlatCap);
            q.setJoinStyle(Qt::MiterJoin);
            if (dashed)
                q.setDashPattern(DashPatternOf(style));
        } else {
            q.setWidth(width);
            q.setCapStyle(Qt::RoundCap);
            q.setJoinStyle(Qt::RoundJoin);
            q.setStyle(dashed ? WideStyle(style) : Qt::SolidLine);
        }
        return q;
    };
    if (raster && cosmetic && !closed)
        ApplyClipWithout(points.back());
    else
        ApplyClip();
    painter.setCompositionMode(ModeFor(paint.xorMode));
    painter.setBrush(Qt::NoBrush);
    if (scaled)
        CentrePixelPath(points);
    const auto stroke = [&](const QPen& pen) {
        painter.setPen(pen);
        if (!scaled)
            painter.drawPolyline(buffer.data(), int(buffer.size()));
        else if (paint.xorMode)
            painter.drawPolyline(centred.data(), int(centred.size()));
        else
            StrokeInPieces(centred, pen);
    };
    if (paint.under)
        stroke(makePen(*paint.under, false));
    if (paint.color != 0 || !paint.xorMode)
        stroke(makePen(paint.color, styled));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The pieces are drawn as solid lines are (see DevicePolyline), with both ends.
void QtDeviceContext::DevicePieces(const DashPieces& pieces, Point end)
{
    const Paint paint = PaintFor(GetROP2(), GetPen().GetColor(), std::nullopt, raster);
    if (!paint.draws)
        return;
    const bool scaled = pixelRatio != 1.0;
    QPen pen(ToQColor(paint.color));
    if (scaled)
        pen.setWidthF(1.0);
    else
        pen.setWidth(0);
    pen.setCapStyle(scaled ? Qt::FlatCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    ApplyClipWithout(end);
    painter.setCompositionMode(ModeFor(paint.xorMode));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    size_t start = 0;
    for (const uint32_t end : pieces.ends) {
        const auto piece = std::span<const Point>(pieces.points).subspan(start, end - start);
        start = end;
        if (piece.size() == 1 || (piece.size() == 2 && piece.front() == piece.back())) {
            painter.fillRect(QRect(piece.front().x, piece.front().y, 1, 1), ToQColor(paint.color));
        } else if (!scaled) {
            buffer.resize(piece.size());
            std::transform(piece.begin(), piece.end(), buffer.begin(), [](Point p) { return QPoint(p.x, p.y); });
            painter.drawPolyline(buffer.data(), int(buffer.size()));
        } else {
            CentrePixelPath(piece);
            StrokeInPieces(centred, pen);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Qt fills a stroke's outline in one pass whose cost grows with the edges crossing each scanline:
// a trace reduced to a few points per column still crosses most scanlines once per column, and
// one outline of it takes a hundred milliseconds (a dashed trace of 1e7 points, minutes). Pieces
// of PieceSegments segments, each beginning at the last segment of the one before, cover the same
// union of segment bodies and joins, so an opaque line gets the same pixels; a dashed piece starts
// its pattern where the whole line's has come to (offsets in pen widths, the pen 1 wide). XOR
// drawing would invert the shared segments twice.
void QtDeviceContext::StrokeInPieces(std::span<const QPointF> path, QPen pen)
{
    constexpr size_t PieceSegments = 64;
    const QList<qreal> pattern = pen.dashPattern();  // empty for a solid pen
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    double along = 0.0;  // of the path up to the piece's first point
    for (size_t start = 0; start + 1 < path.size(); start += PieceSegments - 1) {
        const size_t count = std::min(PieceSegments + 1, path.size() - start);
        if (period > 0) {
            pen.setDashOffset(std::fmod(along, period));
            painter.setPen(pen);
            for (size_t i = start + 1; i < start + count && i < start + PieceSegments; ++i)
                along += QLineF(path[i - 1], path[i]).length();
        }
        painter.drawPolyline(path.data() + start, int(count));
    }
}

void QtDeviceContext::CentrePixelPath(std::span<const Point> points)
{
    centred.resize(points.size());
    std::transform(points.begin(), points.end(), centred.begin(),
                   [](Point p) { return QPointF(p.x + 0.5, p.y + 0.5); });
    // Half a pixel along the direction of the first and the last segment of non-zero length (a
    // line of one point runs along x).
    const auto halfStep = [](QPointF from, QPointF to) {
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        return length > 0 ? d * (0.5 / length) : QPointF(0.5, 0);
    };
    const auto firstDifferent = std::find_if(centred.begin() + 1, centred.end(),
                                             [&](QPointF p) { return p != centred.front(); });
    const auto lastDifferent = std::find_if(centred.rbegin() + 1, centred.rend(),
                                            [&](QPointF p) { return p != centred.back(); });
    const QPointF startStep = firstDifferent == centred.end() ? QPointF(0.5, 0) : halfStep(centred.front(), *firstDifferent);
    const QPointF endStep = lastDifferent == centred.rend() ? QPointF(0.5, 0) : halfStep(*lastDifferent, centred.back());
    centred.front() -= startStep;
    centred.back() += endStep;
}

void QtDeviceContext::DeviceRectangle(const Rect& rect)
{
    const bool hasPen = PenStyle(GetPen().Style()) != PenStyle::Null;
    const Brush& brush = GetBrush();
    if (brush.style == BrushStyle::Solid) {
        const Paint fill = PaintFor(GetROP2(), brush.color, std::nullopt, raster);
        // The fill stays inside a one-pixel outline, so XOR does not touch the edge twice.
        const int inset = hasPen ? std::max(1, (DevicePenWidth() + 1) / 2) : 0;
        const QRect inner(rect.left + inset, rect.top + inset, rect.Width() - 2 * inset, rect.Height() - 2 * inset);
        if (fill.draws && !inner.isEmpty()) {
            ApplyClip();
            painter.setCompositionMode(ModeFor(fill.xorMode));
            painter.fillRect(inner, ToQColor(fill.color));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (!hasPen || GetROP2() == RasterOp::Nop)
        return;
    // A rectangle one pixel thin is a single line; otherwise a closed outline on the edge pixels.
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    if (rect.Width() == 1 || rect.Height() == 1) {
        const Point end = rect.Height() == 1 ? Point{rect.right, rect.top} : Point{rect.left, rect.bottom};
        const std::vector<Point> line{{rect.left, rect.top}, end};
        DevicePolyline(line);
        return;
    }
    const std::vector<Point> outline{{rect.left, rect.top}, {right, rect.top}, {right, bottom}, {rect.left, bottom},
                                     {rect.left, rect.top}};
    DevicePolyline(outline);
}

const ResolvedFont& QtDeviceContext::CurrentFont()
{
    return fonts.Resolve(GetFont(), DeviceFontHeight(), *painter.device());
}

void QtDeviceContext::DeviceText(Point reference, Point offset, const std::string& text)
{
    const ResolvedFont& font = CurrentFont();
    const QString qtext = FontText(text, font);
    painter.save();
    ApplyClip();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(reference.x, reference.y);
    if (const double angle = DeviceTextAngle(); angle != 0)
        painter.rotate(-angle);
    if (GetBkMode() == BackgroundMode::Opaque)
        painter.fillRect(QRect(offset.x, offset.y, font.metrics.horizontalAdvance(qtext), font.pixels.height),
                         ToQColor(GetBkColor()));
    painter.setFont(font.font);
    painter.setPen(ToQColor(GetTextColor()));
    painter.drawText(QPoint(offset.x, offset.y + font.pixels.ascent), qtext);
    painter.restore();
}

Size QtDeviceContext::DeviceTextExtent(const std::string& text)
{
    const ResolvedFont& font = CurrentFont();
    return {font.metrics.horizontalAdvance(FontText(text, font)), font.pixels.height};
}

TextMetrics QtDeviceContext::DeviceTextMetrics() { return CurrentFont().pixels; }

void QtDeviceContext::DevicePatBlt(const Rect& rect, PatternOp op)
{
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    ApplyClip();
    switch (op) {
    case PatternOp::Blackness: painter.fillRect(area, Qt::black); break;
    case PatternOp::Whiteness: painter.fillRect(area, Qt::white); break;
    case PatternOp::DstInvert:
        if (!raster)
            return;
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(area, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
}

void QtDeviceContext::DeviceBitBlt(const Rect& dest, DeviceContext& source, Point sourceOrigin, BlitOp op)
{
    const auto* from = dynamic_cast<QtDeviceContext*>(&source);
    if (!from || !from->image)
        ThrowNotSupported("BitBlt from a surface without a bitmap");
    // The source rectangle in the source image's own pixels.
    const double r = from->pixelRatio;
    const QRect part(int(std::lround(sourceOrigin.x * r)), int(std::lround(sourceOrigin.y * r)),
                     int(std::lround(dest.Width() * r)), int(std::lround(dest.Height() * r)));
    const QPoint at(dest.left, dest.top);
    ApplyClip();
    if (op == BlitOp::SrcCopy) {
        painter.setCompositionMode(raster ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
        painter.drawImage(at, *from->image, part);
    } else if (raster) {
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(at, *from->image, part);
    } else {
        // Without raster operations, AND on white paper is drawing with white transparent.
        QImage masked = from->image->copy(part).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < masked.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x)
                if ((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                    row[x] = 0;
        }
        painter.drawImage(at, masked);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

Color QtDeviceContext::DeviceGetPixel(Point device)
{
    if (!image)
        return InvalidColor;
    // The image pixel under the middle of the device pixel.
    const QRgb p = image->pixel(std::min(image->width() - 1, int((device.x + 0.5) * pixelRatio)),
                                std::min(image->height() - 1, int((device.y + 0.5) * pixelRatio)));
    return MakeColor(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

void QtDeviceContext::DeviceSetPixel(Point device, Color color)
{
    if (image && pixelRatio == 1.0) {
        image->setPixel(device.x, device.y, qRgb(RedOf(color), GreenOf(color), BlueOf(color)));
        return;
    }
    ApplyClip();
    painter.fillRect(QRect(device.x, device.y, 1, 1), ToQColor(color));
}
