/*
 * Readies the application object before the main frame is made, and fills in the record from which
 * the desktop learns of label files. The two functions share no state.
 */
#include "label/ui/LabelApplication.h"

#include <QApplication>

#include "label/ui/CMainFrame.h"
#include "platform/DesktopEntry.h"
#include "platform/qt/QtFonts.h"

namespace label {

std::unique_ptr<CMainFrame> CreateLabelEditor(QApplication& app)
{
    // The faces are registered before the frame exists, so nothing built with it can ask for a
    // font too early.
    RegisterDocumentFonts();
    // Dialogs have a light grey background (192, 192, 192) with black text.
    app.setStyleSheet(QStringLiteral("QDialog, QMessageBox { background-color: rgb(192, 192, 192); color: black; }"));
    QApplication::setApplicationName(QStringLiteral("Glyphora"));
    return std::make_unique<CMainFrame>();
}

std::string InstallLabelDesktopIntegration(const std::string& programPath)
{
    DesktopFileType type;
    type.id = "glyphora";
    type.program.name = "Glyphora";
    type.program.comment = "Edit text labels for Plotanza graphs";
    // The path is one list element here, so blanks in it do not split it.
    type.program.command = {programPath};
    type.program.takesFile = true;
    type.program.categories = {"Graphics", "TextEditor"};
    type.mimeType = "application/x-glyphora-label";
    type.typeComment = "GLYPHO Document";
    type.pattern = "*.gly";
    return InstallDesktopFileType(type);
}

}  // namespace label
