#pragma once
// Format Ticks and Labels (dialog 800) on a working copy of an axis's ticks: the layout, the
// label format and digits, the offsets, the label font and whether labels show. "Auto&matic
// Ticks" previews the layout the axis would choose. OK refuses a label interval below 1 and a
// tick spacing of 0 typed with automatic ticks off (the tick walks need both), with the focus
// on the field.
#include <QDialog>
#include <functional>
#include <optional>

#include "axes/tickstruct.h"
#include "platform/Host.h"
#include "shell/dialogs/FormFields.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class FormatTicksDialog : public QDialog {
public:
    FormatTicksDialog(const std::string& axisName, const tickstruct& initial,
                      const std::function<tickstruct(const tickstruct&)>& automaticLayout, Host& host,
                      LengthUnit units, QWidget* parent);

    // The working copy confirmed.
    const std::optional<tickstruct>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    LengthUnit units;  // of the lengths shown and typed
    void Show();
    void LayoutEdited();
    void DigitsEdited();
    void AutoDigitsClicked();
    void AutomaticTicksClicked();
    void ChooseFont();
    void ShowFont();

    std::string axisName;
    tickstruct copy;
    std::function<tickstruct(const tickstruct&)> automaticLayout;
    Host& host;
    bool autoDigitsState = false;
    bool autoTicksState = false;
    QLineEdit* spacing;
    QLineEdit* labelInterval;
    QLineEdit* firstLabel;
    QLineEdit* tickAngle;
    QLineEdit* minorLength;
    QLineEdit* majorLength;
    QLineEdit* offsetX;
    QLineEdit* offsetY;
    QLineEdit* digits;
    QCheckBox* autoTicks;
    QCheckBox* autoDigits;
    QCheckBox* hideLabels;
    QButtonGroup* format;
    QLabel* face;
    QLabel* size;
    QDialogButtonBox* buttons;
    std::optional<tickstruct> confirmed;
};
