/*
 * Edits the placement, angle and scales of an embedded object and validates them one by one on OK.
 * The position and angle are shown through the functions that keep the exact value, the scales as
 * plain whole numbers. accept checks the fields from top to bottom and returns at the first that
 * gives no value, so later fields wait until the earlier ones pass; the result is built only after
 * all five have passed.
 */
#include "shell/dialogs/FormatOleObjectDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/dialogs/AnalysisDialogs.h"
#include "shell/dialogs/FormFields.h"
#include "platform/qt/HelpWindow.h"

namespace {
// The position accepted, in the unit shown, and the angle, in degrees.
constexpr double PositionLimit = 10000.0;
// Applied to both signs, so -360 and 360 bound the angle.
constexpr double AngleLimit = 360.0;
}

FormatOleObjectDialog::FormatOleObjectDialog(const OleObjectFormat& initial, LengthUnit units, QWidget* parent) : QDialog(parent), units(units)
{
    setWindowTitle("Format OLE Object");
    SetHelpTopic(*this, QStringLiteral("dlg-format-ole"));
    auto* position = new QGridLayout;
    QLabel* positionLabel = AddStatic(*this, 160, WithUnitSuffix("Position", units));
    position->addWidget(positionLabel, 0, 0, 1, 2);
    x = AddEdit(*this, *position, 101, "&X:", 1, 0);
    y = AddEdit(*this, *position, 102, "&Y:", 2, 0);
    angle = AddEdit(*this, *position, 103, "&Angle (deg):", 3, 0);

    auto* scale = new QGroupBox("&Scale", this);
    auto* scaleGrid = new QGridLayout(scale);
    xScale = AddEdit(*this, *scaleGrid, 104, "X:", 0, 0);
    yScale = AddEdit(*this, *scaleGrid, 105, "Y:", 1, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(position);
    layout->addWidget(scale);
    layout->addWidget(AddOkCancel(*this));

    ShowLengthIn(*x, initial.x, units);
    ShowLengthIn(*y, initial.y, units);
    ShowNumberIn(*angle, initial.angle);
    // Whole numbers survive the trip through text unchanged, so no value has to be kept with the
    // field.
    xScale->setText(QString::number(initial.xScale));
    yScale->setText(QString::number(initial.yScale));
}

void FormatOleObjectDialog::accept()
{
    // The limit applies to the number in the unit shown: 10000 means centimetres or inches,
    // depending on units. This value serves only as the check; the stored one is read again below.
    const std::optional<double> shownX = CheckedNumber(*this, *x, -PositionLimit, PositionLimit);
    if (!shownX)
        return;
    const std::optional<double> shownY = CheckedNumber(*this, *y, -PositionLimit, PositionLimit);
    if (!shownY)
        return;
    const std::optional<double> degrees = CheckedNumber(*this, *angle, -AngleLimit, AngleLimit);
    if (!degrees)
        return;
    // The lower end is 1, which rules out a zero scale.
    const std::optional<int> horizontal = CheckedUnsigned(*this, *xScale, 1, OleObjectFormat::ScaleLimit);
    if (!horizontal)
        return;
    const std::optional<int> vertical = CheckedUnsigned(*this, *yScale, 1, OleObjectFormat::ScaleLimit);
    if (!vertical)
        return;
    // The lengths as ReadLength gives them: exactly as stored while their text is as shown.
    confirmed = OleObjectFormat{float(ReadLength(*x, units)), float(ReadLength(*y, units)), *degrees, *horizontal, *vertical};
    QDialog::accept();
}
