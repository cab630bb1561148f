/*
 * Holds one printer for the whole program and derives the page size from its current layout, so
 * changes made in the setup dialog show at the next PageSize call. The orientationSettled flag,
 * shared by the dialog and PrepareGraphPrint, lets the automatic turn to landscape happen at most
 * once.
 */
#include "view/PrinterSetup.h"
#include "platform/qt/HelpWindow.h"

#include <QPageSetupDialog>
#include <QPrinterInfo>

PrinterSetup::PrinterSetup()
    : printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution),
      installed(!QPrinterInfo::defaultPrinter().isNull())
{
}

PageSizeInches PrinterSetup::PageSize() const
{
    if (!installed)
        return {};
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Inch);
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    return {area.width(), area.height()};
}

bool PrinterSetup::RunSetupDialog(QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    SetHelpTopic(dialog, QStringLiteral("dlg-print"));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) {
        // A confirmed dialog counts as the user's choice, even if the orientation was left alone;
        // Cancel settles nothing.
        orientationSettled = true;
        NotifyPageChanged();
    }
    return confirmed;
}

void PrinterSetup::PrepareGraphPrint()
{
    if (orientationSettled)
        return;
    // Settled even when the printer is not turned, so later prints never reconsider it.
    orientationSettled = true;
    const PageSizeInches page = PageSize();
    if (page.width > page.height && printer.pageLayout().orientation() == QPageLayout::Portrait)
        printer.setPageOrientation(QPageLayout::Landscape);
}
