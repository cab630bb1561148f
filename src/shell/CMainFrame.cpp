/*
 * Builds the main window's menus, toolbar, status bar and keys, and carries a command from a click
 * or key to the object that handles it. One action per menu command id serves the menus and the
 * toolbar, so its text and enabled state are shared. Triggering it calls ExecuteCommand, which
 * offers the id to the tables CommandChain collects for the active child. Activating a child swaps
 * the menu bar and refreshes the caption. Menu items are refreshed as their popup opens, the
 * toolbar by a timer, after a command and on activation.
 */
#include "shell/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>
#include <filesystem>
#include <utility>

#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "model/Messages.h"
#include "platform/Host.h"
#include "platform/ProfileStore.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/PathText.h"
#include "shell/LockKeys.h"
#include "shell/OutDoc.h"
#include "shell/OutFramWindow.h"
#include "shell/OutWin.h"
#include "shell/ToolIcons.h"
#include "shell/WindowPlacement.h"

namespace {
// The window list numbers its entries with one-digit mnemonics, 1 to 9. A tenth visible window
// gets no entry.
constexpr int WindowListSize = 9;
}

CMainFrame::CMainFrame(const Dialogs& dialogs, ProgramState& program, ProfileStore& profile, PrinterSetup& printers,
                       GraphViewFactory viewFactory, QWidget* parent)
    : QMainWindow(parent), dialogs(dialogs), program(program), host(dialogs.host), profile(profile), printers(printers),
      viewFactory(std::move(viewFactory)), recentFiles(profile), help("contents")
{
    setObjectName("CMainFrame");
    setWindowTitle(ToQString(LoadString(MessageId::AppTitle)));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    // The order matters from here: BuildMenu and CreateToolbar look ids up in the map that
    // CreateActions fills, and ShowMenu needs the popups from CreateMenus. The command table can
    // come first because its handlers touch the toolbar and status bar when they run, not when
    // they are added.
    AddFrameCommands();
    CreateActions();
    CreateMenus();
    CreateToolbar();
    CreateStatusBar();
    CreateShortcuts();
    // currentMenu starts at 0, which differs from this resource, so the call fills the bar instead
    // of returning early.
    ShowMenu(MenuResource::NoDocument);
    // Toolbar buttons and indicators follow the program's state, as an idle update does.
    idleTimer = new QTimer(this);
    connect(idleTimer, &QTimer::timeout, this, [this] {
        UpdateCommandUi();
        UpdateIndicators();
    });
    idleTimer->start(200);
}

CMainFrame::~CMainFrame()
{
    // The views go before the documents they show; while they go, no handler looks at the area.
    QMdiArea* area = std::exchange(mdiArea, nullptr);
    // Deleting the children can change the active window. OnSubWindowActivated would then reach
    // UpdateCaption, which dereferences mdiArea, and that is already null here.
    area->disconnect(this);
    idleTimer->stop();
    // Deleted by hand because the base class would delete its child widgets only after this
    // class's members, documents and logDocument among them, had been destroyed.
    delete area;
}

void CMainFrame::AddFrameCommands()
{
    using namespace CommandId;
    const auto anyChild = [this] { return mdiArea->activeSubWindow() != nullptr; };
    frameCommands.Add(LogWindow, [this] { ShowLogWindow(); });
    frameCommands.Add(Exit, [this] { close(); });
    frameCommands.Add(
        FileClose, [this] { CloseDocument(*ActiveDocument()); }, [this] { return ActiveDocument() != nullptr; });
    frameCommands.Add(
        WindowNew,
        [this] {
            // The new window shows the same document as the active one, so no document is made
            // here. Without an active graph, a further log window is opened if there is a log.
            if (GraphDocument* document = ActiveDocument()) {
                mdiArea->setActiveSubWindow(&AddFrame(*document));
            } else if (logDocument) {
                auto* frame = new OutFramWindow(*logDocument, printers);
                AddChild(frame);
                frame->show();
                mdiArea->setActiveSubWindow(frame);
            }
        },
        anyChild);
    frameCommands.Add(WindowCascade, [this] { mdiArea->cascadeSubWindows(); }, anyChild);
    frameCommands.Add(WindowTile, [this] { mdiArea->tileSubWindows(); }, anyChild);
    frameCommands.Add(
        WindowArrange,
        [this] {
            // The minimised windows in a row along the bottom of the client area.
            int x = 0;
            // Each window starts where the previous one ended: two that are 160 wide land at x 0
            // and 160. The row does not wrap.
            for (QMdiSubWindow* window : mdiArea->subWindowList()) {
                if (!window->isMinimized() || !window->isVisible())
                    continue;
                window->move(x, mdiArea->viewport()->height() - window->height());
                x += window->width();
            }
        },
        anyChild);
    frameCommands.Add(
        ViewToolbar, [this] { toolbar->setVisible(!toolbar->isVisible()); }, {},
        [this] { return toolbar->isVisible(); });
    frameCommands.Add(
        ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); }, {},
        [this] { return statusBar()->isVisible(); });
    frameCommands.Add(ContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
    frameCommands.Add(Help, [this] { help.ShowContextTopic(); });
    frameCommands.Add(HelpIndex, [this] { help.Show("contents"); });
    frameCommands.Add(HelpUsing, [this] { help.Show("using-help"); });
    // The ids from RecentFile1 on must be consecutive, one per slot. The enabling rule matches the
    // bound OpenRecentFile needs for its index: with two files kept, slots 0 and 1 are enabled and
    // slot 2 is not.
    for (int i = 0; i < RecentFileList::Size; ++i)
        frameCommands.Add(
            RecentFile1 + i, [this, i] { OpenRecentFile(i); }, [this, i] { return i < int(recentFiles.Files().size()); });
}

void CMainFrame::CreateActions()
{
    for (int id : MenuCommands()) {
        auto* action = new QAction(ToQString(CommandText(id)), this);
        // UpdateMenu and UpdateCommandUi read the id back from here. An action without data is
        // skipped by both.
        action->setData(id);
        action->setStatusTip(ToQString(CommandPrompt(id)));
        action->setWhatsThis(ToQString(CommandPrompt(id)));
        SetHelpTopic(*action, ToQString(CommandHelpTopic(id)));
        // CreateToolbar later sets an icon on some of these same actions, and it would show up in
        // the menus too.
        action->setIconVisibleInMenu(false);
        // A click flips the check mark of a checkable action by itself. UpdateMenu sets it again
        // from the command's own rule before the menu is next shown.
        action->setCheckable(id == CommandId::ViewToolbar || id == CommandId::ViewStatusBar ||
                             id == CommandId::FollowDataFiles);
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        actions[id] = action;
    }
    for (int i = 0; i < RecentFileList::Size; ++i) {
        const int id = CommandId::RecentFile1 + i;
        recentActions[i] = new QAction(this);
        recentActions[i]->setData(id);
        recentActions[i]->setStatusTip("Open this graph");
        SetHelpTopic(*recentActions[i], ToQString(CommandHelpTopic(id)));
        connect(recentActions[i], &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    }
    // It carries no id, so UpdateMenu leaves it disabled. UpdateRecentFileActions shows it when
    // the list is empty.
    noRecentAction = new QAction("Recent File", this);
    noRecentAction->setEnabled(false);
    for (int i = 0; i < WindowListSize; ++i) {
        auto* action = new QAction(this);
        action->setCheckable(true);
        action->setStatusTip("Activate this window");
        SetHelpTopic(*action, "cmd-window-list");
        // The entry keeps a position, not a window, and looks the window up when triggered. The
        // visibility filter and list order must match UpdateWindowListActions, or the number would
        // activate another window. With A, a hidden log and B open, entry 2 is B. A position past
        // the end does nothing.
        connect(action, &QAction::triggered, this, [this, i] {
            const QList<QMdiSubWindow*> shown = [this] {
                QList<QMdiSubWindow*> list;
                for (QMdiSubWindow* window : mdiArea->subWindowList())
                    if (window->isVisible())
                        list << window;
                return list;
            }();
            if (i < shown.size())
                mdiArea->setActiveSubWindow(shown[i]);
        });
        windowActions.push_back(action);
    }
}

// Nested popups are built by recursion and owned by their parent menu. Ids RecentFiles and
// WindowList are placeholders that expand to shared actions, and id 0 is a separator.
QMenu* CMainFrame::BuildMenu(const MenuItem& popup, QWidget* parent)
{
    auto* menu = new QMenu(ToQString(popup.text), parent);
    for (const MenuItem& item : popup.popup) {
        if (!item.popup.empty()) {
            menu->addMenu(BuildMenu(item, menu));
        } else if (item.id == MenuResource::RecentFiles) {
            for (QAction* action : recentActions)
                menu->addAction(action);
            menu->addAction(noRecentAction);
        } else if (item.id == MenuResource::WindowList) {
            menu->addSeparator();
            for (QAction* action : windowActions)
                menu->addAction(action);
        } else if (item.id == 0) {
            menu->addSeparator();
        } else {
            // An id that MenuCommands does not list makes at() throw, so a new menu item needs an
            // entry there as well.
            menu->addAction(actions.at(item.id));
        }
    }
    // Connected for submenus too, so each popup refreshes its own items when it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    return menu;
}

void CMainFrame::CreateMenus()
{
    for (int resource : {MenuResource::NoDocument, MenuResource::Graph, MenuResource::Log})
        for (const MenuItem& popup : MenuBar(resource))
            menus[resource].push_back(BuildMenu(popup, this));
}

void CMainFrame::ShowMenu(int menu)
{
    if (menu == currentMenu)
        return;
    currentMenu = menu;
    // Clearing takes the popups off the bar without deleting them. They belong to the frame and
    // are put back when their resource is shown again.
    menuBar()->clear();
    for (QMenu* popup : menus.at(menu))
        menuBar()->addMenu(popup);
}

void CMainFrame::UpdateMenu(QMenu* menu)
{
    UpdateRecentFileActions();
    UpdateWindowListActions();
    for (QAction* action : menu->actions()) {
        if (action->menu() || action->isSeparator() || !action->data().isValid())
            continue;
        const auto chain = CommandChain();
        const int id = action->data().toInt();
        if (id == CommandId::ObjectVerb)
            action->setText(ToQString(VerbMenuText()));
        if (id == CommandId::EditUndo || id == CommandId::EditRedo)
            action->setText(ToQString(HistoryMenuText(id, HistoryLabel(id))));
        action->setEnabled(IsCommandEnabled(chain, id));
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(chain, id));
    }
}

void CMainFrame::UpdateRecentFileActions()
{
    const auto& files = recentFiles.Files();
    for (int i = 0; i < RecentFileList::Size; ++i) {
        const bool used = i < int(files.size());
        recentActions[i]->setVisible(used);
        if (used)
            recentActions[i]->setText(PathToQString(RecentFileText(i, files[i])));
    }
    noRecentAction->setVisible(files.empty());
}

void CMainFrame::UpdateWindowListActions()
{
    int shown = 0;
    for (QMdiSubWindow* window : mdiArea->subWindowList()) {
        if (!window->isVisible() || shown >= WindowListSize)
            continue;
        QAction* action = windowActions[shown];
        // The title is substituted last, so a percent marker inside it is not taken for a
        // placeholder.
        action->setText(QString("&%1 %2").arg(shown + 1).arg(window->windowTitle()));
        action->setChecked(window == mdiArea->activeSubWindow());
        action->setVisible(true);
        ++shown;
    }
    for (int i = shown; i < WindowListSize; ++i)
        windowActions[i]->setVisible(false);
}

void CMainFrame::CreateToolbar()
{
    toolbar = addToolBar("Toolbar");
    toolbar->setObjectName("toolbar");
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    for (int id : ToolbarButtons()) {
        if (id == 0) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = actions.at(id);
        action->setIcon(ToolIcon(id));
        // The button's tip: the command's text without its mnemonic and key.
        action->setToolTip(action->text().section('\t', 0, 0).remove('&').remove("..."));
        toolbar->addAction(action);
    }
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    // Shown while no command prompt is.
    bar->addWidget(new QLabel(ToQString(IdlePrompt()), bar), 1);
    const char* names[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        indicators[i] = new QLabel(names[i], bar);
        indicators[i]->setObjectName(names[i]);
        indicators[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicators[i]->setAlignment(Qt::AlignCenter);
        // All three boxes reserve the width of the longest label, so they come out equally wide in
        // the same font.
        indicators[i]->setMinimumWidth(indicators[i]->fontMetrics().horizontalAdvance("SCRL") + 12);
        bar->addPermanentWidget(indicators[i]);
    }
    // Sets the first state at once, since the timer has not started yet. The three labels must
    // exist by now.
    UpdateIndicators();
}

void CMainFrame::UpdateIndicators()
{
    const LockKeyState locks = CurrentLockKeys();
    // Same order as the label names in CreateStatusBar, because the two arrays are matched by
    // index.
    const bool on[3] = {locks.caps, locks.num, locks.scroll};
    for (int i = 0; i < 3; ++i)
        indicators[i]->setEnabled(on[i]);
}

void CMainFrame::CreateShortcuts()
{
    for (const Accelerator& accelerator : Accelerators()) {
        auto* shortcut = new QShortcut(accelerator.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = accelerator.id;
        // Keys go straight to ExecuteCommand, not through the menu action, whose enabled state may
        // date from the last time its menu was opened.
        connect(shortcut, &QShortcut::activated, this, [this, id] { ExecuteCommand(id); });
    }
}

void CMainFrame::AddChild(QMdiSubWindow* child)
{
    mdiArea->addSubWindow(child);
    if (QMenu* menu = child->systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            for (const Accelerator& accelerator : Accelerators())
                keys.removeAll(accelerator.key);
            // Keys that are not the frame's accelerators stay on the system menu item.
            action->setShortcuts(keys);
        }
}

std::string CMainFrame::VerbMenuText()
{
    // Stays empty without an active graph or a verbText callback, or when the callback fails
    // before giving a text. The resource text is used then.
    std::optional<std::string> text;
    auto* graph = dynamic_cast<GraphFrame*>(mdiArea ? mdiArea->activeSubWindow() : nullptr);
    if (graph && graph->View().verbText)
        RunCommand(host, [&] { text = graph->View().verbText(); });
    return text ? *text : CommandText(CommandId::ObjectVerb);
}

std::string CMainFrame::HistoryLabel(int id) const
{
    auto* graph = dynamic_cast<GraphFrame*>(mdiArea ? mdiArea->activeSubWindow() : nullptr);
    if (!graph)
        return {};
    const History& history = graph->Document().Doc().history;
    return id == CommandId::EditUndo ? history.UndoLabel() : history.RedoLabel();
}

// The tables run from the most specific target to the most general. They are raw pointers into the
// active view and its document, so the chain is fetched anew for each use and must not be kept
// past a window's closing. The last entry is null until SetApplicationCommands is called.
std::vector<const CommandTable*> CMainFrame::CommandChain() const
{
    QMdiSubWindow* active = mdiArea ? mdiArea->activeSubWindow() : nullptr;
    if (auto* graph = dynamic_cast<GraphFrame*>(active))
        return {graph->View().commands, &graph->Document().Commands(), &frameCommands, applicationCommands};
    if (auto* log = dynamic_cast<OutFramWindow*>(active); log && logDocument)
        return {&log->View().Commands(), &logDocument->Commands(), &log->Commands(), &frameCommands,
                applicationCommands};
    return {&frameCommands, applicationCommands};
}

bool CMainFrame::ExecuteCommand(int id)
{
    bool ran = false;
    // Taken before the command runs, so the undo step goes to the graph that was active at the
    // start, even if the command activates another window.
    auto* graph = dynamic_cast<GraphFrame*>(mdiArea ? mdiArea->activeSubWindow() : nullptr);
    const std::string& step = StepLabel(id);
    const ProgramHelp::RunningCommand running(help, ToQString(CommandHelpTopic(id)));
    RunCommand(host, [&] {
        // A command with an empty step label runs without recording a step. If the handler throws,
        // ran keeps its false.
        if (graph && !step.empty())
            graph->Document().Doc().RecordStep(step, [&] { ran = RouteCommand(CommandChain(), id); });
        else
            ran = RouteCommand(CommandChain(), id);
    });
    // The command may have opened, closed or renamed a window, so the caption and buttons are
    // worked out afresh.
    UpdateCaption();
    UpdateCommandUi();
    return ran;
}

void CMainFrame::UpdateCommandUi()
{
    const auto chain = CommandChain();
    for (QAction* action : toolbar->actions()) {
        if (!action->data().isValid())
            continue;
        action->setEnabled(IsCommandEnabled(chain, action->data().toInt()));
    }
}

QAction* CMainFrame::Action(int id) const
{
    const auto it = actions.find(id);
    return it == actions.end() ? nullptr : it->second;
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    // This must come before lastActive is updated: the log window is handed the window that was
    // active before it, not itself.
    if (auto* log = dynamic_cast<OutFramWindow*>(window))
        log->Activated(lastActive);
    // A null window means no child is active. The last real one is then kept, and the casts below
    // yield the menu for no document.
    if (window)
        lastActive = window;
    ShowMenu(dynamic_cast<GraphFrame*>(window) ? MenuResource::Graph
             : dynamic_cast<OutFramWindow*>(window) ? MenuResource::Log
                                                      : MenuResource::NoDocument);
    UpdateCaption();
    UpdateCommandUi();
}

void CMainFrame::UpdateCaption()
{
    const QString title = ToQString(LoadString(MessageId::AppTitle));
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    // A hidden child can still be the active one, and its title is then left out.
    caption = active && active->isVisible() ? title + " - " + active->windowTitle() : title;
    // caption is stored first because setting the title sends a title change to event(), which
    // would put the old caption back if it still differed.
    setWindowTitle(caption);
}

// Restoring the caption sends a second title change. By then the title equals caption, so the
// nested call goes no further.
bool CMainFrame::event(QEvent* event)
{
    // A maximised MDI child appends its title to the frame's; the caption already names it.
    if (event->type() == QEvent::WindowTitleChange && !caption.isEmpty() && windowTitle() != caption)
        setWindowTitle(caption);
    return QMainWindow::event(event);
}
