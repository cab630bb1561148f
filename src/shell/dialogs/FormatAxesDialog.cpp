/*
 * Edits the format of one axis and hands it back only after a check has passed. The constructor
 * fills the fields from the initial values; from then on autoState holds whether the limits are
 * automatic, and the Auto box merely mirrors it. Typing a limit turns it off, and a click on the
 * box toggles it, fetching fresh limits when it goes on. On OK, Typed gathers the fields into an
 * AxisFormat, which the check action either refuses, leaving the dialog open, or lets through to
 * be confirmed.
 */
#include "shell/dialogs/FormatAxesDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/CodePage.h"
#include "shell/dialogs/FormFields.h"
#include "platform/qt/HelpWindow.h"

// actions is kept by reference and called while the dialog runs, so it must outlive the dialog;
// initial is read only during construction.
FormatAxesDialog::FormatAxesDialog(const FormatAxesInitial& initial, const FormatAxesActions& actions,
                                   LengthUnit units, QWidget* parent)
    : QDialog(parent), units(units), actions(actions), hasData(initial.dataRange.has_value())
{
    setWindowTitle("Format Axes");
    SetHelpTopic(*this, QStringLiteral("dlg-format-axes"));
    auto* grid = new QGridLayout;
    name = AddEdit(*this, *grid, 108, "&Name:", 0, 0);
    name->setMaxLength(32767);  // the whole name the graph holds, however long
    length = AddEdit(*this, *grid, 111, WithUnitSuffix("Len&gth", units), 1, 0);
    start = AddEdit(*this, *grid, 1104, "&Start:", 2, 0);
    end = AddEdit(*this, *grid, 1105, "&End:", 3, 0);
    QLabel* smallest = AddStatic(*this, 301, hasData ? ShowNumber(initial.dataRange->first) : " ");
    QLabel* largest = AddStatic(*this, 302, hasData ? ShowNumber(initial.dataRange->second) : " ");
    grid->addWidget(smallest, 2, 2);
    grid->addWidget(largest, 3, 2);
    grid->addWidget(new QLabel(WithUnitSuffix("Position", units), this), 4, 0, 1, 3);
    x = AddEdit(*this, *grid, 309, "&X:", 5, 0);
    y = AddEdit(*this, *grid, 311, "&Y:", 6, 0);

    autoBox = new QCheckBox("&Auto", this);
    autoBox->setObjectName("107");
    // Needed to show the indeterminate state. It also makes a user's click step through three
    // states, which AutoClicked overrides.
    autoBox->setTristate(true);
    logBox = new QCheckBox("L&og", this);
    logBox->setObjectName("117");
    auto* title = new QPushButton("&Title...", this);
    title->setObjectName("142");
    auto* ticks = new QPushButton("Ticks and &Labels ...", this);
    ticks->setObjectName("123");
    auto* side = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{autoBox, logBox, title, ticks})
        side->addWidget(widget);
    side->addStretch();
    grid->addLayout(side, 0, 3, 7, 1);

    buttons = AddOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Opening: the limits, then the rest; the Auto box alone tells the limits are automatic.
    const AxisFormat& values = initial.values;
    // Automatic limits need plotted data: the flag is dropped when there is no data range, and
    // Typed then reports false.
    autoState = hasData && values.autoLimits;
    ShowLimits(values);
    autoBox->setCheckState(!hasData ? Qt::PartiallyChecked : autoState ? Qt::Checked : Qt::Unchecked);
    ShowLengthIn(*x, values.x, units);
    ShowLengthIn(*y, values.y, units);
    ShowLengthIn(*length, values.length, units);
    name->setText(ToQString(values.name));

    // textEdited is sent for the user's typing but not for setText, so limits shown by the dialog
    // itself do not turn the automatic state off.
    connect(start, &QLineEdit::textEdited, this, &FormatAxesDialog::LimitEdited);
    connect(end, &QLineEdit::textEdited, this, &FormatAxesDialog::LimitEdited);
    // clicked is not sent by setCheckState, so the handler can correct the box without calling
    // itself again.
    connect(autoBox, &QCheckBox::clicked, this, &FormatAxesDialog::AutoClicked);
    connect(title, &QPushButton::clicked, this, [this] {
        // Inside the constructor the plain name actions means the parameter; this-> reaches the
        // member, which is still valid when the button is clicked later.
        this->actions.title();
        FocusOk(*buttons);
    });
    connect(ticks, &QPushButton::clicked, this, [this] {
        this->actions.ticks();
        FocusOk(*buttons);
    });
}

void FormatAxesDialog::ShowLimits(const AxisFormat& values)
{
    ShowNumberIn(*start, values.start);
    ShowNumberIn(*end, values.end);
    // An absent logScale disables the box and clears it; a present one, true or false, enables it.
    logBox->setEnabled(values.logScale.has_value());
    logBox->setChecked(values.logScale.value_or(false));
}

void FormatAxesDialog::LimitEdited()
{
    // Without data the box stays indeterminate, whatever is typed.
    if (hasData) {
        autoState = false;
        autoBox->setCheckState(Qt::Unchecked);
    }
    // Log is offered only while both limits are above zero: 0.1 and 100 enable it, 0 and 100 do
    // not. Disabling keeps the check mark, so the earlier choice is back once the limits allow it
    // again.
    logBox->setEnabled(ReadsAsNumber(*start) && ReadsAsNumber(*end) && ReadNumber(*start) > 0.0 &&
                       ReadNumber(*end) > 0.0);
}

void FormatAxesDialog::AutoClicked()
{
    // The box shows the dialog's state, not a state of its own cycle.
    if (!hasData) {
        // Qt has already moved the box to its next state when clicked arrives, so the state is set
        // back here.
        autoBox->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Switching off leaves the limits in the fields as they are, as a starting point for typing.
    if (autoState) {
        autoState = false;
        autoBox->setCheckState(Qt::Unchecked);
        return;
    }
    // Only the limits and the availability of Log are taken from the result; the check mark of Log
    // stays as the user left it.
    const AxisFormat shown = actions.autoLimits();
    ShowNumberIn(*start, shown.start);
    ShowNumberIn(*end, shown.end);
    logBox->setEnabled(shown.logScale.has_value());
    autoState = true;
    autoBox->setCheckState(Qt::Checked);
}

AxisFormat FormatAxesDialog::Typed() const
{
    AxisFormat values;
    values.name = FromQString(name->text());
    values.length = float(ReadLength(*length, units));
    values.x = float(ReadLength(*x, units));
    values.y = float(ReadLength(*y, units));
    values.start = ReadNumber(*start);
    values.end = ReadNumber(*end);
    values.autoLimits = autoState;
    // A disabled box leaves logScale empty even if its check mark is set, so "not available" stays
    // distinct from "off".
    if (logBox->isEnabled())
        values.logScale = logBox->isChecked();
    return values;
}

void FormatAxesDialog::accept()
{
    const AxisFormat values = Typed();
    if (const std::optional<DialogRefusal> refusal = actions.check(values)) {
        Refuse(*this, *refusal);
        return;
    }
    confirmed = values;
    QDialog::accept();
}
