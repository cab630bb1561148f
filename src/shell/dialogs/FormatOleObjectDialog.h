#pragma once
// Format OLE Object (dialog 101): the position of an embedded object's bottom-left corner in the
// unit shown, its angle in degrees and its two scales in percent. Each field is checked on OK
// with the framework's messages and keeps the dialog open, with the focus on the field, when
// refused.
#include <QDialog>
#include <optional>

#include "document/DocumentDialogs.h"
#include "shell/dialogs/FormFields.h"

class QLineEdit;

class FormatOleObjectDialog : public QDialog {
public:
    FormatOleObjectDialog(const OleObjectFormat& initial, LengthUnit units, QWidget* parent);

    const std::optional<OleObjectFormat>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    LengthUnit units;  // of the lengths shown and typed
    QLineEdit* x;
    QLineEdit* y;
    QLineEdit* angle;
    QLineEdit* xScale;
    QLineEdit* yScale;
    std::optional<OleObjectFormat> confirmed;
};
