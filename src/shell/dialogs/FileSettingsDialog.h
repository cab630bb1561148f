#pragma once
// File Settings (dialog 400): the columns a trace plots with their ranges, its description,
// origin and axes, sorting on X, and the buttons that make or format axes and the line, which
// act at once through the core.
#include <QDialog>
#include <optional>

#include "data/TraceDialogs.h"
#include "shell/dialogs/FormFields.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class FileSettingsDialog : public QDialog {
public:
    FileSettingsDialog(const FileSettingsInitial& initial, const FileSettingsActions& actions, LengthUnit units, QWidget* parent);

    const std::optional<TraceFormat>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    LengthUnit units;  // of the lengths shown and typed
    void ShowRange(int column, QLabel* minimum, QLabel* maximum);
    void ShowAxisOrigin(bool xDirection);
    // "Edit...": Format Axes on the axis selected in the list; nothing without a selection.
    void EditAxis(bool xDirection);
    void NewAxis(bool xDirection);
    TraceFormat Typed() const;

    const FileSettingsActions& actions;
    QComboBox* xColumn;
    QComboBox* yColumn;
    QLabel* xMin;
    QLabel* xMax;
    QLabel* yMin;
    QLabel* yMax;
    QLineEdit* description;
    QLineEdit* x;
    QLineEdit* y;
    QComboBox* xAxis;
    QComboBox* yAxis;
    QCheckBox* sortOnX;
    QDialogButtonBox* buttons;
    std::optional<TraceFormat> confirmed;
};
