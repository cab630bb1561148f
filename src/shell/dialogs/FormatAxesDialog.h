#pragma once
// Format Axes (dialog 300): name, length, limits with the plotted range beside them, origin, the
// three-state Auto box (indeterminate when no trace plots along the axis) and Log, and the
// buttons for the title and the ticks, which act on the axis at once through the core.
#include <QDialog>
#include <optional>

#include "axes/AxisDialogs.h"
#include "shell/dialogs/FormFields.h"

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

class FormatAxesDialog : public QDialog {
public:
    FormatAxesDialog(const FormatAxesInitial& initial, const FormatAxesActions& actions, LengthUnit units, QWidget* parent);

    // The values confirmed; set once OK passed the core's check.
    const std::optional<AxisFormat>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    LengthUnit units;  // of the lengths shown and typed
    void ShowLimits(const AxisFormat& values);
    void LimitEdited();
    void AutoClicked();
    AxisFormat Typed() const;

    const FormatAxesActions& actions;
    bool hasData;
    bool autoState = false;
    QLineEdit* name;
    QLineEdit* length;
    QLineEdit* start;
    QLineEdit* end;
    QLineEdit* x;
    QLineEdit* y;
    QCheckBox* autoBox;
    QCheckBox* logBox;
    QDialogButtonBox* buttons;
    std::optional<AxisFormat> confirmed;
};
