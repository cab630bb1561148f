#include "view/PagePrinting.h"

#include <QPainter>
#include <QPrinter>

#include "base/Failure.h"
#include "model/PageMapping.h"
#include "platform/qt/QtDeviceContext.h"
#include "view/PageExport.h"

void PrintDocument(AnzaDoc& document, QPrinter& printer, Progress& progress)
{
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer))
        ThrowFile(FileCause::Generic, "cannot print to " +
                                          (printer.outputFileName().isEmpty() ? printer.printerName()
                                                                              : printer.outputFileName())
                                              .toStdString());
    bool whole = false;
    {
        QtDeviceContext dc(painter);
        whole = PrintPage(document, dc, DevicePixelsPerInchX(dc), DevicePixelsPerInchY(dc),
                          dc.GetDeviceCaps(DeviceCap::VertRes), progress);
    }
    if (!whole) {
        printer.abort();
        painter.end();
        return;
    }
    if (!painter.end())
        ThrowFile(FileCause::Generic, "printing failed");
}
