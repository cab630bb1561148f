#include "platform/qt/QtProgress.h"

#include <QProgressDialog>

QtProgress::QtProgress(const std::string& caption, QWidget* owner)
    : dialog(new QProgressDialog(QString::fromStdString(caption), "Cancel", 0, Steps, owner))
{
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(int(ProgressShowAfter.count()));
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setValue(0);
}

QtProgress::~QtProgress()
{
    if (!dialog)
        return;
    // cancel() hides the dialog and stops the timer that would show it later: the deferred
    // deletion waits for the outer event loop, and a modal loop started meanwhile (a message
    // about the work) would otherwise bring the dialog back.
    dialog->cancel();
    dialog->deleteLater();
}

bool QtProgress::Advance(int64_t done, int64_t total)
{
    if (!dialog)
        return false;
    const int step = int(done * Steps / total);
    if (step != dialog->value())
        dialog->setValue(step);
    return !dialog->wasCanceled();
}
