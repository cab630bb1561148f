#pragma once
// The label editor's main window: the menus and accelerators, the one editing view, and the
// framework's file commands (New, Open, Save, Save As) on the one label document.
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "label/doc/GlyphDoc.h"
#include "label/doc/LabelResources.h"
#include "label/ui/GlyphView.h"
#include "label/ui/QtLabelHost.h"
#include "platform/qt/HelpWindow.h"

class QAction;

namespace label {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Makes the document and its view; the view gets its first update when the window is first
    // shown (or by InitialUpdate).
    CMainFrame();
    ~CMainFrame() override;

    GlyphDoc& Document() { return *document; }
    GlyphView& View() { return *view; }
    GlyphWindow& Window() { return view->Window(); }
    LabelHost& Host() { return host; }
    // The action of a command (for tests and for the embedding server).
    QAction* Action(LabelCommand command) const;
    // The help window and F1 of this window.
    ProgramHelp& Manual() { return programHelp; }

    // The view's first update, once.
    void InitialUpdate();
    // Shows the window; the first time whole on the screen under the mouse pointer.
    void ShowOnPointerScreen();
    // Embedded: the File menu's Save item becomes "&Update" (command 32768), which runs update.
    // The accelerator Ctrl+S still sends Save.
    void SetEmbedded(std::function<void()> update);
    // Embedded: Save of a label without a file gives it to the client instead (true when it did).
    void SetSaveToClient(std::function<bool()> save) { saveToClient = std::move(save); }
    // Replaces the question asked before the label is closed or replaced: true lets it go.
    void SetSaveModified(std::function<bool()> question) { saveModified = std::move(question); }

    // The file commands; false when they did not happen (cancelled or failed; failures shown).
    bool OnFileNew();
    bool OnFileOpen();
    bool OpenFile(const std::string& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveFile(const std::string& path);
    // The framework's question for a modified label: "Save changes to %1?"; false on Cancel or
    // when saving failed.
    bool AskToSave();

    // "Glyphora - <title>", the title being the file's name or "Untitled".
    std::string DocumentTitle() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* AddCommand(QMenu* menu, LabelCommand command, const QList<QKeySequence>& keys,
                        std::function<void()> run);
    void UpdateState();
    // Runs edit as one history step called step.
    void Edit(LabelString step, const std::function<void()>& edit);
    // Undo or Redo (step), the modified mark following the history.
    void Step(bool (LabelHistory::*step)(GlyphWindow&));
    void ShowAbout();

    std::unique_ptr<GlyphDoc> document;
    GlyphView* view;
    QtLabelHost host;
    // The help window (the manual's glyphora chapter) and F1.
    ProgramHelp programHelp;
    std::map<LabelCommand, QAction*> commands;
    std::function<bool()> saveModified;
    std::function<bool()> saveToClient;
    QAction* updateAction = nullptr;
    bool placed = false;
};

}  // namespace label
