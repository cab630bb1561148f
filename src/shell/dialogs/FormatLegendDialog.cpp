/*
 * Edits a working copy of a legend's format: which traces it lists, in what order, and how it
 * looks. While the dialog is open the list widget holds the order and the check marks, and each
 * item carries its trace's index into the names, so a moved row still refers to the same trace. A
 * chosen font goes into the copy at once, whereas the list, frame and size are collected in
 * accept, which then publishes the copy. After a Cancel nothing is confirmed.
 */
#include "shell/dialogs/FormatLegendDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "document/Legend.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/HelpWindow.h"
#include "shell/dialogs/AxisTitleDialog.h"
#include "shell/dialogs/ScreenFonts.h"

namespace {
// The entries' index into the names.
constexpr int IndexRole = Qt::UserRole;
}

// host is kept by reference for the font chooser and must outlive the dialog.
FormatLegendDialog::FormatLegendDialog(const LegendFormat& initial, Host& host, QWidget* parent)
    : QDialog(parent), host(host), working(initial)
{
    setWindowTitle("Format Legend");
    SetHelpTopic(*this, QStringLiteral("dlg-format-legend"));
    list = new QListWidget(this);
    list->setObjectName("traces");
    const auto add = [this](int index, bool listed) {
        // Passing the list as parent appends the item and gives the list ownership. at throws for
        // an index outside the names, so the listed indices must be valid ones.
        auto* item = new QListWidgetItem(ToQString(working.names.at(size_t(index))), list);
        item->setData(IndexRole, index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
    };
    for (int index : working.listed)
        add(index, true);
    // Adds the remaining traces in index order: with three names and listed {2, 0}, the rows are 2
    // and 0 checked, then 1 unchecked.
    for (int index = 0; index < int(working.names.size()); ++index)
        if (std::find(working.listed.begin(), working.listed.end(), index) == working.listed.end())
            add(index, false);
    auto* up = new QPushButton("&Up", this);
    up->setObjectName("up");
    auto* down = new QPushButton("&Down", this);
    down->setObjectName("down");
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    fontText = new QLabel(TitleFontText(working.font), this);
    auto* font = new QPushButton("&Font...", this);
    font->setObjectName("font");
    connect(font, &QPushButton::clicked, this, &FormatLegendDialog::ChooseFont);
    frame = new QCheckBox("F&rame", this);
    frame->setObjectName("frame");
    frame->setChecked(working.frame);
    size = new QSpinBox(this);
    size->setObjectName("size");
    // The range has to be set before the value, since a spin box clamps to the range in force and
    // its default maximum is 99. A scale outside the range is shown, and confirmed, as the nearest
    // end.
    size->setRange(Legend::MinimumScale, Legend::MaximumScale);
    size->setValue(working.scale);
    auto* sizeLabel = new QLabel("&Size (%):", this);
    sizeLabel->setBuddy(size);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FormatLegendDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* listLabel = new QLabel("&Traces listed:", this);
    listLabel->setBuddy(list);

    auto* grid = new QGridLayout(this);
    grid->addWidget(listLabel, 0, 0, 1, 2);
    grid->addWidget(list, 1, 0, 3, 1);
    grid->addWidget(up, 1, 1);
    grid->addWidget(down, 2, 1);
    grid->addWidget(fontText, 4, 0);
    grid->addWidget(font, 4, 1);
    grid->addWidget(frame, 5, 0, 1, 2);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(size);
    sizeRow->addStretch();
    grid->addLayout(sizeRow, 6, 0, 1, 2);
    grid->addWidget(buttons, 7, 0, 1, 2);
    // Gives Up and Down a row to act on from the start. In an empty list there is still no current
    // row, and Move does nothing.
    list->setCurrentRow(0);
}

void FormatLegendDialog::Move(int by)
{
    const int row = list->currentRow();
    const int target = row + by;
    // Without a current row, currentRow is -1. The first row does not move up nor the last one
    // down; there is no wrapping around.
    if (row < 0 || target < 0 || target >= list->count())
        return;
    // takeItem hands the item over undeleted, with its index and check mark. The target needs no
    // correction for the gap: taking B from A, B, C leaves A, C, and inserting at 2 gives A, C, B.
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    // The selection follows the moved row, so pressing the button again moves the same trace
    // further.
    list->setCurrentRow(target);
}

void FormatLegendDialog::ChooseFont()
{
    // An empty result keeps the font and its label as they were.
    if (const std::optional<FontChoice> chosen = ChooseScreenFont(host, {working.font, 0, 0})) {
        working.font = chosen->font;
        working.font.SetWidth(0);
        fontText->setText(TitleFontText(working.font));
    }
}

void FormatLegendDialog::accept()
{
    // The initial entries must go first, or the checked rows would be appended to them. Rows 2
    // unchecked, 1 checked, 0 checked give {1, 0}; with nothing checked the list is empty and
    // still accepted.
    working.listed.clear();
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            working.listed.push_back(list->item(row)->data(IndexRole).toInt());
    working.frame = frame->isChecked();
    working.scale = size->value();
    confirmed = working;
    QDialog::accept();
}
