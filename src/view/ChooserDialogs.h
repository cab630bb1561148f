#pragma once
// The choosers over names: Select Data Set (550, list 551 "Data sets:"), Select Axis (600, list
// 603 "Axes:") and Format Object (1200, list 1201 "Format which object?"). Each is modal, lists
// the names it is given in their order (the core sorts them as a list box does) and answers the
// selected name on OK; nothing on Cancel or on OK without a selection. Select Data Set and Select
// Axis open with their first name selected.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

class ChooserDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { SelectDataSet, SelectAxis, FormatObject };

    ChooserDialog(Kind kind, const std::vector<std::string>& names, QWidget* parent);

    // The name selected when OK was pressed; nothing otherwise.
    const std::optional<std::string>& Chosen() const { return chosen; }
    QListWidget& List() { return *list; }

    void accept() override;

private:
    QListWidget* list;
    std::optional<std::string> chosen;
};

// Runs the dialog of kind over names; the chosen name.
std::optional<std::string> RunChooser(ChooserDialog::Kind kind, const std::vector<std::string>& names,
                                      QWidget* parent);
