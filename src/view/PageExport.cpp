#include "view/PageExport.h"

#include <QBuffer>
#include <algorithm>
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

// Whether the page was drawn whole (not stopped through progress).
bool Paint(AnzaDoc& document, QPainter& painter, double pixelsPerInch, int deviceHeight, Progress& progress)
{
    QtDeviceContext dc(painter, QtDeviceContext::ThinPens::ScreenPixel);
    const bool whole = PrintPage(document, dc, pixelsPerInch, pixelsPerInch, deviceHeight, progress);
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
    if (!painter.end())
        throw Failure(FailureKind::Resource, "cannot draw the page for " + path);
    return whole;
}

// The page drawn at pixelsPerInch on an image of size pixels.
std::optional<std::string> PngBytes(AnzaDoc& document, const std::string& path, double pixelsPerInch, QSize size,
                                    Progress& progress)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        ThrowMemory("a page of " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                    " pixels for " + path);
    image.setDotsPerMeterX(int(pixelsPerInch / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(pixelsPerInch / 0.0254 + 0.5));
    image.fill(Qt::white);
    if (!PaintOn(image, path,
                 [&](QPainter& painter) { return Paint(document, painter, pixelsPerInch, image.height(), progress); }))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        ThrowMemory("the PNG picture for " + path);
    return bytes.toStdString();
}

std::optional<std::string> PdfBytes(AnzaDoc& document, const std::string& path, const PageSizeInches& page,
                                    Progress& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(VectorResolution);
        writer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!PaintOn(writer, path, [&](QPainter& painter) {
                return Paint(document, painter, VectorResolution, int(page.height * VectorResolution), progress);
            }))
            return std::nullopt;
    }
    return bytes.toStdString();
}

std::optional<std::string> SvgBytes(AnzaDoc& document, const std::string& path, const PageSizeInches& page,
                                    Progress& progress)
{
    const QSize size(int(page.width * VectorResolution), int(page.height * VectorResolution));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(VectorResolution);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromStdString(document.GetPathName()));
    if (!PaintOn(generator, path,
                 [&](QPainter& painter) { return Paint(document, painter, VectorResolution, size.height(), progress); }))
        return std::nullopt;
    return bytes.toStdString();
}
}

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

bool PrintPage(AnzaDoc& document, DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY,
               int deviceHeight, Progress& progress)
{
    // The objects measure at the printer's resolution while they print.
    const DeviceResolution printer{float(pixelsPerInchX), float(pixelsPerInchY)};
    SetPageMapping(dc, pixelsPerInchX, pixelsPerInchY, {0, deviceHeight});
    const int64_t total = int64_t(document.objects.GetCount());
    int64_t done = 0;
    for (const auto& object : document.objects) {
        if (!progress.Advance(done, total))
            return false;
        object->Print(dc);
        ++done;
    }
    return total == 0 || progress.Advance(total, total);
}

bool IsPageFormat(const std::string& path)
{
    const std::string extension = LowercaseExtension(path);
    return extension == ".png" || extension == ".pdf" || extension == ".svg";
}

std::optional<std::string> PageFileBytes(AnzaDoc& document, const std::string& path, int dpi, Progress& progress)
{
    const PageSizeInches page = DefaultPageSize();
    const std::string extension = LowercaseExtension(path);
    if (extension == ".png")
        return PngBytes(document, path, dpi, QSize(int(page.width * dpi), int(page.height * dpi)), progress);
    if (extension == ".pdf")
        return PdfBytes(document, path, page, progress);
    if (extension == ".svg")
        return SvgBytes(document, path, page, progress);
    ThrowNotSupported("cannot export " + path + ": the page is written as .png, .pdf or .svg");
}

std::string PageThumbnailPng(AnzaDoc& document, const std::string& path, int size)
{
    const PageSizeInches page = DefaultPageSize();
    const double longer = std::max(page.width, page.height);
    const double pixelsPerInch = size / longer;
    // The longer side exactly size pixels, the shorter one rounded down (never 0).
    const auto side = [&](double inches) { return inches == longer ? size : std::max(1, int(inches * pixelsPerInch)); };
    return PngBytes(document, path, pixelsPerInch, QSize(side(page.width), side(page.height)), NoProgress()).value();
}

bool ExportPage(AnzaDoc& document, const std::string& path, int dpi, Progress& progress)
{
    std::optional<std::string> bytes = PageFileBytes(document, path, dpi, progress);
    if (!bytes)
        return false;
    StagedFile(path, std::move(*bytes)).Commit();
    return true;
}
