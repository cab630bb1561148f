#pragma once
// The label editor's set-up, shared by the program's start-up paths: the faces labels name, the
// dialogs' light grey, and the main frame with its document and view.
#include <memory>

class QApplication;

namespace label {

class CMainFrame;

// Prepares app (call once) and makes the main frame, not yet shown.
std::unique_ptr<CMainFrame> CreateLabelEditor(QApplication& app);

}  // namespace label
