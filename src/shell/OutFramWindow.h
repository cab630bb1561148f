#pragma once
// The log's MDI child window: shows one OutWin and hides itself instead of closing, giving the
// activation back to the child that was active before it.
#include <QMdiSubWindow>
#include <QPointer>

#include "model/CommandTable.h"

class OutDoc;
class OutWin;
class PrinterSetup;

class OutFramWindow : public QMdiSubWindow {
public:
    OutFramWindow(OutDoc& document, PrinterSetup& printers, QWidget* parent = nullptr);

    OutWin& View() { return *view; }
    // "&Close" (32784): hides the log.
    const CommandTable& Commands() const { return commands; }

    // Called when this frame becomes the active child; previous is the child that lost it.
    void Activated(QMdiSubWindow* previous);
    // Re-activates the previous child (when it still exists and is shown) and hides the log.
    void HideLog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    OutWin* view;
    QPointer<QMdiSubWindow> previousChild;
    CommandTable commands;
};
