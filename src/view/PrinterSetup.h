#pragma once
// The program's print setup: the printer that Print, Print Preview and Print Setup use, and the
// page the views show, the printable area of that printer (9 x 7 inches when no printer is
// installed). One object for the program; it outlives every view.
#include <QObject>
#include <QPrinter>

#include "view/PageExport.h"

class QWidget;

class PrinterSetup : public QObject {
    Q_OBJECT
public:
    PrinterSetup();

    QPrinter& Printer() { return printer; }
    // The printable area of the printer in inches; 9 x 7 without a printer.
    PageSizeInches PageSize() const;

    // The Print Setup dialog (paper, orientation); true when confirmed. The views then take
    // their page size again.
    bool RunSetupDialog(QWidget* parent);
    // Called before a graph's print or preview. The first one of the program's run turns the
    // printer to landscape when the page is wider than tall, unless Print Setup was confirmed
    // before; every later one leaves the printer as it is.
    void PrepareGraphPrint();
    // Tells the views that the printer's page may have changed (after printing, a preview, Print
    // Setup, or a change of the desktop's printers).
    void NotifyPageChanged() { emit PageChanged(); }

signals:
    void PageChanged();

private:
    QPrinter printer;
    bool installed;  // a real printer stands behind printer
    bool orientationSettled = false;  // Print Setup confirmed, or a graph printed or previewed
};
