/*
 * Asks for a view scale and returns it only when it is a number within the limits. Ask runs the
 * dialog modally; accept checks the text and stores the result in scale, which Ask then reads.
 */
#include "view/ViewScaleDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>

#include "base/NumberFormat.h"
#include "data/TextToDouble.h"
#include "model/Messages.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/HelpWindow.h"

ViewScaleDialog::ViewScaleDialog(float scale, QWidget* parent)
    : QDialog(parent), edit(new QLineEdit(this)), scale(scale)
{
    setWindowTitle(QStringLiteral("View Scale"));
    SetHelpTopic(*this, QStringLiteral("dlg-view-scale"));
    edit->setObjectName(QStringLiteral("171"));
    edit->setText(QString::fromStdString(FormatG(scale)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("View scale factor:"), edit);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ViewScaleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ViewScaleDialog::reject);
}

std::optional<float> ViewScaleDialog::Ask(float scale, QWidget* parent)
{
    ViewScaleDialog dialog(scale, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Scale();
}

// The number is read as a float, as it is kept, and compared with the limits as floats, so that
// "0.1" itself is accepted. White space around it is allowed.
void ViewScaleDialog::accept()
{
    const std::optional<double> value = TextToDouble(edit->text().trimmed().toStdString());
    const float f = value ? float(*value) : 0.0f;
    // As a double, 0.1 is slightly less than 0.1f and would be refused; converted to float the two
    // are equal. The negated form also refuses NaN, for which both comparisons are false.
    if (!value || !(f >= MinimumScale && f <= MaximumScale)) {
        std::string text = LoadString(MessageId::EnterNumber);
        if (value) {
            text = FormatMessage(MessageId::EnterNumberBetween, FormatG(MinimumScale));
            // FormatMessage is given the lower limit only, so the upper one is put in by hand. The
            // message must contain "%2", or replace throws.
            text.replace(text.find("%2"), 2, FormatG(MaximumScale));
        }
        QMessageBox::warning(this, ToQString(LoadString(MessageId::AppTitle)), ToQString(text));
        edit->setFocus();
        edit->selectAll();
        // Leaving without QDialog::accept keeps the dialog open and scale unchanged.
        return;
    }
    scale = f;
    QDialog::accept();
}
