/*
 * Shows the message boxes and the file, font and colour choosers of a desktop program and turns
 * what the person picks into the program's own types. Message and the choosers block until the
 * dialog closes; the window that owns it is looked up for that call through Owner, and a cancelled
 * chooser gives back an empty optional. The font path is the longest: ChooserStart makes the
 * opening font, FontChooser shows it, and ChosenDescription compares the outcome with that same
 * opening font to tell what was changed. Both conversions need the same pixels per inch, so
 * ChooseFont reads the value once and passes it along.
 */
#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <cassert>
#include <cmath>

#include "platform/qt/CodePage.h"
#include "platform/qt/PathText.h"
#include "platform/qt/QtProgress.h"
#include "platform/qt/HelpWindow.h"

double ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Warning:
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Stop: return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumerators; with no default in the switch, a compiler
    // can still warn about an enumerator added later.
    return QMessageBox::NoIcon;
}

// The sixteen colours the font chooser offers, in its order.
struct NamedColor {
    const char* name;
    Color color;
};
constexpr NamedColor FontColors[] = {
    {"Black", MakeColor(0, 0, 0)},         {"Maroon", MakeColor(128, 0, 0)},   {"Green", MakeColor(0, 128, 0)},
    {"Olive", MakeColor(128, 128, 0)},     {"Navy", MakeColor(0, 0, 128)},     {"Purple", MakeColor(128, 0, 128)},
    {"Teal", MakeColor(0, 128, 128)},      {"Gray", MakeColor(128, 128, 128)}, {"Silver", MakeColor(192, 192, 192)},
    {"Red", MakeColor(255, 0, 0)},         {"Lime", MakeColor(0, 255, 0)},     {"Yellow", MakeColor(255, 255, 0)},
    {"Blue", MakeColor(0, 0, 255)},        {"Fuchsia", MakeColor(255, 0, 255)}, {"Aqua", MakeColor(0, 255, 255)},
    {"White", MakeColor(255, 255, 255)},
};

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QIcon Swatch(Color c)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(ToQColor(c));
    return QIcon(pixmap);
}

// The font chooser: the face, style, size and effects of Qt's font dialog with the colour list of
// a screen-font chooser beside them.
class FontChooser : public QDialog {
public:
    // Qt's font dialog is used as a plain child widget here, with this dialog supplying the OK and
    // Cancel buttons for the font and the colour together. The child widgets have this dialog as
    // parent, which deletes them.
    FontChooser(const QFont& initial, Color color, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("Font");
        SetHelpTopic(*this, QStringLiteral("dlg-font"));
        fonts = new QFontDialog(initial, this);
        fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        // A QFontDialog is a window of its own by default; the Widget flag makes it lie inside
        // this dialog's layout.
        fonts->setWindowFlags(Qt::Widget);
        colors = new QComboBox(this);
        colors->setObjectName("color");
        for (const NamedColor& named : FontColors)
            colors->addItem(Swatch(named.color), named.name, QVariant::fromValue(uint(named.color)));
        // Items hold their colour as a uint variant, and the search value must have that same type
        // to be found.
        int index = colors->findData(QVariant::fromValue(uint(color)));
        // A colour outside the sixteen gets an entry of its own, so that OK without touching the
        // list gives it back unchanged.
        if (index < 0) {
            colors->addItem(Swatch(color), "Custom", QVariant::fromValue(uint(color)));
            index = colors->count() - 1;
        }
        colors->setCurrentIndex(index);
        auto* colorRow = new QFormLayout;
        colorRow->addRow("&Color:", colors);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(fonts);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    QFont Chosen() const { return fonts->currentFont(); }
    QFontDialog& Dialog() { return *fonts; }
    Color ChosenColor() const { return Color(colors->currentData().toUInt()); }

private:
    QFontDialog* fonts;
    QComboBox* colors;
};
}

QtHost::QtHost(std::string defaultCaption, std::function<QWidget*()> owner)
    : defaultCaption(std::move(defaultCaption)), owner(std::move(owner))
{
}

// The callback given at construction comes first, then an open modal dialog, so that a box raised
// from inside a dialog lies above it, then the active window. The result is null when there is
// none of these, which leaves the dialog without a parent.
QWidget* QtHost::Owner() const
{
    if (owner)
        if (QWidget* window = owner())
            return window;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

MessageAnswer QtHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                              MessageIcon icon, const std::string& detail)
{
    // No buttons are given here because the switch below sets them; an empty caption falls back to
    // the application title.
    QMessageBox box(BoxIcon(icon), QString::fromStdString(caption.empty() ? defaultCaption : caption),
                    QString::fromStdString(text), QMessageBox::NoButton, Owner());
    if (!detail.empty())
        box.setInformativeText(QString::fromStdString(detail));
    box.setWindowModality(Qt::ApplicationModal);
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The first button is the default one, as in the platform's message boxes.
    box.setDefaultButton(buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? QMessageBox::Ok
                                                                                              : QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default:
        // Closed by Escape or the close box: the box's cancelling answer.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok
               : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                   : MessageAnswer::Cancel;
    }
}

// Splits at the bars and takes the parts two at a time. "Data Files (*.dat) | *.dat | All Files
// (*.*) | *.* ||" gives six parts: two pairs that become "Data Files (*.dat)" and "All Files (*)",
// and an empty pair from the closing bars that is skipped.
QStringList QtNameFilters(const std::string& filter)
{
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // The bound i + 1 keeps parts[i + 1] in range, so a caption left over without a pattern is
    // ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = parts[i].trimmed();
        QStringList patterns = parts[i + 1].trimmed().split(';', Qt::SkipEmptyParts);
        if (caption.isEmpty() || patterns.isEmpty())
            continue;
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == "*.*")
                pattern = "*";
        }
        QString name = caption;
        // A pattern list already in the caption is cut off, since the patterns are appended below
        // and would otherwise show twice. A caption that begins with the parenthesis keeps it,
        // because cutting there would leave no name.
        const qsizetype open = name.lastIndexOf('(');
        if (open > 0 && name.endsWith(')'))
            name = name.left(open).trimmed();
        // Giving arg both texts at once replaces the markers in one pass, so a "%2" inside a
        // caption is not taken for a marker.
        filters << QString("%1 (%2)").arg(name, patterns.join(' '));
    }
    return filters;
}

std::optional<std::string> QtHost::ChooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(Owner(), request.open ? "Open" : "Save As");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only opening with FileMustExist restricts the choice to existing files; saving must accept a
    // new name.
    dialog.setFileMode(request.open && (request.options & FileDialogOption::FileMustExist) ? QFileDialog::ExistingFile
                                                                                         : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the question is switched off unless the request
    // wants it.
    if (!(request.options & FileDialogOption::OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension).toLower());
    if (!request.initialDirectory.empty())
        dialog.setDirectory(PathToQString(request.initialDirectory));
    if (!request.initialFile.empty())
        dialog.selectFile(PathToQString(request.initialFile));
    QCheckBox* box = nullptr;
    if (!request.checkBox.empty()) {
        // request.checked must point to a bool whenever the check box has a text: it is read here
        // for the first state and written after the dialog is accepted.
        assert(request.checked && "ChooseFile: a check box needs the state to show and take");
        box = new QCheckBox(QString::fromStdString(request.checkBox), &dialog);
        box->setChecked(*request.checked);
        // The non-native dialog lays its rows out on a grid: the box goes under the last one.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, -1);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Written only past the return above, so cancelling leaves the caller's state as it was.
    if (box)
        *request.checked = box->isChecked();
    return PathFromQString(dialog.selectedFiles().front());
}

// Three cases by the sign of the height: negative is the em size and is used directly, positive is
// a cell height that has to be measured, and zero means 12 points, which is 16 pixels at 96 per
// inch.
QFont FontFromDescription(const FontDescription& description, double pixelsPerInch)
{
    QFont font(ToQString(description.FaceName()));
    const int height = description.Height();
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: the size whose ascent plus descent is that many pixels.
        font.setPixelSize(height);
        // The font is measured at a trial size equal to the wanted cell height and then scaled in
        // proportion. For a height of 20 whose trial cell measures 23, the size becomes 20 * 20 /
        // 23 = 17.4, rounded to 17.
        const QFontMetricsF metrics(font);
        const double cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(height * height / cell))));
    } else {
        font.setPixelSize(std::max(1, int(std::lround(12 * pixelsPerInch / 72))));
    }
    const int weight = description.Weight();
    // A weight of zero or less means none was given; others are held to 1 to 1000, the range QFont
    // accepts.
    font.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(description.Italic() != 0);
    font.setUnderline(description.Underline() != 0);
    font.setStrikeOut(description.StrikeOut() != 0);
    return font;
}

// Converts the chosen font in full, then puts back initial's value for each property that is equal
// in start and chosen. The comparison is with start and not with initial because start has already
// been through the conversion to points and to the listed family, which alone would look like a
// change.
FontDescription ChosenDescription(const FontDescription& initial, const QFont& start, const QFont& chosen,
                                  double pixelsPerInch)
{
    FontDescription description = DescriptionFromFont(chosen, pixelsPerInch, initial);
    if (chosen.family() == start.family()) {
        description.SetFaceName(initial.FaceName());
        description.SetCharSet(initial.CharSet());
    }
    // The chooser shows sizes in points to two decimals.
    if (std::abs(chosen.pointSizeF() - start.pointSizeF()) < 0.005) {
        // Without this a cell height of 20 would come back as a negative character height, and a
        // width other than 0 would be lost.
        description.SetHeight(initial.Height());
        description.SetWidth(initial.Width());
    }
    if (chosen.weight() == start.weight())
        description.SetWeight(initial.Weight());
    if (chosen.italic() == start.italic())
        description.SetItalic(initial.Italic());
    if (chosen.underline() == start.underline())
        description.SetUnderline(initial.Underline());
    if (chosen.strikeOut() == start.strikeOut())
        description.SetStrikeOut(initial.StrikeOut());
    return description;
}

// A size in tenths of a point wins over the height: 105 gives 10.5 points. Otherwise the pixel
// size is converted, so a height of -16 at 96 pixels per inch gives 16 * 72 / 96 = 12 points, and
// never less than 1.
QFont ChooserStart(const FontDescription& initial, int pointSizeTenths, double pixelsPerInch)
{
    QFont start = FontFromDescription(initial, pixelsPerInch);
    // The dialog lists sizes in points.
    if (pointSizeTenths > 0)
        start.setPointSizeF(pointSizeTenths / 10.0);
    else
        start.setPointSizeF(std::max(1.0, start.pixelSize() * 72.0 / pixelsPerInch));
    // A face the desktop knows only by substitution (Arial as Liberation Sans) is listed under
    // the family that draws it.
    start.setFamily(QFontInfo(start).family());
    return start;
}

// The field is recognised by its content: the first line edit that shows the listed family gets
// the stored name. When none shows it, the dialog stays as it is.
void ShowStoredFace(QFontDialog& dialog, const std::string& face)
{
    const QString stored = ToQString(face);
    const QString listed = dialog.currentFont().family();
    if (stored.isEmpty() || stored == listed)
        return;
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        if (field->text() == listed) {
            field->setText(stored);
            return;
        }
    }
}

FontDescription DescriptionFromFont(const QFont& font, double pixelsPerInch, const FontDescription& base)
{
    FontDescription description = base;
    // pointSizeF is -1 for a font whose size was set in pixels, so the pixel size is converted in
    // that case.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / pixelsPerInch;
    // Negative because the size is a character height: 12 points at 96 pixels per inch give -16.
    description.SetHeight(int16_t(-std::lround(points * pixelsPerInch / 72.0)));
    description.SetWidth(0);
    description.SetWeight(int16_t(font.weight()));
    description.SetItalic(font.italic() ? 1 : 0);
    description.SetUnderline(font.underline() ? 1 : 0);
    description.SetStrikeOut(font.strikeOut() ? 1 : 0);
    const bool symbol = QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Symbol);
    description.SetCharSet(symbol ? FontDescription::SymbolCharSet : 0);
    description.SetFaceName(FromQString(font.family()));
    return description;
}

// The order matters: start has to be made before the dialog, which opens with it, and the stored
// face can be shown only once the dialog's fields exist. start stays unchanged meanwhile as the
// reference for ChosenDescription.
std::optional<FontChoice> QtHost::ChooseFont(const FontChoice& initial)
{
    const double ppi = ScreenPixelsPerInch();
    const QFont start = ChooserStart(initial.font, initial.pointSizeTenths, ppi);
    FontChooser chooser(start, initial.color, Owner());
    ShowStoredFace(chooser.Dialog(), initial.font.FaceName());
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = chooser.Chosen();
    FontChoice result;
    result.font = ChosenDescription(initial.font, start, chosen, ppi);
    // Tenths of a point, so 10.5 points become 105.
    result.pointSizeTenths = int(std::lround(chosen.pointSizeF() * 10));
    result.color = chooser.ChosenColor();
    return result;
}

std::optional<Color> QtHost::ChooseColor(Color initial)
{
    const QColor chosen =
        QColorDialog::getColor(ToQColor(initial), Owner(), "Color", QColorDialog::DontUseNativeDialog);
    // getColor returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return MakeColor(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
}

// Qt keeps override cursors on a stack, so each BeginWaitCursor needs its own EndWaitCursor;
// nested pairs keep the wait cursor until the outermost one ends.
void QtHost::BeginWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void QtHost::EndWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

std::unique_ptr<Progress> QtHost::ShowProgress(const std::string& caption)
{
    return std::make_unique<QtProgress>(caption, Owner());
}
