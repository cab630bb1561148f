/*
 * Lets the person choose a trace's columns, name, origin, axes and sorting, with an optional
 * preview of how its file was read. The constructor builds the controls, sets them from the
 * initial values and only then connects the signals. Ranges, axis origins, axis editing and the
 * final check are all delegated to the caller's actions, so the dialog itself holds only what is
 * on display. accept() gathers the controls through Typed() and stores them in confirmed once
 * actions.check raises no refusal.
 */
#include "shell/dialogs/FileSettingsDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/ListBoxOrder.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/PathText.h"
#include "shell/dialogs/FormFields.h"
#include "platform/qt/HelpWindow.h"

namespace {
QComboBox* AddList(QWidget* parent, int control)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(control));
    // A long name shows whole in the open list.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QPushButton* AddButton(QWidget* parent, int control, const char* text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(control));
    return button;
}

// Draws each cell of a tree inset by half a gap on either side and asks for the gap in its size,
// so that the texts of neighbouring columns never run together. With word wrap on, a cell's
// height is that of its text wrapped at its column's width.
class SpacedCells final : public QStyledItemDelegate {
public:
    SpacedCells(int gapPixels, QTreeWidget* tree) : QStyledItemDelegate(tree), tree(*tree), gap(gapPixels) {}
    // Measures the text in the inset cell and adds the gap back. For a column of 200 pixels and a
    // gap of 24, the text wraps at 176 and the hint allows for the full 200.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy because the option is const. The height is raised to at least 1, as a
        // rectangle of height 0 would not be valid.
        QStyleOptionViewItem sized(option);
        // The style wraps at the width of a valid rectangle only.
        if (tree.wordWrap())
            sized.rect = QRect(0, 0, tree.columnWidth(index.column()), std::max(1, option.rect.height()));
        return QStyledItemDelegate::sizeHint(Inset(sized), index) + QSize(gap, 0);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, Inset(option), index);
    }

private:
    QStyleOptionViewItem Inset(const QStyleOptionViewItem& option) const
    {
        QStyleOptionViewItem inset(option);
        // A column no wider than the gap is drawn without inset, since the adjustment would leave
        // it no width. An odd gap is split unevenly but keeps its sum: 21 becomes 10 on the left
        // and 11 on the right.
        if (inset.rect.width() > gap)
            inset.rect.adjust(gap / 2, 0, -(gap - gap / 2), 0);
        return inset;
    }
    const QTreeWidget& tree;
    const int gap;
};

// A line of the file as a text editor shows it: tabs up to the next multiple of 8 characters.
QString ExpandTabs(const QString& line)
{
    QString shown;
    for (const QChar c : line) {
        // The padding counts from the text already expanded, not from the position in the line. In
        // "ab" followed by a tab, 8 - 2 = 6 spaces bring the next character to position 8; a tab
        // at position 8 adds a full 8.
        if (c != QLatin1Char('\t'))
            shown += c;
        else
            shown += QString(8 - shown.size() % 8, QLatin1Char(' '));
    }
    return shown;
}

// The first lines of the file beside what the reader made of each, and the summary under them.
QGroupBox* AddPreview(QWidget* parent, const DataFilePreview& preview)
{
    auto* box = new QGroupBox("How the file was read", parent);
    auto* layout = new QVBoxLayout(box);
    auto* summary = new QLabel(box);
    summary->setObjectName("previewSummary");
    // When the lines could not be read again, the box holds just the reason, and no tree is built.
    if (!preview.unreadable.empty()) {
        summary->setText(PathToQString("The file's first lines cannot be read again: " + preview.unreadable));
        layout->addWidget(summary);
        return box;
    }
    auto* lines = new QTreeWidget(box);
    lines->setObjectName("preview");
    lines->setRootIsDecorated(false);
    lines->setSelectionMode(QAbstractItemView::NoSelection);
    lines->setAlternatingRowColors(true);
    lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(lines->font());
    const int gap = 3 * metrics.horizontalAdvance(QLatin1Char(' '));
    // The view does not take ownership of a delegate; the tree passed as its parent deletes it.
    lines->setItemDelegate(new SpacedCells(gap, lines));
    // What the reader made of each line, each value of a row under its column, then the line as
    // the file has it.
    const int columns = preview.head.columnCount;
    QStringList headers{"Line", "Read as"};
    // Columns count from 1 here, while the values of a line count from 0. With two leading
    // headers, column 1 and values[0] both land in tree column 2.
    for (int k = 1; k <= columns; ++k)
        headers << QString::fromStdString(ColumnChoiceText(preview.head, k));
    headers << "Text";
    lines->setHeaderLabels(headers);
    // The text follows the two leading columns and the values: with 3 file columns the values fill
    // 2 to 4 and the text is column 5.
    const int textColumn = 2 + columns;
    for (const DescribedLine& line : preview.head.lines) {
        QStringList cells{QString::number(line.number), QString::fromStdString(LineKindText(line))};
        // A line with fewer values than the file has columns is padded with empty cells, so its
        // text still falls under "Text".
        for (int k = 0; k < columns; ++k)
            cells << (size_t(k) < line.values.size() ? QString::fromStdString(DescribedValueText(line.values[size_t(k)]))
                                                    : QString());
        cells << ExpandTabs(PathToQString(line.text));
        auto* item = new QTreeWidgetItem(lines, cells);
        // The line number and the values are aligned right, while "Read as" and the text keep the
        // default alignment.
        for (int column = 0; column < textColumn; ++column)
            if (column != 1)
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Each column as wide as its contents; what the reader made of a line wraps past the width
    // of "title or comment line", so that the values stay in view. The person may widen them.
    lines->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Wrapping is still off here, so SpacedCells reports the full width of each text. With it on,
    // the hint would be measured at the column's present width.
    for (int column = 0; column <= textColumn; ++column)
        lines->resizeColumnToContents(column);
    const int readingWidth = metrics.horizontalAdvance(QStringLiteral("title or comment line")) + 2 * gap;
    // Only ever narrows the column: contents of 300 pixels against a reading width of 180 give
    // 180, but contents of 90 stay at 90.
    lines->setColumnWidth(1, std::min(lines->columnWidth(1), readingWidth));
    // Set last, so that the rows are laid out again at these widths.
    lines->setWordWrap(true);
    lines->setMinimumSize(560, 200);
    layout->addWidget(lines);
    summary->setText(QString::fromStdString(DataSummary(preview.head, preview.rowCount, preview.stopLine)));
    layout->addWidget(summary);
    return box;
}
}

// The order matters: the lists must be filled before their indexes are set, and the labels must
// exist before ShowRange writes to them.
FileSettingsDialog::FileSettingsDialog(const FileSettingsInitial& initial, const FileSettingsActions& actions,
                                       LengthUnit units, QWidget* parent)
    : QDialog(parent), units(units), actions(actions)
{
    setWindowTitle(PathToQString(initial.path));
    SetHelpTopic(*this, QStringLiteral("dlg-file-settings"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Number of Columns:", this), 0, 0);
    grid->addWidget(AddStatic(*this, 1100, QString::number(initial.columnCount)), 0, 1);
    grid->addWidget(new QLabel("No. of Points:", this), 0, 2);
    grid->addWidget(AddStatic(*this, 426, QString::number(initial.rowCount)), 0, 3);

    xColumn = AddList(this, 1101);
    yColumn = AddList(this, 1103);
    // Runs from 0 to columnCount inclusive, so that the index of an entry is its column number. A
    // file of 3 columns gives 4 entries, 0 to 3. Typed() and the range lookups use the index
    // directly and depend on this.
    for (int column = 0; column <= initial.columnCount; ++column) {
        const QString text = initial.preview ? QString::fromStdString(ColumnChoiceText(initial.preview->head, column))
                                             : QString::number(column);
        xColumn->addItem(text);
        yColumn->addItem(text);
    }
    grid->addWidget(new QLabel("X Column:", this), 1, 0);
    grid->addWidget(xColumn, 1, 1);
    grid->addWidget(new QLabel("Y Column:", this), 1, 2);
    grid->addWidget(yColumn, 1, 3);
    xMin = AddStatic(*this, 306);
    xMax = AddStatic(*this, 303);
    yMin = AddStatic(*this, 304);
    yMax = AddStatic(*this, 305);
    grid->addWidget(new QLabel("Min:", this), 2, 0);
    grid->addWidget(xMin, 2, 1);
    grid->addWidget(new QLabel("Min:", this), 2, 2);
    grid->addWidget(yMin, 2, 3);
    grid->addWidget(new QLabel("Max:", this), 3, 0);
    grid->addWidget(xMax, 3, 1);
    grid->addWidget(new QLabel("Max:", this), 3, 2);
    grid->addWidget(yMax, 3, 3);

    description = new QLineEdit(this);
    description->setObjectName("406");
    auto* descriptionLabel = new QLabel("Description:", this);
    descriptionLabel->setBuddy(description);
    grid->addWidget(descriptionLabel, 4, 0);
    grid->addWidget(description, 4, 1, 1, 3);

    auto* originBox = new QGroupBox(WithUnitSuffix("Origin", units), this);
    auto* originGrid = new QGridLayout(originBox);
    x = AddEdit(*this, *originGrid, 423, "X:", 0, 0);
    y = AddEdit(*this, *originGrid, 424, "Y:", 0, 2);
    grid->addWidget(originBox, 5, 0, 1, 4);

    xAxis = AddList(this, 410);
    yAxis = AddList(this, 412);
    // Both lists receive every axis name in the order given; NewAxis later inserts by comparison
    // and so relies on that order being sorted.
    for (const std::string& name : initial.axisNames) {
        xAxis->addItem(ToQString(name));
        yAxis->addItem(ToQString(name));
    }
    grid->addWidget(new QLabel("X-Axis:", this), 6, 0);
    grid->addWidget(xAxis, 6, 1);
    QPushButton* newX = AddButton(this, 414, "New...");
    QPushButton* editX = AddButton(this, 416, "Edit...");
    grid->addWidget(newX, 6, 2);
    grid->addWidget(editX, 6, 3);
    grid->addWidget(new QLabel("Y-Axis:", this), 7, 0);
    grid->addWidget(yAxis, 7, 1);
    QPushButton* newY = AddButton(this, 415, "New...");
    QPushButton* editY = AddButton(this, 417, "Edit...");
    grid->addWidget(newY, 7, 2);
    grid->addWidget(editY, 7, 3);

    sortOnX = new QCheckBox("Sort on X data", this);
    sortOnX->setObjectName("110");
    grid->addWidget(sortOnX, 8, 0, 1, 2);
    QPushButton* lineType = AddButton(this, 1109, "&Linetype...");
    QPushButton* axes = AddButton(this, 1108, "A&xes...");
    grid->addWidget(lineType, 8, 2);
    grid->addWidget(axes, 8, 3);

    buttons = AddOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    if (initial.preview)
        layout->addWidget(AddPreview(this, *initial.preview));
    layout->addWidget(buttons);

    const TraceFormat& values = initial.values;
    xColumn->setCurrentIndex(values.xColumn);
    yColumn->setCurrentIndex(values.yColumn);
    // Called directly because setCurrentIndex does not raise activated, the signal that updates
    // the ranges later on.
    ShowRange(values.xColumn, xMin, xMax);
    ShowRange(values.yColumn, yMin, yMax);
    // Shows the trace's own origin. Selecting the axes below does not raise activated either, so
    // their origins do not replace these values when the dialog opens.
    ShowLengthIn(*x, values.x, units);
    ShowLengthIn(*y, values.y, units);
    description->setText(ToQString(values.name));
    // A name missing from the list gives the index -1, a state that ShowAxisOrigin, EditAxis and
    // Typed each test for.
    xAxis->setCurrentIndex(xAxis->findText(ToQString(values.xAxis)));
    yAxis->setCurrentIndex(yAxis->findText(ToQString(values.yAxis)));
    sortOnX->setChecked(values.sortOnX);

    connect(xColumn, &QComboBox::activated, this, [this](int index) { ShowRange(index, xMin, xMax); });
    connect(yColumn, &QComboBox::activated, this, [this](int index) { ShowRange(index, yMin, yMax); });
    connect(xAxis, &QComboBox::activated, this, [this] { ShowAxisOrigin(true); });
    connect(yAxis, &QComboBox::activated, this, [this] { ShowAxisOrigin(false); });
    connect(editX, &QPushButton::clicked, this, [this] { EditAxis(true); });
    connect(editY, &QPushButton::clicked, this, [this] { EditAxis(false); });
    connect(newX, &QPushButton::clicked, this, [this] { NewAxis(true); });
    connect(newY, &QPushButton::clicked, this, [this] { NewAxis(false); });
    // this->actions names the member; inside the lambda a bare actions would mean the
    // constructor's parameter, which is not captured.
    connect(lineType, &QPushButton::clicked, this, [this] {
        this->actions.lineType();
        FocusOk(*buttons);
    });
    connect(axes, &QPushButton::clicked, this, [this] {
        // Passes the columns now selected, which may differ from the initial ones and are not yet
        // confirmed.
        this->actions.axes(xColumn->currentIndex(), yColumn->currentIndex());
        FocusOk(*buttons);
    });
}

// Asks the caller for the smallest and largest value of the column each time, so no range is kept
// here. The same code serves X and Y, with the labels telling them apart.
void FileSettingsDialog::ShowRange(int column, QLabel* minimum, QLabel* maximum)
{
    const auto [smallest, largest] = actions.columnRange(column);
    minimum->setText(ShowNumber(smallest));
    maximum->setText(ShowNumber(largest));
}

// Copies the selected axis's origin into one field only: X for the X axis, Y for the Y axis. It
// overwrites whatever was typed there. With no axis selected the field is left alone.
void FileSettingsDialog::ShowAxisOrigin(bool xDirection)
{
    QComboBox* list = xDirection ? xAxis : yAxis;
    if (list->currentIndex() < 0)
        return;
    const auto [originX, originY] = actions.axisOrigin(FromQString(list->currentText()));
    if (xDirection)
        ShowLengthIn(*x, originX, units);
    else
        ShowLengthIn(*y, originY, units);
}

void FileSettingsDialog::EditAxis(bool xDirection)
{
    QComboBox* list = xDirection ? xAxis : yAxis;
    if (list->currentIndex() < 0)
        return;
    // The origin is fetched again after the edit, because the edit may have moved the axis.
    actions.editAxis(FromQString(list->currentText()));
    ShowAxisOrigin(xDirection);
    FocusOk(*buttons);
}

// The columns now selected go along with the request. If no axis is made, the lists, the origin
// and the focus all stay as they were.
void FileSettingsDialog::NewAxis(bool xDirection)
{
    const std::optional<std::string> made =
        actions.newAxis(xDirection, xColumn->currentIndex(), yColumn->currentIndex());
    if (!made)
        return;
    // Both lists hold every axis, sorted as a list box sorts.
    const QString name = ToQString(*made);
    // Inserts before the first entry that does not sort below the new name: "C" among "B" and "D"
    // goes to position 1. The search is repeated for each list.
    for (QComboBox* list : {xAxis, yAxis}) {
        int at = 0;
        while (at < list->count() && ListBoxLess(FromQString(list->itemText(at)), *made))
            ++at;
        list->insertItem(at, name);
    }
    QComboBox* list = xDirection ? xAxis : yAxis;
    // Only the list of the requested direction switches to the new axis. Its origin has to be
    // shown by an explicit call, as setting the index raises no activated signal.
    list->setCurrentIndex(list->findText(name));
    ShowAxisOrigin(xDirection);
    FocusOk(*buttons);
}

// Starts from a default TraceFormat, so whatever is not set here keeps its default rather than its
// initial value. The lengths are converted from the shown unit and narrowed to float.
TraceFormat FileSettingsDialog::Typed() const
{
    TraceFormat values;
    values.xColumn = xColumn->currentIndex();
    values.yColumn = yColumn->currentIndex();
    values.name = FromQString(description->text());
    values.x = float(ReadLength(*x, units));
    values.y = float(ReadLength(*y, units));
    // Without a selection the axis name keeps its default, and it is left to actions.check to
    // judge the result.
    if (xAxis->currentIndex() >= 0)
        values.xAxis = FromQString(xAxis->currentText());
    if (yAxis->currentIndex() >= 0)
        values.yAxis = FromQString(yAxis->currentText());
    values.sortOnX = sortOnX->isChecked();
    return values;
}

// actions.check is the only test between the typed values and confirmed. A refusal is shown and
// the dialog stays open with confirmed unchanged.
void FileSettingsDialog::accept()
{
    const TraceFormat values = Typed();
    if (const std::optional<DialogRefusal> refusal = actions.check(values)) {
        Refuse(*this, *refusal);
        return;
    }
    confirmed = values;
    QDialog::accept();
}
