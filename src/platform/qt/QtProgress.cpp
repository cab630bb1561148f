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
    dialog->hide();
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
