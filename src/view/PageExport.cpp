#include "view/PageExport.h"

#include <QBuffer>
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

void Paint(AnzaDoc& document, QPainter& painter, double pixelsPerInch, int deviceHeight)
{
    QtDeviceContext dc(painter);
    PrintPage(document, dc, pixelsPerInch, pixelsPerInch, deviceHeight);
    dc.Flush();
}

// A painter on device that must start and end, or the picture is not complete.
template <class Draw>
void PaintOn(QPaintDevice& device, const std::string& path, Draw draw)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Failure(FailureKind::Resource, "cannot draw the page for " + path);
    draw(painter);
    if (!painter.end())
        throw Failure(FailureKind::Resource, "cannot draw the page for " + path);
}

std::string PngBytes(AnzaDoc& document, const std::string& path, int dpi, const PageSizeInches& page)
{
    QImage image(int(page.width * dpi), int(page.height * dpi), QImage::Format_RGB32);
    if (image.isNull())
        ThrowMemory("a page of " + std::to_string(dpi) + " dots per inch for " + path);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    PaintOn(image, path, [&](QPainter& painter) { Paint(document, painter, dpi, image.height()); });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        ThrowMemory("the PNG picture for " + path);
    return bytes.toStdString();
}

std::string PdfBytes(AnzaDoc& document, const std::string& path, const PageSizeInches& page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(VectorResolution);
        writer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PaintOn(writer, path, [&](QPainter& painter) {
            Paint(document, painter, VectorResolution, int(page.height * VectorResolution));
        });
    }
    return bytes.toStdString();
}

std::string SvgBytes(AnzaDoc& document, const std::string& path, const PageSizeInches& page)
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
    PaintOn(generator, path, [&](QPainter& painter) { Paint(document, painter, VectorResolution, size.height()); });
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

void PrintPage(AnzaDoc& document, DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY,
               int deviceHeight)
{
    // The objects measure at the printer's resolution while they print.
    struct PrinterResolution {
        float screenX = currentPpiX;
        float screenY = currentPpiY;
        ~PrinterResolution()
        {
            currentPpiX = screenX;
            currentPpiY = screenY;
        }
    } restore;
    currentPpiX = float(pixelsPerInchX);
    currentPpiY = float(pixelsPerInchY);
    SetPageMapping(dc, pixelsPerInchX, pixelsPerInchY, {0, deviceHeight});
    for (const auto& object : document.objects)
        object->Print(dc);
}

bool IsPageFormat(const std::string& path)
{
    const std::string extension = LowercaseExtension(path);
    return extension == ".png" || extension == ".pdf" || extension == ".svg";
}

std::string PageFileBytes(AnzaDoc& document, const std::string& path, int dpi)
{
    const PageSizeInches page = DefaultPageSize();
    const std::string extension = LowercaseExtension(path);
    if (extension == ".png")
        return PngBytes(document, path, dpi, page);
    if (extension == ".pdf")
        return PdfBytes(document, path, page);
    if (extension == ".svg")
        return SvgBytes(document, path, page);
    ThrowNotSupported("cannot export " + path + ": the page is written as .png, .pdf or .svg");
}

void ExportPage(AnzaDoc& document, const std::string& path, int dpi)
{
    StagedFile(path, PageFileBytes(document, path, dpi)).Commit();
}
