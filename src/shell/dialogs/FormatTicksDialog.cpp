#include "shell/dialogs/FormatTicksDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "axes/AxisMapping.h"
#include "platform/qt/CodePage.h"
#include "shell/dialogs/FormFields.h"
#include "shell/dialogs/ScreenFonts.h"
#include "platform/qt/HelpWindow.h"

namespace {
// The radio buttons' resource numbers and the label formats they stand for.
constexpr int DecimalButton = 811, ExponentialButton = 812, AutoButton = 813;
// Any id other than the first two gives 1, including the -1 a button group reports when nothing is
// checked.
int16_t FormatOf(int button) { return button == DecimalButton ? 2 : button == ExponentialButton ? 3 : 1; }
// The inverse of FormatOf: 2 and 3 have their own buttons, and every other stored value shows as
// Auto.
int ButtonOf(int16_t labelFormat) { return labelFormat == 2 ? DecimalButton : labelFormat == 3 ? ExponentialButton : AutoButton; }
}

// The layout function is copied into the dialog, but host is held by reference and must outlive
// it.
FormatTicksDialog::FormatTicksDialog(const std::string& axisName, const tickstruct& initial,
                                     const std::function<tickstruct(const tickstruct&)>& automaticLayout,
                                     Host& host, LengthUnit units, QWidget* parent)
    : QDialog(parent), units(units), axisName(axisName), copy(initial), automaticLayout(automaticLayout), host(host)
{
    // Two columns: the layout fields on the left, evenly spaced, and the format and offset
    // groups on the right; the font row and the buttons below both.
    auto* grid = new QGridLayout;
    spacing = AddEdit(*this, *grid, 814, "Tick &Spacing:", 0, 0);
    labelInterval = AddEdit(*this, *grid, 815, "Label &Interval:", 1, 0);
    firstLabel = AddEdit(*this, *grid, 816, "&First Label:", 2, 0);
    tickAngle = AddEdit(*this, *grid, 817, "Tick &Angle:", 3, 0);
    minorLength = AddEdit(*this, *grid, 819, WithUnitSuffix("Mi&nor Tick Length", units), 4, 0);
    majorLength = AddEdit(*this, *grid, 820, WithUnitSuffix("Ma&jor Tick Length", units), 5, 0);
    autoTicks = new QCheckBox("Auto&matic Ticks", this);
    autoTicks->setObjectName("833");
    grid->addWidget(autoTicks, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);

    auto* formatBox = new QGroupBox("Format", this);
    auto* formatColumn = new QVBoxLayout(formatBox);
    format = new QButtonGroup(this);
    for (auto [id, text] : {std::pair{DecimalButton, "&Decimal"}, {ExponentialButton, "&Exponential"}, {AutoButton, "A&uto"}}) {
        auto* radio = new QRadioButton(text, formatBox);
        radio->setObjectName(QString::number(id));
        // The resource number doubles as the group id, so checkedId can go straight to FormatOf.
        format->addButton(radio, id);
        formatColumn->addWidget(radio);
    }
    auto* digitsRow = new QGridLayout;
    digits = AddEdit(*this, *digitsRow, 824, "&Decimal Digits:", 0, 0);
    autoDigits = new QCheckBox("Au&to", this);
    autoDigits->setObjectName("825");
    digitsRow->addWidget(autoDigits, 0, 2);
    formatColumn->addLayout(digitsRow);

    auto* offsetBox = new QGroupBox(WithUnitSuffix("Label Offset", units), this);
    auto* offsetGrid = new QGridLayout(offsetBox);
    offsetX = AddEdit(*this, *offsetGrid, 822, "&X:", 0, 0);
    offsetY = AddEdit(*this, *offsetGrid, 823, "&Y:", 1, 0);
    auto* groups = new QVBoxLayout;
    groups->addWidget(formatBox);
    groups->addWidget(offsetBox);
    groups->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(grid);
    columns->addLayout(groups);

    auto* fontRow = new QGridLayout;
    fontRow->addWidget(new QLabel("Font:", this), 0, 0);
    face = AddStatic(*this, 828);
    fontRow->addWidget(face, 0, 1);
    fontRow->addWidget(new QLabel("Size:", this), 1, 0);
    size = AddStatic(*this, 829);
    fontRow->addWidget(size, 1, 1);
    auto* fonts = new QPushButton("&Fonts...", this);
    fonts->setObjectName("830");
    fontRow->addWidget(fonts, 0, 2);
    hideLabels = new QCheckBox("&Hide Labels", this);
    hideLabels->setObjectName("832");
    fontRow->addWidget(hideLabels, 1, 2);

    buttons = AddOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(fontRow);
    layout->addWidget(buttons);

    Show();
    // Set here and not in Show, so that the automatic-ticks preview leaves the user's choice
    // alone. The box has the opposite sense to showLabels.
    hideLabels->setChecked(copy.showLabels == 0);

    for (QLineEdit* field : {spacing, labelInterval, firstLabel, tickAngle, minorLength, majorLength})
        connect(field, &QLineEdit::textEdited, this, &FormatTicksDialog::LayoutEdited);
    // The Auto format button is left out: choosing it does not turn automatic ticks off.
    for (int id : {DecimalButton, ExponentialButton})
        connect(format->button(id), &QAbstractButton::clicked, this, &FormatTicksDialog::LayoutEdited);
    connect(digits, &QLineEdit::textEdited, this, &FormatTicksDialog::DigitsEdited);
    connect(autoDigits, &QCheckBox::clicked, this, &FormatTicksDialog::AutoDigitsClicked);
    connect(autoTicks, &QCheckBox::clicked, this, &FormatTicksDialog::AutomaticTicksClicked);
    connect(fonts, &QPushButton::clicked, this, &FormatTicksDialog::ChooseFont);
}

// Opening, and the refresh after the automatic-ticks preview: every control from the copy.
void FormatTicksDialog::Show()
{
    ShowNumberIn(*spacing, copy.spacing);
    labelInterval->setText(QString::number(copy.labelInterval));
    ShowNumberIn(*firstLabel, copy.firstLabel);
    tickAngle->setText(QString::number(copy.tickAngle));
    ShowLengthIn(*minorLength, copy.minorLength, units);
    ShowLengthIn(*majorLength, copy.majorLength, units);
    ShowLengthIn(*offsetX, copy.labelOffsetX, units);
    ShowLengthIn(*offsetY, copy.labelOffsetY, units);
    format->button(ButtonOf(copy.labelFormat))->setChecked(true);
    autoDigitsState = copy.autoDigits != 0;
    autoDigits->setChecked(autoDigitsState);
    if (!autoDigitsState)
        digits->setText(QString::number(copy.digits));
    autoTicksState = copy.autoTicks != 0;
    autoTicks->setChecked(autoTicksState);
    ShowFont();
    setWindowTitle("Format Ticks- " + ToQString(axisName));
    SetHelpTopic(*this, QStringLiteral("dlg-format-ticks"));
}

void FormatTicksDialog::ShowFont()
{
    const std::string faceName = copy.labelFont.FaceName();
    face->setText(ToQString(faceName.empty() ? LoadString(MessageId::SystemDefault) : faceName));
    // The size is kept in tenths of a point and the division drops the fraction: 120 shows as 12,
    // 105 as 10.
    size->setText(QString::number(copy.labelPointSize / 10));
}

// Any hand edit of the layout ends automatic ticks. Box and flag must change together, since
// AutomaticTicksClicked decides by the flag and accept by the box.
void FormatTicksDialog::LayoutEdited()
{
    autoTicks->setChecked(false);
    autoTicksState = false;
}

// Typing a digit count implies manual digits and a manual layout. It also implies a format that
// uses the count, so Auto moves to Decimal while Exponential is kept.
void FormatTicksDialog::DigitsEdited()
{
    autoDigits->setChecked(false);
    autoDigitsState = false;
    LayoutEdited();
    if (format->checkedId() == AutoButton)
        format->button(DecimalButton)->setChecked(true);
}

void FormatTicksDialog::AutoDigitsClicked()
{
    // Qt has already toggled the box when clicked arrives, so the flag tells what it was before;
    // the box is then set to match the new state.
    if (autoDigitsState) {
        // The number comes back from the copy, since the field was blanked while the digits were
        // automatic.
        digits->setText(QString::number(copy.digits));
        autoDigits->setChecked(false);
        autoDigitsState = false;
    } else {
        digits->setText("   ");
        autoDigits->setChecked(true);
        autoDigitsState = true;
    }
}

void FormatTicksDialog::AutomaticTicksClicked()
{
    // Turning the box off changes no field, so the automatic layout stays as a starting point for
    // editing.
    if (autoTicksState) {
        autoTicks->setChecked(false);
        autoTicksState = false;
        return;
    }
    // The layout is computed from the copy, not from the text in the fields, and Show then
    // rewrites the fields from the result.
    copy = automaticLayout(copy);
    Show();
    // Follows Show because Show sets the box and the flag from the returned copy's autoTicks,
    // which need not be set.
    autoTicks->setChecked(true);
    autoTicksState = true;
}

// Starts from the copy's font and colour each time; the chooser works in screen pixels.
void FormatTicksDialog::ChooseFont()
{
    const std::optional<FontChoice> chosen =
        ChooseScreenFont(host, {copy.labelFont, copy.labelPointSize, copy.labelColor});
    // Without a choice, the font, size and colour stay as they were.
    if (chosen) {
        copy.labelFont = chosen->font;
        copy.labelPointSize = ClampToInt16(chosen->pointSizeTenths);
        copy.labelColor = chosen->color;
        ShowFont();
    }
    FocusOk(*buttons);
}

// Works on a second copy, so a refused OK leaves both the working copy and confirmed unchanged and
// the user can go on editing.
void FormatTicksDialog::accept()
{
    tickstruct result = copy;
    result.showLabels = hideLabels->isChecked() ? 0 : 1;
    result.labelOffsetX = float(ReadLength(*offsetX, units));
    result.labelOffsetY = float(ReadLength(*offsetY, units));
    // Automatic ticks take only label visibility and offsets from the controls; the layout comes
    // from the copy. A layout field edited by hand would have cleared this box, so no typed layout
    // is passed over.
    if (autoTicks->isChecked()) {
        result.autoTicks = 1;
        confirmed = result;
        QDialog::accept();
        return;
    }
    result.autoTicks = 0;
    result.spacing = ReadNumber(*spacing);
    // Only zero is refused; a negative spacing passes.
    if (result.spacing == 0.0) {
        Refuse(*this, spacing, LoadString(MessageId::EnterNonzeroNumber));
        return;
    }
    const int interval = ReadInteger(*labelInterval);
    // Checked as an int before narrowing: 32768 would otherwise turn into -32768 in the 16-bit
    // field.
    if (interval < 1 || interval > INT16_MAX) {
        Refuse(*this, labelInterval, LoadString(MessageId::EnterPositiveInteger));
        return;
    }
    result.labelInterval = int16_t(interval);
    result.firstLabel = ReadNumber(*firstLabel);
    // The angle is limited, not refused: 40000 is stored as 32767.
    result.tickAngle = ClampToInt16(ReadInteger(*tickAngle));
    result.minorLength = float(ReadLength(*minorLength, units));
    result.majorLength = float(ReadLength(*majorLength, units));
    result.labelFormat = FormatOf(format->checkedId());
    result.autoDigits = autoDigits->isChecked() ? 1 : 0;
    // With automatic digits the field may hold only blanks, so the result keeps the copy's number.
    if (!autoDigits->isChecked())
        result.digits = ClampToInt16(ReadInteger(*digits));
    confirmed = result;
    QDialog::accept();
}
