/*
 * Builds labelled fields and carries numbers into and out of them without losing precision. A
 * number shown is stored as dynamic properties on its own line edit, next to the text it produced;
 * the readers compare that text with the current one and return the stored value on a match,
 * otherwise they parse what was typed. Lengths take the same path with one more property, in
 * inches. Refusals look up their control by the object name given when it was added, so these
 * names must match the control numbers the checks report.
 */
#include "shell/dialogs/FormFields.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>
#include <algorithm>
#include <climits>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "data/TextToDouble.h"
#include "platform/qt/CodePage.h"
#include "shell/DefaultsDialog.h"

namespace {
// Texts are read up to 19 characters (20 with the terminator).
constexpr qsizetype ReadLimit = 19;


std::string Typed(const QLineEdit& field) { return FromQString(field.text().left(ReadLimit)); }

// Properties of a field that shows a kept value: the text shown, the value in the unit shown
// and, for a length, in inches.
constexpr const char* KeptText = "keptText";
constexpr const char* KeptShown = "keptShown";
constexpr const char* KeptInches = "keptInches";

// The value kept under name while the field holds the text it showed; nothing once edited.
std::optional<double> Kept(const QLineEdit& field, const char* name)
{
    const QVariant text = field.property(KeptText);
    const QVariant value = field.property(name);
    // Comparing texts is the whole test for an edit: a change that is typed and then undone by
    // hand counts as unedited. A property that was never set, or was cleared, is invalid and gives
    // no kept value.
    if (!text.isValid() || !value.isValid() || text.toString() != field.text())
        return std::nullopt;
    return value.toDouble();
}

// The C locale, made once for the process's number reading.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}
}

LengthUnit LengthUnitOf(const Settings& settings)
{
    return settings.units == 1 ? LengthUnit::Centimetres : LengthUnit::Inches;
}

QString WithUnitSuffix(const char* label, LengthUnit unit)
{
    return QString(label) +
           ToQString(LoadString(unit == LengthUnit::Centimetres ? MessageId::UnitCentimetres : MessageId::UnitInches));
}

QString ShowLength(double inches, LengthUnit unit)
{
    return ShowNumber(unit == LengthUnit::Centimetres ? inches * CentimetresPerInch : inches);
}

double ShownToInches(double shown, LengthUnit unit)
{
    return unit == LengthUnit::Centimetres ? shown / CentimetresPerInch : shown;
}

double ReadLength(const QLineEdit& field, LengthUnit unit)
{
    // Converting the shown centimetres back need not restore the stored inches exactly, so the
    // kept inches win while the text is untouched.
    if (const std::optional<double> inches = Kept(field, KeptInches))
        return *inches;
    return ShownToInches(ReadNumber(field), unit);
}

QString ShowNumber(double value) { return QString::fromStdString(GeneralNumber(value)); }

void ShowNumberIn(QLineEdit& field, double value)
{
    field.setText(ShowNumber(value));
    // Taken from the field, not from ShowNumber, because the field cuts text to its maximum
    // length; the uncut text would then never match in Kept.
    field.setProperty(KeptText, field.text());
    field.setProperty(KeptShown, value);
    // Removes the inches of an earlier ShowLengthIn, so that a plain number shown later in the
    // same field is not read as that old length.
    field.setProperty(KeptInches, QVariant());
}

void ShowLengthIn(QLineEdit& field, double inches, LengthUnit unit)
{
    ShowNumberIn(field, unit == LengthUnit::Centimetres ? inches * CentimetresPerInch : inches);
    // Has to come after ShowNumberIn, which clears this property.
    field.setProperty(KeptInches, inches);
}

double ReadNumber(const QLineEdit& field)
{
    if (const std::optional<double> kept = Kept(field, KeptShown))
        return *kept;
    const std::string text = Typed(field);
    // In the C locale the decimal separator is a point: "1.5" gives 1.5, while "1,5" stops at the
    // comma and gives 1.
    return strtod_l(text.c_str(), nullptr, CLocale());
}

std::optional<double> ReadWholeNumber(const QLineEdit& field)
{
    // A kept infinity or NaN is passed over, and the text, which must be finite too, decides.
    if (const std::optional<double> kept = Kept(field, KeptShown); kept && std::isfinite(*kept))
        return kept;
    const std::optional<double> value = TextToDouble(FromQString(field.text().trimmed()));
    return value && std::isfinite(*value) ? value : std::nullopt;
}

bool ReadsAsNumber(const QLineEdit& field)
{
    const std::string text = Typed(field);
    char* end = nullptr;
    strtod_l(text.c_str(), &end, CLocale());
    // When nothing converts, strtod_l leaves end at the start of the text: "abc" gives false, "3x"
    // gives true.
    return end != text.c_str();
}

int ReadInteger(const QLineEdit& field)
{
    const std::string text = Typed(field);
    const long value = strtol_l(text.c_str(), nullptr, 10, CLocale());
    // Where long is wider than int, a plain cast would wrap: 3000000000 is held at 2147483647
    // instead. A fraction is dropped, as parsing stops at the point.
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

QLineEdit* AddEdit(QDialog& dialog, QGridLayout& grid, int control, const QString& label, int row, int column)
{
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QString::number(control));
    edit->setMaxLength(int(ReadLimit));
    auto* text = new QLabel(label, &dialog);
    text->setBuddy(edit);
    grid.addWidget(text, row, column);
    grid.addWidget(edit, row, column + 1);
    return edit;
}

QLabel* AddStatic(QDialog& dialog, int control, const QString& text)
{
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QString::number(control));
    // Reserves room for a signed number with an exponent, even while the text is still empty or
    // short.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("-0.000000e+000"));
    return label;
}

void Refuse(QWidget& dialog, QWidget* control, const std::string& message)
{
    // The call returns once the box is closed, so the focus set below stays with the dialog's
    // control.
    QMessageBox::warning(&dialog, ToQString(LoadString(MessageId::AppTitle)), ToQString(message));
    if (!control)
        return;
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void Refuse(QWidget& dialog, const DialogRefusal& refusal)
{
    // findChild gives null when no child has that name; the message is then shown without moving
    // the focus.
    Refuse(dialog, dialog.findChild<QWidget*>(QString::number(refusal.control)),
           FormatMessage(refusal.message, refusal.argument));
}

std::string NumberBetween(double minimum, double maximum)
{
    std::string text = LoadString(MessageId::EnterNumberBetween);
    // The message must contain both markers: replace throws std::out_of_range when find comes back
    // with npos.
    text.replace(text.find("%1"), 2, GeneralNumber(minimum));
    text.replace(text.find("%2"), 2, GeneralNumber(maximum));
    return text;
}

QDialogButtonBox* AddOkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    // accept is virtual, so a dialog's override runs here and can keep the dialog open by not
    // calling QDialog::accept.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void FocusOk(QDialogButtonBox& buttons) { buttons.button(QDialogButtonBox::Ok)->setFocus(); }
