/*
 * Edits a title's text, font, colour and distance on a working copy. ChooseFont changes the copy
 * at once, while the text and distance are taken from their fields only in accept(). The caller
 * sees nothing of this until accept() copies working to confirmed, so cancelling also drops a font
 * already chosen.
 */
#include "shell/dialogs/AxisTitleDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/CodePage.h"
#include "platform/qt/QtHost.h"
#include "shell/dialogs/FormFields.h"
#include "shell/dialogs/ScreenFonts.h"
#include "platform/qt/HelpWindow.h"

namespace {
// The distance accepted, in the unit shown.
constexpr double DistanceLimit = 10.0;
}

// A pixel size of 167 gives 167 * 72 / 1000 = 12.02, shown as "12 pt.".
QString TitleFontText(const FontDescription& font)
{
    // Resolved at 1000 pixels per inch one pixel is one unit of the description's height, and
    // the font's pixel size is its character height.
    const long points = std::lround(FontFromDescription(font, 1000.0).pixelSize() * 72.0 / 1000.0);
    return ToQString(font.FaceName()) + ", " + QString::number(points) + " pt.";
}

AxisTitleDialog::AxisTitleDialog(const TitleFormat& initial, Host& host, LengthUnit units, QWidget* parent)
    : QDialog(parent), units(units), working(initial), host(host)
{
    setWindowTitle("Axis Title");
    SetHelpTopic(*this, QStringLiteral("dlg-axis-title"));
    auto* grid = new QGridLayout;
    text = new QLineEdit(this);
    text->setObjectName("138");
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance('M') * 24);
    grid->addWidget(text, 0, 0, 1, 3);
    fontText = AddStatic(*this, 139);
    grid->addWidget(fontText, 1, 0, 1, 2);
    auto* font = new QPushButton("Font...", this);
    font->setObjectName("140");
    grid->addWidget(font, 1, 2);
    distance = AddEdit(*this, *grid, 141, WithUnitSuffix("Distance from Axis", units), 2, 0);
    buttons = AddOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    text->setText(ToQString(working.text));
    ShowLengthIn(*distance, working.distance, units);
    ShowFont();
    connect(font, &QPushButton::clicked, this, &AxisTitleDialog::ChooseFont);
}

void AxisTitleDialog::ShowFont() { fontText->setText(TitleFontText(working.font)); }

void AxisTitleDialog::ChooseFont()
{
    // The dialog is offered the current working font and colour, so a second visit starts from the
    // last choice.
    const std::optional<FontChoice> chosen = ChooseScreenFont(host, {working.font, 0, working.color});
    if (chosen) {
        // Read before the font is replaced, because the assignment overwrites the title's rotation
        // with that of the chosen font.
        const int16_t escapement = working.font.Escapement();
        working.font = chosen->font;
        working.font.SetWidth(0);
        working.font.SetEscapement(escapement);
        working.font.SetClipPrecision(FontDescription::RotationSafeClip);
        working.color = chosen->color;
        ShowFont();
    }
    // Runs after a cancelled choice too, so the focus returns to OK either way.
    FocusOk(*buttons);
}

void AxisTitleDialog::accept()
{
    // The number is checked as typed, before any conversion, so the greatest distance that can be
    // stored depends on the unit shown.
    const std::optional<double> typed = ReadWholeNumber(*distance);
    if (!typed) {
        Refuse(*this, distance, LoadString(MessageId::EnterNumber));
        return;
    }
    const double shown = *typed;
    if (shown < -DistanceLimit || shown > DistanceLimit) {
        Refuse(*this, distance, NumberBetween(-DistanceLimit, DistanceLimit));
        return;
    }
    // Nothing is written to working until the distance has passed; the text itself is unchecked
    // and may be empty.
    working.text = FromQString(text->text());
    // Reads the field a second time, now converting from the shown unit to the one the format
    // stores.
    working.distance = float(ReadLength(*distance, units));
    confirmed = working;
    QDialog::accept();
}
