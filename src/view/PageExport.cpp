#include "view/PageExport.h"

#include <QFile>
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

// Raises a file failure unless path can be created or replaced.
void CheckWritable(const std::string& path)
{
    QFile probe(QString::fromStdString(path));
    const bool existed = probe.exists();
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        ThrowFile(FileCause::Generic, "cannot write " + path + ": " + probe.errorString().toStdString());
    probe.close();
    if (!existed)
        probe.remove();
}

void ExportPng(AnzaDoc& document, const std::string& path, int dpi, const PageSizeInches& page)
{
    QImage image(int(page.width * dpi), int(page.height * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Paint(document, painter, dpi, image.height());
    }
    if (!image.save(QString::fromStdString(path), "PNG"))
        ThrowFile(FileCause::Generic, "cannot write " + path);
}

void ExportPdf(AnzaDoc& document, const std::string& path, const PageSizeInches& page)
{
    CheckWritable(path);
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(VectorResolution);
    writer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        ThrowFile(FileCause::Generic, "cannot write " + path);
    Paint(document, painter, VectorResolution, int(page.height * VectorResolution));
    if (!painter.end())
        ThrowFile(FileCause::Generic, "cannot write " + path);
}

void ExportSvg(AnzaDoc& document, const std::string& path, const PageSizeInches& page)
{
    CheckWritable(path);
    const QSize size(int(page.width * VectorResolution), int(page.height * VectorResolution));
    QSvgGenerator generator;
    generator.setFileName(QString::fromStdString(path));
    generator.setResolution(VectorResolution);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromStdString(document.GetPathName()));
    QPainter painter;
    if (!painter.begin(&generator))
        ThrowFile(FileCause::Generic, "cannot write " + path);
    Paint(document, painter, VectorResolution, size.height());
    if (!painter.end())
        ThrowFile(FileCause::Generic, "cannot write " + path);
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
    const oledoc::LayoutPass pass(document);
    for (const auto& object : document.objects)
        object->Print(dc);
}

void ExportPage(AnzaDoc& document, const std::string& path, int dpi)
{
    const PageSizeInches page = DefaultPageSize();
    const std::string extension = LowercaseExtension(path);
    if (extension == ".png")
        ExportPng(document, path, dpi, page);
    else if (extension == ".pdf")
        ExportPdf(document, path, page);
    else if (extension == ".svg")
        ExportSvg(document, path, page);
    else
        ThrowNotSupported("export to " + path);
}
