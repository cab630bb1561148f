#pragma once
// Line Settings (dialog 900): whether a trace draws a line, symbols or both; the line's type,
// width (or thin, one pixel) and colour; the symbol font, size and colour, and the symbol
// character from a list of the codes 32 to 255, each drawn in the symbol font and colour: the
// font's plain marker shapes first, by name (circle, square, diamond, ...), then the others by code.
#include <QDialog>
#include <optional>

#include "data/TraceDialogs.h"
#include "platform/Host.h"
#include "shell/dialogs/FormFields.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LineSettingsDialog : public QDialog {
public:
    LineSettingsDialog(const LineFormat& initial, Host& host, LengthUnit units, QWidget* parent);

    const std::optional<LineFormat>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    LengthUnit units;  // of the lengths shown and typed
    void LinePart(bool on);
    void SymbolPart(bool on);
    void ShowSymbols();
    // The code of the symbol chosen in the list, 0 for none.
    int SelectedSymbol() const;
    void TypeChosen(int index);
    void WidthEdited();
    void ThinClicked();
    void ChooseColor();
    void ChooseFont();

    LineFormat working;
    Host& host;
    QButtonGroup* draws;
    QComboBox* type;
    QLineEdit* width;
    QPushButton* color;
    QCheckBox* thin;
    QLabel* face;
    QLabel* size;
    QComboBox* symbols;
    QPushButton* font;
    QDialogButtonBox* buttons;
    std::optional<LineFormat> confirmed;
};
