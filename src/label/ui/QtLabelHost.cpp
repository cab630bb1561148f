/*
 * Answers the label code's requests for messages, fonts, values and files with modal Qt dialogs on
 * one parent. Each method translates the request into Qt's terms, runs the dialog and translates
 * the outcome back, with an empty optional when a choice was cancelled. Angle and shift go on to
 * the dialogs in LabelDialogs. No method keeps anything for the next call.
 */
#include "label/ui/QtLabelHost.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>

#include "label/doc/LabelResources.h"
#include "label/ui/LabelDialogs.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/HelpWindow.h"

namespace label {

namespace {
QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Stop: return QMessageBox::Critical;
    // Qt has one icon for both, so they share the return below, which also gives the function a
    // result for a value outside the enumeration.
    case MessageIcon::Warning:
    case MessageIcon::Exclamation: break;
    }
    return QMessageBox::Warning;
}

// "Caption|*.a|Other|*.*||" as a Qt filter "Caption (*.a);;Other (*.*)".
QString QtFilter(const std::string& filter)
{
    // Skipping empty parts drops what the closing "||" leaves behind. Captions and patterns must
    // not be empty themselves, or the pairs after them would shift.
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // Takes caption and pattern in pairs and ignores a last caption without a pattern. Qt
    // separates patterns by blanks, so "Pictures|*.png;*.svg||" becomes "Pictures (*.png *.svg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}
}  // namespace

MessageAnswer QtLabelHost::Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                   MessageIcon icon, const std::string& detail)
{
    QMessageBox box(IconOf(icon), ToQString(caption.empty() ? ProgramTitle() : caption), ToQString(text),
                    QMessageBox::NoButton, parent);
    // The detail is decoded as UTF-8, while text and caption go through ToQString.
    if (!detail.empty())
        box.setInformativeText(QString::fromStdString(detail));
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // Ok lands here, as does any result not named above. Where no Ok button was offered the answer
    // is Cancel, so an unexpected result never counts as consent.
    default: return buttons == MessageButtons::OkCancel || buttons == MessageButtons::Ok ? MessageAnswer::Ok
                                                                                        : MessageAnswer::Cancel;
    }
}

// The face, style, size and effects of Qt's font dialog; what the person leaves as it was keeps
// the description's bytes.
std::optional<FontChoice> QtLabelHost::ChooseFont(const FontChoice& initial)
{
    const double ppi = ScreenPixelsPerInch();
    // Used twice: the dialog opens with it, and ChosenDescription gets it beside the chosen font,
    // to tell what was changed from what was left alone.
    const QFont start = ChooserStart(initial.font, initial.pointSizeTenths, ppi);
    QFontDialog dialog(start, parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    SetHelpTopic(dialog, QStringLiteral("gly-font"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    ShowStoredFace(dialog, initial.font.FaceName());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.currentFont();
    // Starting from a copy keeps whatever else the choice holds; just the font and its size are
    // replaced.
    FontChoice choice = initial;
    choice.font = ChosenDescription(initial.font, start, chosen, ppi);
    // Tenths of a point: 10.5 becomes 105. Rounding keeps a product just below a whole number from
    // losing a tenth.
    choice.pointSizeTenths = int(std::lround(chosen.pointSizeF() * 10));
    return choice;
}

std::optional<int> QtLabelHost::ChooseAngle(int initial) { return RunAngleDialog(parent, initial); }

std::optional<double> QtLabelHost::ChooseShift(double initial) { return RunShiftDialog(parent, initial); }

std::optional<std::string> QtLabelHost::ChooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening requires a file that exists; saving must also accept a new name.
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilter(request.filter));
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // The directory is set before the file, so that a bare file name is looked up in it.
    if (!request.initialDirectory.empty())
        dialog.setDirectory(QString::fromStdString(request.initialDirectory));
    if (!request.initialFile.empty())
        dialog.selectFile(QString::fromStdString(request.initialFile));
    // Qt asks before overwriting by default, so the option is needed only to turn that off when
    // the request did not ask for it.
    if (!(request.options & FileDialogOption::OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Both file modes allow a single file, so the first is the whole selection.
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace label
