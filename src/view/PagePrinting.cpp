/*
 * Runs a paint function over a printer's pages and uses it to print a document as one page, or
 * draws that page on a preview. PrintPages chooses between the printer itself and a PDF in memory,
 * depending on whether the printer has an output file name. PaintPrintedPage is the shared last
 * step, handing the device's own resolution to PrintPage.
 */
#include "view/PagePrinting.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>

#include "base/Failure.h"
#include "model/PageMapping.h"
#include "platform/FileBytes.h"
#include "platform/qt/QtDeviceContext.h"
#include "view/PageExport.h"

bool PrintPages(QPrinter& printer, const std::function<bool(QPainter&, QPagedPaintDevice&)>& paint)
{
    const std::string file = printer.outputFileName().toStdString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Declared after the buffer it writes to and before the painter that draws on it: destruction
    // runs backwards, so each goes before what it uses.
    std::unique_ptr<QPdfWriter> writer;
    QPagedPaintDevice* device = &printer;
    if (!file.empty()) {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setPageLayout(printer.pageLayout());
        writer->setResolution(printer.resolution());
        writer->setTitle(printer.docName());
        writer->setCreator(printer.creator());
        device = writer.get();
    }
    QPainter painter;
    if (!painter.begin(device))
        ThrowFile(FileCause::Generic, "cannot print to " + (file.empty() ? printer.printerName().toStdString() : file));
    if (!paint(painter, *device)) {
        // The abort comes before end(), which would otherwise finish the job. For a file, the PDF
        // in memory is just discarded.
        if (!writer)
            printer.abort();
        painter.end();
        return false;
    }
    // Ending the painter completes the PDF, so it must precede the reading of bytes.
    if (!painter.end())
        ThrowFile(FileCause::Generic, "printing failed");
    if (writer)
        StagedFile(file, bytes.toStdString()).Commit();
    return true;
}

namespace {
// The page on painter's device at its resolution; false when progress answered stop.
bool PaintPrintedPage(AnzaDoc& document, QPainter& painter, Progress& progress)
{
    QtDeviceContext dc(painter);
    // Device y runs down, so the page's bottom-left corner is at the full height: 4200 rows at 600
    // per inch put it at (0, 4200), 7 inches below the top.
    return PrintPage(document, dc, DevicePixelsPerInchX(dc), DevicePixelsPerInchY(dc),
                     Point{0, dc.GetDeviceCaps(DeviceCap::VertRes)}, progress);
}
}

bool PrintDocument(AnzaDoc& document, QPrinter& printer, Progress& progress)
{
    printer.setFromTo(1, 1);
    return PrintPages(printer, [&](QPainter& painter, QPagedPaintDevice&) { return PaintPrintedPage(document, painter, progress); });
}

bool PreviewDocument(AnzaDoc& document, QPrinter& preview, Progress& progress)
{
    QPainter painter;
    if (!painter.begin(&preview))
        throw Failure(FailureKind::Resource, "the print preview's page");
    const bool drawn = PaintPrintedPage(document, painter, progress);
    // The page is ended even after a stop, leaving the preview's printer usable.
    painter.end();
    return drawn;
}
