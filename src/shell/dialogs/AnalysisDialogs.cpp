/*
 * Builds the modal fit, smoothing and error bar dialogs and the field readers they share. Each
 * constructor fills its controls from the caller's initial values. accept() reads them back and,
 * once no field is refused, stores the outcome in confirmed and closes through QDialog::accept().
 * The Checked functions show the refusal themselves and return an empty optional, so a caller only
 * has to return for the dialog to stay open. Confirmed() is empty until something has been
 * accepted, which is how the caller recognises a cancelled dialog.
 */
#include "shell/dialogs/AnalysisDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>
#include <cstdlib>

#include "platform/qt/CodePage.h"
#include "platform/qt/PathText.h"
#include "shell/dialogs/FormFields.h"
#include "platform/qt/HelpWindow.h"

namespace {
constexpr int MaximumOrder = 200;

QCheckBox* AddCheck(QDialog& dialog, QVBoxLayout& column, const char* name, const char* text, bool checked)
{
    auto* check = new QCheckBox(text, &dialog);
    check->setObjectName(name);
    check->setChecked(checked);
    column.addWidget(check);
    return check;
}

// control becomes the object name, while id is the number the group reports through checkedId();
// the two are independent.
QRadioButton* AddRadio(QWidget* parent, QButtonGroup& group, int control, const char* text, int id)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::number(control));
    group.addButton(radio, id);
    return radio;
}
}

// Refuses in two stages so that the message fits the mistake: first text that is not an int, then
// an int out of range. With 1 .. 200, "12a" gets EnterInteger and "250" gets the range message.
std::optional<int> CheckedInteger(QDialog& dialog, QLineEdit& field, int minimum, int maximum)
{
    // Kept in a local because end points into this string's buffer.
    const std::string text = FromQString(field.text().trimmed());
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so for "12.5" end rests on the point.
    // Empty text leaves end on the terminator with value 0 and needs its own test. Where long is
    // wider than int, the INT_MIN and INT_MAX tests ensure that the final cast keeps the value.
    if (text.empty() || *end != '\0' || value < INT_MIN || value > INT_MAX) {
        Refuse(dialog, &field, LoadString(MessageId::EnterInteger));
        return std::nullopt;
    }
    if (value < minimum || value > maximum) {
        Refuse(dialog, &field, NumberBetween(minimum, maximum));
        return std::nullopt;
    }
    return int(value);
}

// Accepts digits alone, so "-5" and "+5" are both refused before any conversion. minimum must not
// be negative, because the range test compares unsigned values and -1 would become the largest of
// them.
std::optional<int> CheckedUnsigned(QDialog& dialog, QLineEdit& field, int minimum, int maximum)
{
    const QString text = field.text().trimmed();
    bool read = !text.isEmpty();
    for (const QChar c : text)
        read = read && c >= '0' && c <= '9';
    // toULongLong clears read on overflow, so a string of twenty nines ends in the same refusal as
    // a letter.
    const qulonglong value = read ? text.toULongLong(&read) : 0;
    if (!read) {
        Refuse(dialog, &field, LoadString(MessageId::EnterPositiveInteger));
        return std::nullopt;
    }
    if (value < qulonglong(minimum) || value > qulonglong(maximum)) {
        Refuse(dialog, &field, NumberBetween(minimum, maximum));
        return std::nullopt;
    }
    return int(value);
}

std::optional<double> CheckedNumber(QDialog& dialog, QLineEdit& field, double minimum, double maximum)
{
    const std::optional<double> value = ReadWholeNumber(field);
    if (!value) {
        Refuse(dialog, &field, LoadString(MessageId::EnterNumber));
        return std::nullopt;
    }
    // Both bounds are themselves accepted.
    if (*value < minimum || *value > maximum) {
        Refuse(dialog, &field, NumberBetween(minimum, maximum));
        return std::nullopt;
    }
    return value;
}

std::optional<XRange> CheckedXRange(QDialog& dialog, QLineEdit& start, QLineEdit& end)
{
    const std::optional<double> from = CheckedNumber(dialog, start, -XLimit, XLimit);
    // Returning before the end field is read keeps a second message from following the first.
    if (!from)
        return std::nullopt;
    const std::optional<double> to = CheckedNumber(dialog, end, -XLimit, XLimit);
    if (!to)
        return std::nullopt;
    return XRange{*from, *to};
}

// One constructor serves both layouts, with polynomial choosing the control numbers, the captions
// and the extra Order row. row advances with each line added, so the grid closes up when there is
// no Order row. order and leastSquares stay null in the variant without them, and accept() tests
// for that.
FitDialog::FitDialog(const FitRequest& initial, bool errorBars, QWidget* parent) : QDialog(parent), request(initial)
{
    const bool polynomial = initial.model == FitModel::Polynomial;
    pointLimit = polynomial ? 30000 : 10000;
    switch (initial.model) {
    case FitModel::Polynomial: setWindowTitle("Polynomial Fit"); break;
    case FitModel::Power: setWindowTitle(ToQString(LoadString(MessageId::PowerFit))); break;
    case FitModel::Exponential: setWindowTitle(ToQString(LoadString(MessageId::ExponentialFit))); break;
    case FitModel::Gaussian: setWindowTitle(ToQString(LoadString(MessageId::GaussianFit))); break;
    }
    SetHelpTopic(*this, QStringLiteral("dlg-fit"));
    auto* grid = new QGridLayout;
    int row = 0;
    if (polynomial) {
        order = AddEdit(*this, *grid, 118, "&Order:", row++, 0);
        order->setText(QString::number(initial.order));
    }
    sampling = new QButtonGroup(this);
    grid->addWidget(AddRadio(this, *sampling, 120, polynomial ? "Use &X data" : "Use X data", 0), row++, 0, 1, 2);
    grid->addWidget(AddRadio(this, *sampling, polynomial ? 119 : 129, polynomial ? "E&ven X values" : "Even X values", 1),
                    row++, 0, 1, 2);
    // Id 0 stands for UseXData and id 1 for EvenXValues; accept() maps them back. One button must
    // start checked, since checkedId() would otherwise be -1 and be read as EvenXValues.
    sampling->button(initial.sampling == FitSampling::UseXData ? 0 : 1)->setChecked(true);
    points = AddEdit(*this, *grid, polynomial ? 121 : 128, polynomial ? "&No. of points:" : "No. of points:", row++, 0);
    start = AddEdit(*this, *grid, polynomial ? 123 : 126, polynomial ? "X &Start:" : "X Start:", row++, 0);
    end = AddEdit(*this, *grid, polynomial ? 125 : 127, polynomial ? "X &End:" : "X End:", row++, 0);
    points->setText(QString::number(initial.pointCount));
    ShowNumberIn(*start, initial.xStart);
    ShowNumberIn(*end, initial.xEnd);
    auto* options = new QVBoxLayout;
    const FitOptions& checked = initial.options;
    statistics = AddCheck(*this, *options, "statistics", "&Statistics in the log", checked.statistics);
    // Without error bars the box starts unchecked even if the initial options ask for weighting.
    weights = AddCheck(*this, *options, "weights", "Weight by &error bars", checked.weights && errorBars);
    weights->setEnabled(errorBars);
    if (!polynomial)
        leastSquares = AddCheck(*this, *options, "leastSquares", "&Least squares on y", checked.leastSquares);
    residuals = AddCheck(*this, *options, "residuals", "&Residuals", checked.residuals);
    bands = AddCheck(*this, *options, "bands", "&Confidence band (95 %)", checked.bands);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addWidget(AddOkCancel(*this));
}

// Checks the fields from top to bottom and stops at the first refusal, leaving confirmed
// untouched.
void FitDialog::accept()
{
    // Starting from the initial request carries over what the form does not show, such as the
    // model.
    FitRequest result = request;
    if (order) {
        const std::optional<int> typed = CheckedInteger(*this, *order, 1, MaximumOrder);
        if (!typed)
            return;
        result.order = *typed;
    }
    const std::optional<int> count = CheckedInteger(*this, *points, 1, pointLimit);
    if (!count)
        return;
    const std::optional<XRange> range = CheckedXRange(*this, *start, *end);
    if (!range)
        return;
    result.pointCount = *count;
    result.xStart = range->start;
    result.xEnd = range->end;
    result.sampling = sampling->checkedId() == 0 ? FitSampling::UseXData : FitSampling::EvenXValues;
    result.options.statistics = statistics->isChecked();
    result.options.weights = weights->isEnabled() && weights->isChecked();
    // The polynomial has no such box, so the null test makes its leastSquares false whatever the
    // initial options held.
    result.options.leastSquares = leastSquares && leastSquares->isChecked();
    result.options.residuals = residuals->isChecked();
    result.options.bands = bands->isChecked();
    confirmed = result;
    QDialog::accept();
}

SmoothDialog::SmoothDialog(int initial, int limit, QWidget* parent) : QDialog(parent), limit(limit)
{
    setWindowTitle("Smooth ");
    SetHelpTopic(*this, QStringLiteral("dlg-smooth"));
    auto* grid = new QGridLayout;
    window = AddEdit(*this, *grid, 135, "&Window size:", 0, 0);
    window->setText(QString::number(initial));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(AddOkCancel(*this));
}

void SmoothDialog::accept()
{
    // The window size runs from 3 to the caller's limit, both included, so the limit has to be at
    // least 3 for any size to pass.
    const std::optional<int> typed = CheckedInteger(*this, *window, 3, limit);
    if (!typed)
        return;
    confirmed = *typed;
    QDialog::accept();
}

// change is kept as a reference and called on a button press, so the caller's function must
// outlive the dialog.
ErrorBarDialog::ErrorBarDialog(const ErrorBarChoice& initial, const ErrorBarChange& change, QWidget* parent)
    : QDialog(parent), choice(initial), change(change)
{
    setWindowTitle("Error Bar");
    SetHelpTopic(*this, QStringLiteral("dlg-error-bar"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Data File Name:", this), 0, 0);
    grid->addWidget(AddStatic(*this, 169, PathToQString(initial.dataFileName)), 0, 1);
    grid->addWidget(new QLabel("Error File Name:", this), 1, 0);
    errorFile = AddStatic(*this, 167);
    grid->addWidget(errorFile, 1, 1);
    grid->addWidget(new QLabel("Error Bar Column:", this), 2, 0);
    column = new QComboBox(this);
    column->setObjectName("166");
    grid->addWidget(column, 2, 1);
    auto* changeFile = new QPushButton("Change Error File", this);
    changeFile->setObjectName("168");
    auto* remove = new QPushButton("Remove Error Bars", this);
    remove->setObjectName("170");
    grid->addWidget(changeFile, 3, 0);
    grid->addWidget(remove, 3, 1);
    QDialogButtonBox* buttons = AddOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    Show();
    connect(changeFile, &QPushButton::clicked, this, [this, buttons] {
        // The new choice replaces the old one whole, including the column, so a column picked in
        // the list but not yet confirmed is lost. An empty result leaves everything as it was.
        if (const std::optional<ErrorBarChoice> next = this->change()) {
            choice = *next;
            Show();
        }
        FocusOk(*buttons);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Calls the base accept() because this class's own would first overwrite choice.column
        // from the list.
        choice.remove = true;
        confirmed = choice;
        QDialog::accept();
    });
}

// Rebuilds the file name and the column list from choice, so choice must be up to date before the
// call.
void ErrorBarDialog::Show()
{
    errorFile->setText(PathToQString(choice.errorFileName));
    column->clear();
    for (int entry = 1; entry <= choice.columnCount; ++entry)
        column->addItem(QString::number(entry));
    // Columns count from 1 and list entries from 0: column 3 is entry 2, and accept() adds the 1
    // back.
    column->setCurrentIndex(choice.column - 1);
}

void ErrorBarDialog::accept()
{
    // An empty list has the index -1, which gives column 0.
    choice.column = column->currentIndex() + 1;
    confirmed = choice;
    QDialog::accept();
}
