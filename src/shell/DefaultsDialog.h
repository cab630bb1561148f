#pragma once
// The Defaults dialog (115, "Plotanza Defaults"): the settings that new objects take and the
// prefix of data files' comment lines (173, empty for none), whether fits and smoothed traces get
// their own colour (check box 174), with the
// six lengths shown in the dialog's unit (inches, or centimetres: multiplied by 2.54) and every
// field checked on OK and on a unit switch.
#include <QDialog>
#include <map>
#include <optional>
#include <string>

#include "model/Settings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class DefaultsDialog : public QDialog {
public:
    DefaultsDialog(const Settings& settings, QWidget* parent = nullptr);

    // The settings as confirmed (lengths in inches); valid after the dialog was accepted.
    const Settings& Result() const { return working; }

    // The edit field of a control number (143 ... 173), for tests.
    QLineEdit* Field(int control) const;

    void accept() override;

private:
    void Show(const Settings& values);
    // Reads every field with its check into working, lengths as shown; false (after the message,
    // with the focus on the field) when one is refused.
    bool ReadFields();
    void SwitchUnits(int units);
    void Refuse(QLineEdit* field, const std::string& message);

    Settings working;
    int shownUnits = 0;
    std::map<int, QLineEdit*> fields;
    QButtonGroup* tickDirection;
    QButtonGroup* unitGroup;
    QCheckBox* derivedColours;  // 174
};

// The text shown for a number: the general format with six significant digits ("%g").
std::string GeneralNumber(double value);
