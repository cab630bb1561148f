#pragma once
// The label editor's set-up, shared by the program's start-up paths: the faces labels name, the
// dialogs' light grey, and the main frame with its document and view.
#include <memory>
#include <string>

class QApplication;

namespace label {

class CMainFrame;

// Prepares app (call once) and makes the main frame, not yet shown.
std::unique_ptr<CMainFrame> CreateLabelEditor(QApplication& app);

// Makes label files (*.gly, application/x-glyphora-label) known to the desktop as opened by
// programPath, for this user; nothing when the system has its own (an installed package). Raises
// Failure(File) when an entry cannot be written; returns, for a warning, why the desktop's
// databases were not refreshed (UpdateDesktopDatabases).
std::string InstallLabelDesktopIntegration(const std::string& programPath);

}  // namespace label
