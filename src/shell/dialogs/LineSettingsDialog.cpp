#include "shell/dialogs/LineSettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "axes/AxisMapping.h"
#include "platform/qt/CodePage.h"
#include "shell/dialogs/FormFields.h"
#include "shell/dialogs/ScreenFonts.h"
#include "platform/qt/HelpWindow.h"

namespace {
constexpr int LineButton = 909, SymbolButton = 910, BothButton = 911;
constexpr MessageId LineTypes[] = {MessageId::LineSolid, MessageId::LineDash, MessageId::LineDot,
                                   MessageId::LineDashDot, MessageId::LineDashDotDot};
// The symbol list holds the character codes FirstSymbol .. 255.
constexpr int FirstSymbol = 32;

// The entry of code in the list: for a symbol font the byte is the glyph code, otherwise a
// Windows-1252 character.
QString SymbolEntry(int code, const FontDescription& font)
{
    if (font.CharSet() == FontDescription::SymbolCharSet)
        return QString(QChar(code));
    return ToQString(std::string(1, char(code)));
}
}

LineSettingsDialog::LineSettingsDialog(const LineFormat& initial, Host& host, LengthUnit units, QWidget* parent)
    : QDialog(parent), units(units), working(initial), host(host)
{
    setWindowTitle("Line Settings");
    SetHelpTopic(*this, QStringLiteral("dlg-line-settings"));
    auto* drawsRow = new QHBoxLayout;
    draws = new QButtonGroup(this);
    for (auto [id, text] : {std::pair{LineButton, "&Line"}, {SymbolButton, "&Symbol"}, {BothButton, "&Both"}}) {
        auto* radio = new QRadioButton(text, this);
        radio->setObjectName(QString::number(id));
        draws->addButton(radio, id);
        drawsRow->addWidget(radio);
    }

    auto* lineBox = new QGroupBox("Line", this);
    auto* lineGrid = new QGridLayout(lineBox);
    type = new QComboBox(this);
    type->setObjectName("903");
    auto* typeLabel = new QLabel("&Type:", this);
    typeLabel->setBuddy(type);
    lineGrid->addWidget(typeLabel, 0, 0);
    lineGrid->addWidget(type, 0, 1);
    width = AddEdit(*this, *lineGrid, 904, WithUnitSuffix("&Width", units), 1, 0);
    thin = new QCheckBox("T&hin (one pixel)", this);
    thin->setObjectName("907");
    lineGrid->addWidget(thin, 2, 0, 1, 2);
    color = new QPushButton("&Color...", this);
    color->setObjectName("906");
    lineGrid->addWidget(color, 3, 0);

    auto* symbolBox = new QGroupBox("Symbol", this);
    auto* symbolGrid = new QGridLayout(symbolBox);
    symbolGrid->addWidget(new QLabel("Font: ", this), 0, 0);
    face = AddStatic(*this, 828);
    symbolGrid->addWidget(face, 0, 1);
    symbolGrid->addWidget(new QLabel("Size:", this), 1, 0);
    size = AddStatic(*this, 829);
    symbolGrid->addWidget(size, 1, 1);
    symbols = new QComboBox(this);
    symbols->setObjectName("913");
    symbols->setMaxVisibleItems(16);
    symbolGrid->addWidget(symbols, 2, 0, 1, 2);
    font = new QPushButton("&Font...", this);
    font->setObjectName("914");
    symbolGrid->addWidget(font, 3, 0);

    auto* parts = new QHBoxLayout;
    parts->addWidget(lineBox);
    parts->addWidget(symbolBox);
    buttons = AddOkCancel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(drawsRow);
    layout->addLayout(parts);
    layout->addWidget(buttons);

    const int chosen = working.draws == LineFormat::Draws::Both      ? BothButton
                       : working.draws == LineFormat::Draws::Symbols ? SymbolButton
                                                                     : LineButton;
    draws->button(chosen)->setChecked(true);
    LinePart(chosen != SymbolButton);
    SymbolPart(chosen != LineButton);

    connect(draws, &QButtonGroup::idClicked, this, [this](int id) {
        LinePart(id != SymbolButton);
        SymbolPart(id != LineButton);
    });
    connect(type, &QComboBox::activated, this, &LineSettingsDialog::TypeChosen);
    connect(width, &QLineEdit::textEdited, this, &LineSettingsDialog::WidthEdited);
    connect(thin, &QCheckBox::clicked, this, &LineSettingsDialog::ThinClicked);
    connect(color, &QPushButton::clicked, this, &LineSettingsDialog::ChooseColor);
    connect(font, &QPushButton::clicked, this, &LineSettingsDialog::ChooseFont);
}

void LineSettingsDialog::LinePart(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{type, width, thin, color})
        control->setEnabled(on);
    type->clear();
    if (!on)
        return;
    for (MessageId name : LineTypes)
        type->addItem(ToQString(LoadString(name)));
    if (working.thin) {
        width->setText("0");
        thin->setChecked(true);
    } else {
        ShowLengthIn(*width, working.width, units);
        thin->setChecked(false);
    }
    type->setCurrentIndex(std::clamp<int>(working.penStyle, 0, int(std::size(LineTypes)) - 1));
}

void LineSettingsDialog::SymbolPart(bool on)
{
    font->setEnabled(on);
    symbols->setEnabled(on);
    symbols->clear();
    if (on) {
        ShowSymbols();
        return;
    }
    face->clear();
    size->clear();
}

void LineSettingsDialog::ShowSymbols()
{
    face->setText(ToQString(working.symbolFont.FaceName()));
    size->setText(QString::number(working.symbolPointSize / 10));
    const int selected = symbols->currentIndex() >= 0 ? symbols->currentIndex()
                         : working.symbolChar != 0  ? working.symbolChar - FirstSymbol
                                                    : -1;
    symbols->clear();
    symbols->setFont(ScreenFont(working.symbolFont));
    for (int code = FirstSymbol; code <= 255; ++code)
        symbols->addItem(SymbolEntry(code, working.symbolFont));
    symbols->setCurrentIndex(selected);
}

void LineSettingsDialog::TypeChosen(int index)
{
    if (index > 0) {  // patterned lines are always thin
        width->setText("0");
        thin->setChecked(true);
    }
}

void LineSettingsDialog::WidthEdited()
{
    if (ReadNumber(*width) == 0.0)
        return;
    thin->setChecked(false);
    type->setCurrentIndex(0);
}

void LineSettingsDialog::ThinClicked()
{
    // The box's own toggle already happened; a box turned on shows width 0.
    if (thin->isChecked())
        width->setText("0");
}

void LineSettingsDialog::ChooseColor()
{
    if (const std::optional<Color> chosen = host.ChooseColor(working.lineColor))
        working.lineColor = *chosen;
    FocusOk(*buttons);
}

void LineSettingsDialog::ChooseFont()
{
    const std::optional<FontChoice> chosen =
        ChooseScreenFont(host, {working.symbolFont, working.symbolPointSize, working.symbolColor});
    if (chosen) {
        working.symbolFont = chosen->font;
        working.symbolPointSize = ClampToInt16(chosen->pointSizeTenths);
        working.symbolColor = chosen->color;
        ShowSymbols();
    }
    FocusOk(*buttons);
}

void LineSettingsDialog::accept()
{
    LineFormat result = working;
    const int chosen = draws->checkedId();
    result.draws = chosen == BothButton     ? LineFormat::Draws::Both
                   : chosen == SymbolButton ? LineFormat::Draws::Symbols
                                            : LineFormat::Draws::Line;
    if (chosen != SymbolButton) {
        result.thin = thin->isChecked();
        result.penStyle = int16_t(result.thin ? std::max(0, type->currentIndex()) : 0);
        result.width = result.thin ? 0.0f : float(ReadLength(*width, units));
    }
    if (chosen != LineButton)
        result.symbolChar = symbols->currentIndex() >= 0 ? uint8_t(FirstSymbol + symbols->currentIndex()) : 0;
    confirmed = result;
    QDialog::accept();
}
