/*
 * Asks for a single value in a small modal dialog and keeps it open until the text passes a check.
 * ValueDialog knows nothing of the value's type: each Run function hands it a lambda that parses
 * the text, stores the result in the function's local variable and returns the refusal text. The
 * parsing thus happens once, on OK, and the caller gets what that last check stored.
 */
#include "label/ui/LabelDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "base/NumberFormat.h"
#include "label/doc/LabelResources.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/HelpWindow.h"

namespace label {

ValueDialog::ValueDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& note,
                         const QString& initial, std::function<std::string(const std::string&)> check)
    : QDialog(parent), edit(new QLineEdit(initial, this)), check(std::move(check))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    // The buddy gives the edit the focus when the prompt has a mnemonic: Alt+V for "&Vertical
    // shift (pt):". The angle prompt has none.
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note, this);
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK runs ValueDialog's override and its check, although QDialog's is
    // named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    edit->selectAll();
}

// Closes the dialog only when the check returns an empty text. After a refusal the whole entry is
// selected, so typing replaces it.
void ValueDialog::accept()
{
    const std::string refusal = check(FromQString(edit->text()));
    if (!refusal.empty()) {
        QMessageBox::warning(this, ToQString(ProgramTitle()), ToQString(refusal));
        edit->setFocus();
        edit->selectAll();
        return;
    }
    QDialog::accept();
}

std::optional<int> RunAngleDialog(QWidget* parent, int initial)
{
    // Declared before the dialog, whose check refers to it, so it outlives the dialog.
    std::optional<int> value;
    ValueDialog dialog(parent, QStringLiteral("Text Angle"), QStringLiteral("Text angle:"),
                       QStringLiteral("Note: Text will only display at this angle in the client window, not in Glyphora"),
                       QString::number(initial), [&value](const std::string& text) {
                           std::string refusal;
                           value = ParseAngleText(text, refusal);
                           return refusal;
                       });
    dialog.setObjectName(QStringLiteral("AngleDialog"));
    SetHelpTopic(dialog, QStringLiteral("gly-angle"));
    // Value may have been written by a refused OK before Cancel, so it is not returned on this
    // path.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return value;
}

// Works as RunAngleDialog does, with no note. An untouched entry is parsed as well, so OK returns
// what the text shows and not initial itself.
std::optional<double> RunShiftDialog(QWidget* parent, double initial)
{
    std::optional<double> value;
    ValueDialog dialog(parent, QStringLiteral("Sub/superscript"), QStringLiteral("&Vertical shift (pt):"), {},
                       ToQString(FormatG(initial)), [&value](const std::string& text) {
                           std::string refusal;
                           value = ParseShiftText(text, refusal);
                           return refusal;
                       });
    dialog.setObjectName(QStringLiteral("ShiftDialog"));
    SetHelpTopic(dialog, QStringLiteral("gly-shift"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return value;
}

}  // namespace label
