#include "install/CMainFrame.h"

#include <QLineEdit>

#include "install/installview.h"

CMainFrame::CMainFrame(InstallServices& services, const QString& sourceDirectory, const QString& defaultDestination)
    : document([this] { close(); })
{
    setWindowTitle(InstallText::Caption);
    view = new installview(document, services, sourceDirectory, defaultDestination, this);
    setCentralWidget(view);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The frame is as large as the form, and the destination is what a person types first.
    setFixedSize(sizeHint());
    view->DestinationEdit()->setFocus();
    view->DestinationEdit()->selectAll();
}
