#include "shell/dialogs/LineSettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "axes/AxisMapping.h"
#include "platform/qt/CodePage.h"
#include "shell/dialogs/FormFields.h"
#include "shell/dialogs/ScreenFonts.h"
#include "platform/qt/HelpWindow.h"

namespace {
constexpr int LineButton = 909, SymbolButton = 910, BothButton = 911;
// The order matters: an entry's index is the penStyle stored in the format, from 0 for solid to 4
// for dash-dot-dot.
constexpr MessageId LineTypes[] = {MessageId::LineSolid, MessageId::LineDash, MessageId::LineDot,
                                   MessageId::LineDashDot, MessageId::LineDashDotDot};
// The symbol list holds the character codes FirstSymbol .. 255, each once: the named shapes of
// the font first, then the others in code order. An entry's data is its code.
constexpr int FirstSymbol = 32;

struct NamedShape {
    int code;
    const char* name;
};
// The plain marker shapes of the fonts symbols are usually taken from, at their codes.
constexpr NamedShape WingdingsShapes[] = {
    {108, "circle"}, {161, "open circle"}, {110, "square"}, {111, "open square"},
    {117, "diamond"}, {171, "star"},       {251, "cross"},
};
constexpr NamedShape SymbolShapes[] = {
    {183, "circle"}, {68, "triangle"}, {224, "diamond"}, {180, "cross"}, {43, "plus"}, {42, "star"},
};
constexpr NamedShape TextShapes[] = {{'o', "circle"}, {'x', "cross"}, {'+', "plus"}, {'*', "star"}};

std::span<const NamedShape> NamedShapes(const FontDescription& font)
{
    const QString face = ToQString(font.FaceName());
    if (face.compare(QStringLiteral("Wingdings"), Qt::CaseInsensitive) == 0)
        return WingdingsShapes;
    if (face.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0)
        return SymbolShapes;
    if (font.CharSet() == FontDescription::SymbolCharSet)
        return {};
    return TextShapes;
}

// The entry of code in the list: for a symbol font the byte is the glyph code, otherwise a
// Windows-1252 character.
QString SymbolEntry(int code, const FontDescription& font)
{
    // Code 128, for example, stays U+0080 for a symbol font but becomes the euro sign through
    // Windows-1252.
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
    // Clearing also resets the current index to -1, which makes ShowSymbols select the working
    // copy's character.
    symbols->clear();
    if (on) {
        ShowSymbols();
        return;
    }
    face->clear();
    size->clear();
}

int LineSettingsDialog::SelectedSymbol() const
{
    return symbols->currentIndex() >= 0 ? symbols->currentData().toInt() : 0;
}

// Each entry shows its glyph drawn in the symbol font and colour, with the shape's name or its
// code beside it in the dialog's font.
void LineSettingsDialog::ShowSymbols()
{
    face->setText(ToQString(working.symbolFont.FaceName()));
    size->setText(QString::number(working.symbolPointSize / 10));
    const int selected = symbols->currentIndex() >= 0 ? SelectedSymbol() : working.symbolChar;
    symbols->clear();
    const int side = symbols->fontMetrics().height() + 4;
    symbols->setIconSize(QSize(side, side));
    QFont glyphFont = ScreenFont(working.symbolFont);
    glyphFont.setPixelSize(side - 4);
    const QColor colour(RedOf(working.symbolColor), GreenOf(working.symbolColor), BlueOf(working.symbolColor));
    const qreal ratio = devicePixelRatioF();
    const auto add = [&](int code, const QString& text) {
        QPixmap glyph(QSize(side, side) * ratio);
        glyph.setDevicePixelRatio(ratio);
        glyph.fill(Qt::white);
        QPainter painter(&glyph);
        painter.setFont(glyphFont);
        painter.setPen(colour);
        painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, SymbolEntry(code, working.symbolFont));
        painter.end();
        symbols->addItem(QIcon(glyph), text, code);
    };
    // The font's named shapes it has glyphs for, then its other glyphs, then the codes it lacks.
    const QFontMetrics metrics(glyphFont);
    const auto has = [&](int code) { return metrics.inFont(SymbolEntry(code, working.symbolFont).front()); };
    const std::span<const NamedShape> named = NamedShapes(working.symbolFont);
    const auto isNamed = [&](int code) {
        return std::ranges::any_of(named, [&](const NamedShape& shape) { return shape.code == code && has(code); });
    };
    for (const NamedShape& shape : named)
        if (has(shape.code))
            add(shape.code, QString::fromLatin1(shape.name));
    for (const bool drawn : {true, false})
        for (int code = FirstSymbol; code <= 255; ++code)
            if (!isNamed(code) && has(code) == drawn)
                add(code, QString::number(code));
    symbols->setCurrentIndex(symbols->findData(selected));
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
    // A zero width agrees with a thin line, so the thin box and the type stay as they are. Any
    // other width means a solid line that is not thin.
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
    // Stored at once, because no control holds the colour for accept to read.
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
        // The size is in tenths of a point and is limited to what the 16-bit field holds.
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
        result.symbolChar = uint8_t(SelectedSymbol());
    confirmed = result;
    QDialog::accept();
}
