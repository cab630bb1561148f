/*
 * Asks the user to pick one name from a list. The kind of chooser fixes the caption, label and
 * list id, the constructor builds the widgets from them, and accept() stores the selected text
 * before the dialog closes. RunChooser wraps this in one blocking call, and its caller gets the
 * same empty result for Cancel as for OK with nothing selected.
 */
#include "view/ChooserDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/CodePage.h"
#include "platform/qt/HelpWindow.h"

namespace {
struct Texts {
    const char* caption;
    const char* label;
    const char* listId;
};

Texts TextsOf(ChooserDialog::Kind kind)
{
    switch (kind) {
    case ChooserDialog::Kind::SelectDataSet: return {"Select Data Set...", "Data sets:", "551"};
    case ChooserDialog::Kind::SelectAxis: return {"Select Axis...", "Axes:", "603"};
    case ChooserDialog::Kind::FormatObject: return {"Format Object", "Format which object?", "1201"};
    }
    // Reached only for a value outside the enumerators. The pointers are then null, which
    // QString::fromLatin1 turns into empty strings.
    return {};
}
}

ChooserDialog::ChooserDialog(Kind kind, const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent), list(new QListWidget(this))
{
    const Texts texts = TextsOf(kind);
    setWindowTitle(QString::fromLatin1(texts.caption));
    SetHelpTopic(*this, QStringLiteral("dlg-choosers"));
    list->setObjectName(QString::fromLatin1(texts.listId));
    for (const std::string& name : names)
        list->addItem(ToQString(name));
    // The trace and axis choosers open on their first name, so OK takes the row that shows the
    // focus; Format Object waits for a choice (OK alone picks nothing).
    if (kind != Kind::FormatObject && list->count() > 0)
        list->setCurrentRow(0);
    auto* label = new QLabel(QString::fromLatin1(texts.label), this);
    label->setBuddy(list);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChooserDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChooserDialog::reject);
    // A double click selects the row first, so it takes the same path as choosing the row and
    // pressing Ok.
    connect(list, &QListWidget::itemDoubleClicked, this, &ChooserDialog::accept);
}

void ChooserDialog::accept()
{
    const QListWidgetItem* item = list->currentItem();
    // A row can be current without being selected, for example when the list merely gains the
    // keyboard focus, so both are checked before the name counts as chosen.
    if (item && item->isSelected())
        chosen = FromQString(item->text());
    QDialog::accept();
}

std::optional<std::string> RunChooser(ChooserDialog::Kind kind, const std::vector<std::string>& names,
                                      QWidget* parent)
{
    ChooserDialog dialog(kind, names, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}
