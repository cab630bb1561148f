/*
 * Shows a set of settings as editable text and turns the text back into settings once every field
 * passes its check. Show writes a Settings value into the widgets and ReadFields does the reverse
 * into working; SwitchUnits and accept both run ReadFields first, so neither converts a length
 * that was not just read from the form. The Lengths table drives every loop over the six lengths.
 * After a successful ReadFields, working holds lengths in the shown unit, and accept brings them
 * back to inches before the dialog closes.
 */
#include "shell/DefaultsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "model/Messages.h"
#include "platform/qt/CodePage.h"
#include "shell/dialogs/FormFields.h"
#include "platform/qt/HelpWindow.h"

namespace {
// The six lengths with their controls and checks (in the shown unit; none for the title
// spacing, which takes any number).
struct LengthField {
    // Both the key in the dialog's fields map and the object name of the edit, so a number listed
    // here must also be added in the constructor.
    int control;
    float Settings::*field;
    std::optional<SettingRange> range;
};
// The order counts: ReadFields goes through the table from the top and stops at the first refusal,
// so it decides which bad length is reported first.
const LengthField Lengths[] = {
    {143, &Settings::xAxisLength, SettingRanges::AxisLength},  {144, &Settings::yAxisLength, SettingRanges::AxisLength},
    {151, &Settings::labelSpacing, SettingRanges::LabelSpacing}, {156, &Settings::titleSpacing, std::nullopt},
    {165, &Settings::originX, SettingRanges::Origin},           {164, &Settings::originY, SettingRanges::Origin},
};

// A number as the field check reads it: blanks around it, nothing else after it; the C locale.
std::optional<double> ParseNumber(const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    // Empty or blank text is no number, rather than zero.
    if (!*begin)
        return std::nullopt;
    std::istringstream in(begin);
    // A new stream takes the global locale, which might expect a decimal comma; the classic one
    // makes "2.5" read the same everywhere.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail())
        return std::nullopt;
    // Extraction skips blanks, so "2.5 " leaves rest empty and passes, while "2.5cm" leaves "cm"
    // and "2.5 3" leaves "3", and both are refused.
    std::string rest;
    in >> rest;
    if (!rest.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole decimal numbers only, with blanks allowed on both sides; strtol skips the leading ones
// itself, so only the trailing ones need a loop.
std::optional<long> ParseInteger(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    while (*end == ' ' || *end == '\t')
        ++end;
    // For "12.5" the end pointer stops at the point, so the text is refused instead of being cut
    // to 12.
    return *end ? std::nullopt : std::optional<long>(value);
}
}

// Six digits hide the noise of a float widened to double: 0.1f is about 0.100000001 as a double
// and still shows as "0.1".
std::string GeneralNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;  // the default stream format is %g with six significant digits
    return out.str();
}

DefaultsDialog::DefaultsDialog(const Settings& settings, QWidget* parent) : QDialog(parent), working(settings)
{
    setWindowTitle("Plotanza Defaults");
    SetHelpTopic(*this, QStringLiteral("dlg-defaults"));
    auto* grid = new QGridLayout;
    // Registers the edit in fields under its control number. Show and ReadFields look fields up
    // with [], which would insert a null pointer for a number not added here.
    const auto addField = [&](int control, const char* label, int row, int column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(control));
        auto* text = new QLabel(label, this);
        // The buddy link makes the label's & shortcut move the focus to the edit.
        text->setBuddy(edit);
        grid->addWidget(text, row, column);
        grid->addWidget(edit, row, column + 1);
        fields[control] = edit;
    };
    addField(143, "&X Axis Length:", 0, 0);
    addField(144, "&Y Axis Length:", 1, 0);
    addField(165, "Origin Pos. (X):", 2, 0);
    addField(164, "Origin Pos. (Y):", 3, 0);
    addField(151, "Label Spacing:", 4, 0);
    addField(156, "Title Spacing:", 5, 0);
    addField(172, "Default Scale:", 6, 0);
    addField(146, "Label Font:", 0, 2);
    addField(145, "Label Font Size:", 1, 2);
    addField(148, "Title Font:", 2, 2);
    addField(147, "Title Font Size (pt.):", 3, 2);
    addField(154, "Symbol Font:", 4, 2);
    addField(152, "Symbol Font Size (pt.):", 5, 2);
    addField(155, "Symbol Character:", 6, 2);
    addField(173, "&Comment lines begin with:", 8, 0);

    // The two buttons get consecutive ids: 149 In and 150 Out, 157 Inch and 158 cm. Show,
    // ReadFields and SwitchUnits rely on these numbers.
    const auto radioPair = [&](const char* title, const char* first, const char* second, int firstId) {
        auto* box = new QGroupBox(title, this);
        auto* group = new QButtonGroup(this);
        auto* row = new QHBoxLayout(box);
        int id = firstId;
        for (const char* text : {first, second}) {
            auto* radio = new QRadioButton(text, box);
            radio->setObjectName(QString::number(id));
            group->addButton(radio, id++);
            row->addWidget(radio);
        }
        return std::pair{box, group};
    };
    auto [tickBox, tickGroup] = radioPair("Tick Direction:", "&In", "&Out", 149);
    auto [unitBox, unitButtons] = radioPair("Units", "Inch", "cm", 157);
    tickDirection = tickGroup;
    unitGroup = unitButtons;
    grid->addWidget(tickBox, 7, 0, 1, 2);
    grid->addWidget(unitBox, 7, 2, 1, 2);
    // idClicked comes from a user's click and not from setChecked, so Show and the step back in
    // SwitchUnits can check a button without starting another switch. Id 157 becomes unit 0 and
    // 158 becomes unit 1.
    connect(unitGroup, &QButtonGroup::idClicked, this, [this](int id) { SwitchUnits(id - 157); });

    derivedColours = new QCheckBox("&Fits and smoothed traces get their own colour", this);
    derivedColours->setObjectName("174");
    grid->addWidget(derivedColours, 9, 0, 1, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DefaultsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Any stored unit other than 1 is shown as inches. This must be set before Show, which checks
    // the unit button by it.
    shownUnits = working.units == 1 ? 1 : 0;
    // Only this copy is scaled for display, so working keeps its inches until the fields are read:
    // a 10 inch axis shows as 25.4.
    Settings shown = working;
    if (shownUnits == 1)
        for (const LengthField& length : Lengths)
            shown.*length.field = float(shown.*length.field * CentimetresPerInch);
    Show(shown);
}

// Uses find, so an unknown number gives null and adds no entry to the map.
QLineEdit* DefaultsDialog::Field(int control) const
{
    const auto it = fields.find(control);
    return it == fields.end() ? nullptr : it->second;
}

// Expects the lengths already in the shown unit and converts nothing. The unit button follows
// shownUnits, not values.units.
void DefaultsDialog::Show(const Settings& values)
{
    for (const LengthField& length : Lengths)
        fields[length.control]->setText(QString::fromStdString(GeneralNumber(values.*length.field)));
    fields[172]->setText(QString::fromStdString(GeneralNumber(values.scale)));
    fields[145]->setText(QString::number(values.labelSize));
    fields[147]->setText(QString::number(values.titleSize));
    fields[152]->setText(QString::number(values.symbolSize));
    fields[155]->setText(QString::number(values.symbolChar));
    fields[146]->setText(ToQString(values.labelFace));
    fields[148]->setText(ToQString(values.titleFace));
    fields[154]->setText(ToQString(values.symbolFace));
    fields[173]->setText(ToQString(values.commentPrefix));
    derivedColours->setChecked(values.derivedTraceColours);
    // Any tick direction other than 1 selects button 149.
    if (QAbstractButton* tick = tickDirection->button(values.tickDir == 1 ? 150 : 149))
        tick->setChecked(true);
    unitGroup->button(157 + shownUnits)->setChecked(true);
}

// The message box is modal, so focus and selection are set after it closes; the next key typed
// then replaces the refused text.
void DefaultsDialog::Refuse(QLineEdit* field, const std::string& message)
{
    QMessageBox::warning(this, ToQString(LoadString(MessageId::AppTitle)), ToQString(message));
    field->setFocus();
    field->selectAll();
}

bool DefaultsDialog::ReadFields()
{
    const auto number = [this](int control, std::optional<SettingRange> range) -> std::optional<double> {
        QLineEdit* field = fields[control];
        const std::optional<double> value = ParseNumber(FromQString(field->text()));
        if (!value) {
            Refuse(field, LoadString(MessageId::EnterNumber));
            return std::nullopt;
        }
        // Without a range, as for the title spacing, any finite number passes.
        if (range && !range->Holds(*value)) {
            Refuse(field, NumberBetween(range->minimum, range->maximum));
            return std::nullopt;
        }
        return value;
    };
    // An integer in range; text that is none (or, for an unsigned field, a negative one) is
    // refused with unreadable.
    const auto integer = [this](int control, SettingRange range, MessageId unreadable) -> std::optional<long> {
        QLineEdit* field = fields[control];
        const std::optional<long> value = ParseInteger(FromQString(field->text()));
        // The message passed in also selects the sign check: "-5" in the symbol character field
        // gets the unreadable message, while in a font size field it goes on to the range check.
        if (!value || (unreadable == MessageId::EnterPositiveInteger && *value < 0)) {
            Refuse(field, LoadString(unreadable));
            return std::nullopt;
        }
        if (!range.Holds(double(*value))) {
            Refuse(field, NumberBetween(range.minimum, range.maximum));
            return std::nullopt;
        }
        return value;
    };
    // Everything is collected in a copy that replaces working only at the end, so a refused field
    // leaves working as it was. Starting from working also keeps the settings that have no field
    // here, and units, which accept sets.
    Settings read = working;
    for (const LengthField& length : Lengths) {
        const std::optional<double> value = number(length.control, length.range);
        if (!value)
            return false;
        read.*length.field = float(*value);
    }
    const std::optional<double> scale = number(172, SettingRanges::Scale);
    if (!scale)
        return false;
    read.scale = float(*scale);
    const auto size = [&](int control) { return integer(control, SettingRanges::FontSize, MessageId::EnterInteger); };
    // Each number is read only when the one before it was good, so the user gets one message at a
    // time. A refusal leaves all later values empty, which lets the single test of symbolChar
    // cover all four.
    const std::optional<long> labelSize = size(145), titleSize = labelSize ? size(147) : std::nullopt;
    const std::optional<long> symbolSize = titleSize ? size(152) : std::nullopt;
    const std::optional<long> symbolChar =
        symbolSize ? integer(155, SettingRanges::SymbolChar, MessageId::EnterPositiveInteger) : std::nullopt;
    if (!symbolChar)
        return false;
    read.labelSize = int16_t(*labelSize);
    read.titleSize = int16_t(*titleSize);
    read.symbolSize = int16_t(*symbolSize);
    read.symbolChar = uint16_t(*symbolChar);
    read.labelFace = FromQString(fields[146]->text());
    read.titleFace = FromQString(fields[148]->text());
    read.symbolFace = FromQString(fields[154]->text());
    read.commentPrefix = FromQString(fields[173]->text());
    read.derivedTraceColours = derivedColours->isChecked();
    read.tickDir = int16_t(tickDirection->checkedId() == 150 ? 1 : 0);
    working = read;
    return true;
}

void DefaultsDialog::SwitchUnits(int units)
{
    if (units == shownUnits)
        return;
    // The fields are read while shownUnits still names the old unit, since that is the unit the
    // text is in.
    if (!ReadFields()) {
        // The click has already moved the check mark, so a refused switch has to put it back on
        // the unit still shown.
        unitGroup->button(157 + shownUnits)->setChecked(true);
        return;
    }
    // Going to centimetres, 10 becomes 25.4; going back, 25.4 becomes 10. Scale and font sizes are
    // not lengths and stay unchanged.
    const double factor = units == 1 ? CentimetresPerInch : 1.0 / CentimetresPerInch;
    for (const LengthField& length : Lengths)
        working.*length.field = float(working.*length.field * factor);
    // Must change before Show, or the old unit's button would be checked beside converted numbers.
    shownUnits = units;
    Show(working);
}

// A refused field returns before the base accept, so the dialog stays open for correction.
void DefaultsDialog::accept()
{
    if (!ReadFields())
        return;
    working.units = int16_t(shownUnits);
    // The lengths were just read as shown, so centimetres are divided back: 25.4 is stored as 10
    // inches.
    if (shownUnits == 1)
        for (const LengthField& length : Lengths)
            working.*length.field = float(working.*length.field / CentimetresPerInch);
    QDialog::accept();
}
