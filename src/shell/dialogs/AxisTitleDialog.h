#pragma once
// The Axis Title dialog (114): the text, its font and colour, and the distance from the axis
// (-10 to 10 in the unit shown). A new font keeps the title's rotation.
#include <QDialog>
#include <optional>

#include "axes/AxisDialogs.h"
#include "platform/Host.h"
#include "shell/dialogs/FormFields.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class AxisTitleDialog : public QDialog {
public:
    AxisTitleDialog(const TitleFormat& initial, Host& host, LengthUnit units, QWidget* parent);

    const std::optional<TitleFormat>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    LengthUnit units;  // of the lengths shown and typed
    void ChooseFont();
    void ShowFont();

    TitleFormat working;
    Host& host;
    QLineEdit* text;
    QLineEdit* distance;
    QLabel* fontText;
    QDialogButtonBox* buttons;
    std::optional<TitleFormat> confirmed;
};

// The font as the dialog describes it: "face, N pt.", N the character height (cell height less
// internal leading) of the description, whose height is in 1/1000 inch, in points, rounded.
QString TitleFontText(const FontDescription& font);
