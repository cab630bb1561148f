/*
 * Keeps one log view alive for the life of its frame: closing, by command or by the window's
 * button, ends in HideLog. Activated remembers which child had the activation before, and HideLog
 * hands it back.
 */
#include "shell/OutFramWindow.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "model/CommandIds.h"
#include "platform/qt/CodePage.h"
#include "shell/OutDoc.h"
#include "shell/OutWin.h"
#include "shell/ToolIcons.h"

OutFramWindow::OutFramWindow(OutDoc& document, PrinterSetup& printers, QWidget* parent) : QMdiSubWindow(parent)
{
    view = new OutWin(document, printers, this);
    setWidget(view);
    setWindowTitle(ToQString(document.Title()));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(ProgramIcon());
    commands.Add(CommandId::LogClose, [this] { HideLog(); });
}

void OutFramWindow::Activated(QMdiSubWindow* previous)
{
    // A null previous clears the memory; the frame itself is skipped so that it cannot become its
    // own predecessor.
    if (previous != this)
        previousChild = previous;
    if (!isVisible())
        show();
}

void OutFramWindow::HideLog()
{
    QMdiArea* area = mdiArea();
    hide();
    if (!area)
        return;
    if (previousChild && previousChild->isVisible())
        area->setActiveSubWindow(previousChild);
    else if (area->activeSubWindow() == this)
        area->activateNextSubWindow();
    // With no other window shown nothing stays active.
    if (area->activeSubWindow() == this)
        area->setActiveSubWindow(nullptr);
}

void OutFramWindow::closeEvent(QCloseEvent* event)
{
    // Refusing the event keeps Qt from closing the frame; HideLog then takes it off the screen.
    event->ignore();
    HideLog();
}
