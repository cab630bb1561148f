#pragma once
// plotanza's main window: the MDI frame with the menus of the active child (menu 2 without a
// document, 3 for a graph, 4 for the log), the accelerators, the toolbar and the status bar. It
// owns the open graphs and the log document, routes every command from the active view through
// its document, the child window, itself and the application, keeps the recent files and the
// window placement, and opens files dropped on it.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CommandTable.h"
#include "model/Dialogs.h"
#include "platform/LogSink.h"
#include "platform/qt/HelpWindow.h"
#include "shell/GraphFrame.h"
#include "shell/MenuResources.h"
#include "shell/RecentFileList.h"

class AnzaDoc;
class Host;
class OutDoc;
class OutFramWindow;
class ProfileStore;
struct ProgramState;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class PrinterSetup;
class QMenu;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow, public LogSink {
public:
    // dialogs (the host and the object dialogs), program (what the documents share), profile and
    // printers (the print setup the log prints with) must outlive the frame.
    CMainFrame(const Dialogs& dialogs, ProgramState& program, ProfileStore& profile, PrinterSetup& printers,
               GraphViewFactory viewFactory, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The application's commands, last in the routing chain (not owned).
    void SetApplicationCommands(const CommandTable* commands) { applicationCommands = commands; }

    // A new graph in a new window.
    GraphDocument& NewDocument();
    // The graph at path in a new window (or the window of the graph already open from path);
    // null when it could not be opened (the failure was reported) or when the person stopped the
    // reading of its data files (nothing said, no window). The path goes first in the recent
    // files when it opened.
    GraphDocument* OpenDocumentFile(const std::string& path);
    std::vector<GraphDocument*> Documents() const;
    // The graph of the active child, or null.
    GraphDocument* ActiveDocument() const;
    QMdiArea& MdiArea() { return *mdiArea; }

    // The log: AppendToLog creates it hidden when there is none; ShowLogWindow creates it shown
    // and brings it to the front.
    void AppendToLog(const std::string& line) override;
    void ShowLogWindow();
    // Creates the log document with its window shown (start-up) when there is none.
    void CreateLogDocument();
    OutDoc* LogDocument() const { return logDocument.get(); }
    OutFramWindow* LogFrame() const;

    // Shows the window at the placement kept in "WinPos", or at the desktop's choice when none
    // is kept; on Wayland only the size and the maximised state are restored.
    void ShowAtSavedPlacement();
    // Writes "WinPos" from the current placement.
    void SavePlacement();

    RecentFileList& RecentFiles() { return recentFiles; }

    // The targets of a command now: the active view, its document, the active child window, this
    // frame and the application.
    std::vector<const CommandTable*> CommandChain() const;
    // Runs command id through the chain at the command boundary; false when no target ran it.
    bool ExecuteCommand(int id);
    // Enables and checks the toolbar's and the menus' items by their update rules.
    void UpdateCommandUi();
    QAction* Action(int id) const;
    // The help window and F1 of this frame.
    ProgramHelp& Manual() { return help; }
    // The menu resource shown now (2, 3 or 4).
    int CurrentMenu() const { return currentMenu; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Local regular files are accepted, anything else is refused before the drop; a graph file
    // dropped opens as File > Open does, any other file is plotted as Open Data File does, in
    // the active graph or a new one.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    QMenu* BuildMenu(const MenuItem& popup, QWidget* parent);
    void CreateToolbar();
    void CreateStatusBar();
    void CreateShortcuts();
    // Adds child to the client area. Its system menu lets go of the frame's keys (Close there
    // is Ctrl+W on this desktop), which would otherwise be ambiguous and do nothing.
    void AddChild(QMdiSubWindow* child);
    void AddFrameCommands();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void ShowMenu(int menu);
    void UpdateMenu(QMenu* menu);
    // The verb menu item's text: the active graph view's, else its resource text ("&Object").
    std::string VerbMenuText();
    // The step Undo (id EditUndo) or Redo would take in the active graph; empty when none.
    std::string HistoryLabel(int id) const;
    void UpdateRecentFileActions();
    void UpdateWindowListActions();
    void UpdateCaption();
    void UpdateIndicators();
    void NumberFrames(GraphDocument& document);
    GraphFrame& AddFrame(GraphDocument& document);
    GraphDocument& Adopt(std::unique_ptr<AnzaDoc> document, const std::string& path);
    ActiveViewState ViewStateOf(const GraphDocument& document) const;
    bool CloseFrameOf(GraphDocument& document);
    void DropDocument(GraphDocument* document);
    void CloseDocument(GraphDocument& document);
    bool SaveAllModified();
    void DestroyLog();
    void OpenRecentFile(int index);
    void OpenDropped(const std::vector<std::string>& paths);
    // OpenDocumentFile; stopped is set when a null result is the person's stop.
    GraphDocument* OpenDocumentFile(const std::string& path, bool& stopped);

    Dialogs dialogs;
    ProgramState& program;
    Host& host;
    ProfileStore& profile;
    PrinterSetup& printers;
    GraphViewFactory viewFactory;
    QMdiArea* mdiArea = nullptr;
    std::vector<std::unique_ptr<GraphDocument>> documents;
    std::unique_ptr<OutDoc> logDocument;
    QPointer<QMdiSubWindow> lastActive;
    int untitledCount = 0;
    RecentFileList recentFiles;
    // The help window and F1, for this frame's session.
    ProgramHelp help;

    CommandTable frameCommands;
    const CommandTable* applicationCommands = nullptr;
    std::map<int, QAction*> actions;
    QAction* recentActions[RecentFileList::Size] = {};
    QAction* noRecentAction = nullptr;
    std::vector<QAction*> windowActions;
    std::map<int, std::vector<QMenu*>> menus;  // top-level popups of each menu resource
    int currentMenu = 0;
    QToolBar* toolbar = nullptr;
    QLabel* indicators[3] = {};
    QTimer* idleTimer = nullptr;
    QString caption;  // what the title bar shows, whatever a maximised child makes of it
};
