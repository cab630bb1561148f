#pragma once
// What every format dialog of the program shares: the display unit (lengths are kept in inches
// and shown in centimetres when the "Units" setting is 1; each dialog is given it), the unit suffix of a label, numbers
// shown with six significant digits and read as the C library reads them, the warning box of a
// refused OK with the focus on the offending control, and the focus on OK after a nested dialog.
// Controls carry their resource number as object name, so tests find them by it.
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QString>
#include <optional>
#include <string>

#include "model/Dialogs.h"
#include "model/Messages.h"
#include "model/Settings.h"

class QDialog;
class QGridLayout;
class QLabel;

// The unit lengths are shown and typed in: the "Units" setting, 1 for centimetres.
enum class LengthUnit { Inches, Centimetres };
LengthUnit LengthUnitOf(const Settings& settings);

// The label text followed by " (cm):" or " (in.):" for the unit.
QString WithUnitSuffix(const char* label, LengthUnit unit);
// A length in inches as shown in the unit.
QString ShowLength(double inches, LengthUnit unit);
// A length shown in the unit, in inches.
double ShownToInches(double shown, LengthUnit unit);
// The number typed into field, read as a length in the unit, in inches (the length kept by
// ShowLengthIn while the field holds the text it showed).
double ReadLength(const QLineEdit& field, LengthUnit unit);
// A number with six significant digits in the C locale.
QString ShowNumber(double value);
// Shows value in field with six significant digits and keeps it: while the field holds the
// text shown, ReadNumber and ReadWholeNumber give value itself, so OK without an edit stores
// what was stored, not its rounding.
void ShowNumberIn(QLineEdit& field, double value);
// Shows a length in inches in the unit and keeps it: while the field holds the text shown,
// ReadLength gives inches itself.
void ShowLengthIn(QLineEdit& field, double inches, LengthUnit unit);
// The leading number of the field's first 19 characters as the C library's atof reads it
// (anything after it ignored; nothing numeric gives 0), whatever the desktop's locale; the
// number kept by ShowNumberIn while the field holds the text it showed.
double ReadNumber(const QLineEdit& field);
// The leading integer as atoi reads it (nothing numeric gives 0; clamped to the int range).
int ReadInteger(const QLineEdit& field);
// The number when the whole text (blanks around it allowed) is one, as the framework's field
// check reads it; nothing otherwise.
std::optional<double> ReadWholeNumber(const QLineEdit& field);
// The same reading, and whether the text starts with a number at all.
bool ReadsAsNumber(const QLineEdit& field);

// A line edit of at most 19 characters named by its resource number, with its label (buddy)
// placed at row, column and the edit beside it.
QLineEdit* AddEdit(QDialog& dialog, QGridLayout& grid, int control, const QString& label, int row, int column);
// A static text named by its resource number.
QLabel* AddStatic(QDialog& dialog, int control, const QString& text = {});

// The warning box of a refused OK (the program's caption, exclamation icon), then the focus on
// control with its text selected.
void Refuse(QWidget& dialog, QWidget* control, const std::string& message);
// The same for a refusal of the core's checks: its message with its argument, the focus on the
// child of dialog named by the refusal's control number.
void Refuse(QWidget& dialog, const DialogRefusal& refusal);
// "Please enter a number between %1 and %2." with both ends shown.
std::string NumberBetween(double minimum, double maximum);

// The OK and Cancel buttons; their accepted and rejected signals go to the dialog's accept and
// reject.
QDialogButtonBox* AddOkCancel(QDialog& dialog);
// After a nested dialog closed: the focus on OK.
void FocusOk(QDialogButtonBox& buttons);
