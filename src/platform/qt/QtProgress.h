#pragma once
// Progress of long work in a dialog with a bar and Cancel, modal for the whole program. The
// dialog appears only once the work is expected to last longer than ProgressShowAfter (the
// dialog's own estimate from the part done so far) and goes when the sink is destroyed.
#include <QPointer>
#include <string>

#include "base/Progress.h"

class QProgressDialog;
class QWidget;

class QtProgress final : public Progress {
public:
    // caption is message text (UTF-8); owner (may be null) owns the dialog.
    QtProgress(const std::string& caption, QWidget* owner);
    ~QtProgress() override;
    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    // The dialog's bar moves in steps of a thousandth, so that it handles the person's input (and
    // the program's other events) at most a thousand times. Answers stop once Cancel was pressed.
    bool Advance(int64_t done, int64_t total) override;

private:
    static constexpr int Steps = 1000;
    QPointer<QProgressDialog> dialog;  // parent-owned; deleted after this sink
};
