/*
 * Draws the objects of a document onto an image, a PDF or an SVG picture in memory and hands back
 * the bytes, or writes them to a file. PageFileBytes picks the area and the format; each format
 * function opens its device through PaintOn, which calls Paint, and Paint places the area and runs
 * PrintPage. A stop answered by progress travels back up this chain as false and then as an empty
 * optional, while failures are thrown. PrintPage knows nothing of files, so it serves any
 * DeviceContext.
 */
#include "view/PageExport.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>

#include "document/AnzaDoc.h"
#include "base/Failure.h"
#include "model/PageMapping.h"
#include "model/PageView.h"
#include "platform/FileBytes.h"
#include "platform/qt/QtDeviceContext.h"

namespace {
// Device units per inch of the vector outputs: fine enough that integer device coordinates keep
// the page's 1/1000-inch geometry.
constexpr int VectorResolution = 1000;

// Whether the part area of the page was drawn whole (not stopped through progress), its top-left
// corner at the device's.
bool Paint(AnzaDoc& document, QPainter& painter, double pixelsPerInch, const PageArea& area, Progress& progress)
{
    QtDeviceContext dc(painter, QtDeviceContext::ThinPens::ScreenPixel);
    // The origin is where the page's bottom-left corner falls on the device, which moves the
    // area's top-left corner to (0, 0). With left 1 and Top() 6 at 100 pixels per inch it is
    // (-100, 600): page point (1, 6) lands at x = -100 + 100 and y = 600 - 600.
    const Point origin{int(std::lround(-area.left * pixelsPerInch)), int(std::lround(area.Top() * pixelsPerInch))};
    const bool whole = PrintPage(document, dc, pixelsPerInch, pixelsPerInch, origin, progress);
    // Must come while the painter is still active, since PaintOn ends it as soon as draw returns.
    dc.Flush();
    return whole;
}

// A painter on device that must start and end, or the picture is not complete; returns what draw
// returns (whether it drew the page whole).
template <class Draw>
bool PaintOn(QPaintDevice& device, const std::string& path, Draw draw)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Failure(FailureKind::Resource, "cannot draw the page for " + path);
    const bool whole = draw(painter);
    // Ended by hand because only end() reports a failure; the painter's destructor would end it
    // silently. The destructor still does so when draw throws.
    if (!painter.end())
        throw Failure(FailureKind::Resource, "cannot draw the page for " + path);
    return whole;
}

// The area of the page drawn at pixelsPerInch on an image of size pixels.
std::optional<std::string> PngBytes(AnzaDoc& document, const std::string& path, double pixelsPerInch, QSize size,
                                    const PageArea& area, Progress& progress)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        ThrowMemory("a page of " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                    " pixels for " + path);
    // Dots per metre, rounded to the nearest: 96 per inch is 96 / 0.0254 = 3779.5, stored as 3780.
    // Programs that honour the PNG's density then show the page at its real size.
    image.setDotsPerMeterX(int(pixelsPerInch / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(pixelsPerInch / 0.0254 + 0.5));
    // A new QImage has undefined pixels, so the background must be filled before anything is
    // drawn.
    image.fill(Qt::white);
    if (!PaintOn(image, path,
                 [&](QPainter& painter) { return Paint(document, painter, pixelsPerInch, area, progress); }))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        ThrowMemory("the PNG picture for " + path);
    return bytes.toStdString();
}

std::optional<std::string> PdfBytes(AnzaDoc& document, const std::string& path, const PageArea& page,
                                    Progress& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before bytes is read, so the PDF is complete by
        // then.
        QPdfWriter writer(&buffer);
        writer.setResolution(VectorResolution);
        writer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Inch));
        // Without zero margins the writer would shift the drawing away from the page's corner and
        // Paint's origin would be off.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!PaintOn(writer, path, [&](QPainter& painter) {
                return Paint(document, painter, VectorResolution, page, progress);
            }))
            return std::nullopt;
    }
    return bytes.toStdString();
}

std::optional<std::string> SvgBytes(AnzaDoc& document, const std::string& path, const PageArea& page,
                                    Progress& progress)
{
    // One unit is 1/1000 inch, and a fraction is cut off: 9 x 7 inches gives 9000 x 7000.
    const QSize size(int(page.width * VectorResolution), int(page.height * VectorResolution));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(VectorResolution);
    generator.setSize(size);
    // A view box of the same size as the picture keeps one drawing unit equal to one device unit.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromStdString(document.GetPathName()));
    if (!PaintOn(generator, path,
                 [&](QPainter& painter) { return Paint(document, painter, VectorResolution, page, progress); }))
        return std::nullopt;
    return bytes.toStdString();
}

// The resolution vector exports find their drawn area at: text is placed through font metrics at
// the resolution drawn on, so the finer the closer to the vector picture.
constexpr int VectorInkResolution = 300;
}

// Finds the ink by drawing the whole page as an image and looking at every pixel, so the cost
// grows with the square of dpi. The result is in page inches with y up, while the image rows run
// down.
PageArea DrawnArea(AnzaDoc& document, int dpi)
{
    const double inkResolution = dpi;
    const PageSizeInches page = DefaultPageSize();
    const PageArea whole{0, 0, page.width, page.height};
    QImage image(int(page.width * inkResolution), int(page.height * inkResolution), QImage::Format_RGB32);
    if (image.isNull())
        ThrowMemory("a page of " + std::to_string(image.width()) + " x " + std::to_string(image.height()) + " pixels");
    image.setDotsPerMeterX(int(inkResolution / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(inkResolution / 0.0254 + 0.5));
    image.fill(Qt::white);
    PaintOn(image, "the drawn area", [&](QPainter& painter) { return Paint(document, painter, inkResolution, whole, NoProgress()); });
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) != 0x00FFFFFFu)
                ink |= QRect(x, y, 1, 1);
    }
    if (ink.isEmpty())
        return whole;
    // QRect's right and bottom are the last pixels inside, hence the + 1. At 300 dpi ink in
    // columns 300 to 599 spans 1 to 2 inches, giving left 0.875 and right 2.125; a first ink row
    // of 300 on a 7-inch page gives top 7 - 1 + 0.125 = 6.125. The limits keep the margin from
    // leaving the page.
    constexpr double margin = 0.125;
    const double left = std::max(0.0, ink.left() / inkResolution - margin);
    const double right = std::min(page.width, (ink.right() + 1) / inkResolution + margin);
    const double top = std::min(page.height, page.height - ink.top() / inkResolution + margin);
    const double bottom = std::max(0.0, page.height - (ink.bottom() + 1) / inkResolution - margin);
    return {left, bottom, right - left, top - bottom};
}

// An empty result is not zero but the 9 x 7 inches of PageSizeInches' initial values; it also
// stands in for a printer that reports no usable area.
PageSizeInches DefaultPageSize()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {};
    QPrinter printer(info, QPrinter::HighResolution);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Inch);
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    return {area.width(), area.height()};
}

// Sets the mapping once, then prints the objects one by one, with progress able to stop the run
// between objects or inside one. A stopped run leaves what was already drawn on dc, so callers
// must drop the picture when this returns false.
bool PrintPage(AnzaDoc& document, DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY,
               Point pageOrigin, Progress& progress)
{
    // The objects measure at the printer's resolution while they print.
    const DeviceResolution printer{float(pixelsPerInchX), float(pixelsPerInchY)};
    SetPageMapping(dc, pixelsPerInchX, pixelsPerInchY, pageOrigin);
    const int64_t total = int64_t(document.objects.GetCount());
    int64_t done = 0;
    // A long object (a trace of many points) asks progress while it draws, so that a stop takes
    // effect inside it.
    dc.SetStopCheck([&] { return !progress.Advance(done, total); });
    // The check refers to local variables of this call while dc lives on, so it is removed on
    // every way out, exceptions included.
    struct StopCheckEnds {
        DeviceContext& dc;
        ~StopCheckEnds() { dc.SetStopCheck({}); }
    } ends{dc};
    for (const auto& object : document.objects) {
        if (!progress.Advance(done, total))
            return false;
        object->Print(dc);
        // An object cut short is not counted as done.
        if (dc.WasStopped())
            return false;
        ++done;
    }
    // An empty document succeeds without asking progress. Otherwise the full count is reported,
    // and a stop answered at that point still makes the result false.
    return total == 0 || progress.Advance(total, total);
}

bool IsPageFormat(const std::string& path)
{
    const std::string extension = LowercaseExtension(path);
    return extension == ".png" || extension == ".pdf" || extension == ".svg";
}

std::optional<std::string> PageFileBytes(AnzaDoc& document, const std::string& path, int dpi, Progress& progress,
                                         ExportArea area)
{
    const std::string extension = LowercaseExtension(path);
    // Checked before any drawing, so that a wrong extension costs no rendering. The fall-through
    // to SVG below relies on it.
    if (!IsPageFormat(path))
        ThrowNotSupported("cannot export " + path + ": the page is written as .png, .pdf or .svg");
    const PageSizeInches size = DefaultPageSize();
    // A PNG looks for its ink at its own dpi, so text falls in the same place in both drawings.
    const int inkDpi = extension == ".png" ? dpi : VectorInkResolution;
    const PageArea page = area == ExportArea::Drawn ? DrawnArea(document, inkDpi) : PageArea{0, 0, size.width, size.height};
    if (extension == ".png")
        return PngBytes(document, path, dpi, QSize(int(page.width * dpi), int(page.height * dpi)), page, progress);
    if (extension == ".pdf")
        return PdfBytes(document, path, page, progress);
    return SvgBytes(document, path, page, progress);
}

std::string PageThumbnailPng(AnzaDoc& document, const std::string& path, int size)
{
    const PageSizeInches page = DefaultPageSize();
    const double longer = std::max(page.width, page.height);
    // On a 9 x 7 page a size of 256 gives 256 / 9 = 28.4 pixels per inch and an image of 256 x
    // 199. The longer side takes size directly, since the rounded-down product could come out one
    // pixel short.
    const double pixelsPerInch = size / longer;
    // The longer side exactly size pixels, the shorter one rounded down (never 0).
    const auto side = [&](double inches) { return inches == longer ? size : std::max(1, int(inches * pixelsPerInch)); };
    // An empty optional comes only from a stopped drawing; value() would throw on one.
    return PngBytes(document, path, pixelsPerInch, QSize(side(page.width), side(page.height)),
                    {0, 0, page.width, page.height}, NoProgress())
        .value();
}

bool ExportPage(AnzaDoc& document, const std::string& path, int dpi, Progress& progress, ExportArea area)
{
    // The bytes are complete before path is touched, so neither a stop nor a drawing failure
    // changes an existing file.
    std::optional<std::string> bytes = PageFileBytes(document, path, dpi, progress, area);
    if (!bytes)
        return false;
    StagedFile(path, std::move(*bytes)).Commit();
    return true;
}
