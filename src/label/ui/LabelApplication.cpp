#include "label/ui/LabelApplication.h"

#include <QApplication>

#include "label/ui/CMainFrame.h"
#include "platform/qt/QtFonts.h"

namespace label {

std::unique_ptr<CMainFrame> CreateLabelEditor(QApplication& app)
{
    RegisterDocumentFonts();
    // Dialogs have a light grey background (192, 192, 192) with black text.
    app.setStyleSheet(QStringLiteral("QDialog, QMessageBox { background-color: rgb(192, 192, 192); color: black; }"));
    QApplication::setApplicationName(QStringLiteral("Glyphora"));
    return std::make_unique<CMainFrame>();
}

}  // namespace label
