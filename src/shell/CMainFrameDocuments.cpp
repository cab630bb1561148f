// The main frame's documents: graphs opened, made and closed with their windows, the log
// document, the window placement, dropped files and closing the program.
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "base/Failure.h"
#include "base/Progress.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "model/CommandBoundary.h"
#include "model/Messages.h"
#include "platform/Host.h"
#include "platform/ProfileStore.h"
#include "platform/qt/PathText.h"
#include "platform/qt/ScreenPlacement.h"
#include "shell/CMainFrame.h"
#include "shell/OutDoc.h"
#include "shell/OutFramWindow.h"
#include "shell/OutWin.h"
#include "shell/WindowPlacement.h"

namespace {
constexpr const char* SettingsSection = "Settings";
constexpr const char* PlacementKey = "WinPos";

// A prefix test, because Qt has more than one Wayland platform name, such as "wayland-egl".
bool OnWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (!error)
        return canonical.string();
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

// The local regular files among what is dragged, in its order.
std::vector<std::string> DroppedFiles(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const std::string path = PathFromQString(url.toLocalFile());
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            paths.push_back(path);
    }
    return paths;
}
}

// The pointers are borrowed: each is valid until the last window of its graph is gone.
std::vector<GraphDocument*> CMainFrame::Documents() const
{
    std::vector<GraphDocument*> list;
    for (const auto& document : documents)
        list.push_back(document.get());
    return list;
}

// Null also when the log is the active child.
GraphDocument* CMainFrame::ActiveDocument() const
{
    auto* frame = dynamic_cast<GraphFrame*>(mdiArea->activeSubWindow());
    return frame ? &frame->Document() : nullptr;
}

GraphFrame& CMainFrame::AddFrame(GraphDocument& document)
{
    auto* frame = new GraphFrame(document, viewFactory, [this](GraphDocument& closing) {
        return CloseFrameOf(closing);
    });
    AddChild(frame);
    GraphDocument* const owner = &document;
    connect(frame, &QObject::destroyed, this, [this, owner] {
        // While the main frame goes (no area), the documents outlive every window and go with it:
        // the other windows of this document still show it.
        if (!mdiArea)
            return;
        // The view is gone; the document goes with its last window.
        bool framesLeft = false;
        for (QMdiSubWindow* window : mdiArea->subWindowList())
            if (auto* graph = dynamic_cast<GraphFrame*>(window); graph && &graph->Document() == owner)
                framesLeft = true;
        if (framesLeft)
            NumberFrames(*owner);
        else
            DropDocument(owner);
    });
    frame->resize(mdiArea->viewport()->size() * 3 / 4);
    frame->show();
    // The area's own placement can put a window beside an unmaximised one and so partly outside
    // the area; such a window is cascaded from the top-left corner, one title bar per window shown.
    const QRect area = mdiArea->viewport()->rect();
    if (!frame->isMaximized() && !area.contains(frame->geometry())) {
        const auto windows = mdiArea->subWindowList();
        const int others = int(std::count_if(windows.begin(), windows.end(), [frame](QMdiSubWindow* window) {
            return window != frame && window->isVisible();
        }));
        const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        const int roomX = std::max(1, area.width() - frame->width() + 1);
        const int roomY = std::max(1, area.height() - frame->height() + 1);
        frame->move(others * step % roomX, others * step % roomY);
    }
    NumberFrames(document);
    return *frame;
}

// Gives each window of the document its place and their total, in the order they were created.
// When the second of three closes, the others become 1 and 2 of 2. The caption is taken again
// afterwards because it contains the active window's title.
void CMainFrame::NumberFrames(GraphDocument& document)
{
    std::vector<GraphFrame*> frames;
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (auto* graph = dynamic_cast<GraphFrame*>(window); graph && &graph->Document() == &document)
            frames.push_back(graph);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i]->SetNumber(int(i + 1), int(frames.size()));
    UpdateCaption();
}

// Only the document's last window asks about saving. The count includes the window that is
// closing, so this has to run while that window is still in the area; false keeps it open.
bool CMainFrame::CloseFrameOf(GraphDocument& document)
{
    int count = 0;
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (auto* graph = dynamic_cast<GraphFrame*>(window); graph && &graph->Document() == &document)
            ++count;
    return count > 1 || document.SaveModified();
}

// Destroys the document, so every reference to it is dead afterwards.
void CMainFrame::DropDocument(GraphDocument* document)
{
    std::erase_if(documents, [document](const auto& held) { return held.get() == document; });
}

// Asks once, however many windows show the document, and a refusal closes none of them. The
// document is not erased here but by the destroyed handler of its last window, so the reference
// must not be used after the loop.
void CMainFrame::CloseDocument(GraphDocument& document)
{
    if (!document.SaveModified())
        return;
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (auto* graph = dynamic_cast<GraphFrame*>(window); graph && &graph->Document() == &document)
            graph->CloseForced();
}

// The history lists the most recently activated window last, so the search runs backwards: a
// document with two windows gives the state of the one used last, and one with no window gives an
// empty state.
ActiveViewState CMainFrame::ViewStateOf(const GraphDocument& document) const
{
    const QList<QMdiSubWindow*> history = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (auto* graph = dynamic_cast<GraphFrame*>(*it); graph && &graph->Document() == &document)
            return graph->ViewState();
    return {};
}

GraphDocument& CMainFrame::Adopt(std::unique_ptr<AnzaDoc> doc, const std::string& path)
{
    documents.push_back(std::make_unique<GraphDocument>(
        std::move(doc), path, path.empty() ? ++untitledCount : 0, host, *this,
        [this](const GraphDocument& document) { return ViewStateOf(document); },
        [this](GraphDocument& document) {
            // The windows, the caption and the recent files name the new file, as after Open.
            NumberFrames(document);
            recentFiles.Add(AbsolutePath(document.PathName()));
            RunCommand(host, [&] { recentFiles.Write(); });
        }));
    GraphDocument& document = *documents.back();
    GraphFrame& frame = AddFrame(document);
    mdiArea->setActiveSubWindow(&frame);
    document.Doc().Refresh();
    return document;
}

GraphDocument& CMainFrame::NewDocument() { return Adopt(std::make_unique<AnzaDoc>(dialogs, program), {}); }

// Drops the stopped flag, so this caller cannot tell a stop from a failure.
GraphDocument* CMainFrame::OpenDocumentFile(const std::string& path)
{
    bool stopped = false;
    return OpenDocumentFile(path, stopped);
}

GraphDocument* CMainFrame::OpenDocumentFile(const std::string& path, bool& stopped)
{
    stopped = false;
    const std::string absolute = AbsolutePath(path);
    for (const auto& document : documents) {
        // Both sides are normalised, so a graph reached through a link or a relative path is still
        // recognised. Untitled graphs have no path to compare.
        if (!document->PathName().empty() && AbsolutePath(document->PathName()) == absolute) {
            for (QMdiSubWindow* window : mdiArea->subWindowList())
                if (auto* graph = dynamic_cast<GraphFrame*>(window); graph && &graph->Document() == document.get()) {
                    mdiArea->setActiveSubWindow(graph);
                    break;
                }
            // A graph that is already open is returned as it stands: it is not read again, and the
            // recent files keep their order.
            return document.get();
        }
    }
    std::unique_ptr<AnzaDoc> loaded;
    const auto open = [&] {
        // A stop is caught inside the command, so RunCommand does not see it as a failure and
        // reports nothing. loaded stays null, which the test below turns into a null result.
        try {
            loaded = OpenGraphFile(absolute, dialogs, program);
        } catch (const WorkStopped&) {
            stopped = true;
        }
    };
    if (!RunCommand(host, open, absolute, MessageId::FailedToOpenDocument) || !loaded)
        return nullptr;
    // Reached only with a complete graph, so a failed or stopped reading leaves no document and no
    // window behind.
    GraphDocument& document = Adopt(std::move(loaded), absolute);
    recentFiles.Add(absolute);
    // A command of its own whose result is ignored: if the list cannot be written, the graph stays
    // open and is still returned.
    RunCommand(host, [&] { recentFiles.Write(); });
    return &document;
}

void CMainFrame::OpenRecentFile(int index)
{
    // Copied, because opening the file changes the list this entry belongs to. The index has to be
    // within the list, or at() throws.
    const std::string path = recentFiles.Files().at(size_t(index));
    bool stopped = false;
    // A stop by the person says nothing about the file, so its entry stays.
    if (OpenDocumentFile(path, stopped) || stopped)
        return;
    // A file that no longer opens leaves the list.
    recentFiles.Remove(path);
    RunCommand(host, [&] { recentFiles.Write(); });
}

// The first log window created, when WindowNew has added others.
OutFramWindow* CMainFrame::LogFrame() const
{
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (auto* log = dynamic_cast<OutFramWindow*>(window))
            return log;
    return nullptr;
}

void CMainFrame::CreateLogDocument()
{
    if (logDocument)
        return;
    logDocument = std::make_unique<OutDoc>(host);
    auto* frame = new OutFramWindow(*logDocument, printers);
    AddChild(frame);
    frame->resize(mdiArea->viewport()->size() / 2);
    frame->show();
}

void CMainFrame::AppendToLog(const std::string& line)
{
    if (!logDocument) {
        // Made without showing it: the active window and the focus stay where they are.
        QPointer<QWidget> focus = QApplication::focusWidget();
        // Guarded pointers, so a window or widget destroyed in the meantime reads as null instead
        // of dangling.
        QPointer<QMdiSubWindow> active = mdiArea->activeSubWindow();
        CreateLogDocument();
        for (QMdiSubWindow* window : mdiArea->subWindowList())
            if (auto* log = dynamic_cast<OutFramWindow*>(window))
                log->hide();
        // CreateLogDocument shows its window, which can take the activation, so the earlier window
        // is activated again once the log is hidden. Later lines skip this block and leave the log
        // shown or hidden as it is.
        mdiArea->setActiveSubWindow(active);
        if (focus)
            focus->setFocus();
    }
    logDocument->AddLine(line);
}

void CMainFrame::ShowLogWindow()
{
    CreateLogDocument();
    // Used without a null check: a log document has to have at least one window for as long as it
    // exists.
    OutFramWindow* frame = LogFrame();
    frame->show();
    mdiArea->setActiveSubWindow(frame);
    frame->View().setFocus();
}

void CMainFrame::DestroyLog()
{
    // Deleted directly and not closed, so no window still refers to the document when it is
    // released below.
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (dynamic_cast<OutFramWindow*>(window))
            delete window;
    logDocument.reset();
}

void CMainFrame::ShowAtSavedPlacement()
{
    const std::optional<WindowPlacement> placement =
        ParsePlacement(profile.ReadString(SettingsSection, PlacementKey, ""));
    if (!placement) {
        // The desktop places the window; it starts at three quarters of the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            resize(screen->availableGeometry().size() * 3 / 4);
        show();
        return;
    }
    const QRect normal(QPoint(placement->left, placement->top), QPoint(placement->right - 1, placement->bottom - 1));
    if (normal.isValid()) {
        // Kept on the screen it was on (or the primary one) and no larger than it, so a placement
        // from a larger screen or a smaller scale still shows the whole window.
        const QScreen* screen = QGuiApplication::screenAt(normal.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect target = screen ? WholeOn(normal, screen->availableGeometry()) : normal;
        // A program cannot place its window on Wayland: the size alone is restored there.
        if (OnWayland())
            resize(target.size());
        else
            setGeometry(target);
    }
    if (placement->showCommand == WindowPlacement::ShowMaximized ||
        (placement->flags & WindowPlacement::RestoreToMaximized))
        showMaximized();
    else if (placement->showCommand == WindowPlacement::ShowMinimized)
        showMinimized();
    else
        show();
}

void CMainFrame::SavePlacement()
{
    WindowPlacement placement;
    // Qt keeps the maximised state while a window is minimised, so the flag can be set together
    // with ShowMinimized.
    placement.flags = isMaximized() ? WindowPlacement::RestoreToMaximized : 0;
    placement.showCommand = isMinimized()   ? WindowPlacement::ShowMinimized
                            : isMaximized() ? WindowPlacement::ShowMaximized
                                            : WindowPlacement::ShowNormal;
    // geometry() would give the full-screen size of a maximised window, and the size to restore
    // would be lost.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    placement.left = normal.left();
    placement.top = normal.top();
    // Written as left plus width, one past QRect::right(), which is the form ShowAtSavedPlacement
    // reads.
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    RunCommand(host, [&] { profile.WriteString(SettingsSection, PlacementKey, FormatPlacement(placement)); });
}

// Stops at the first document whose prompt is refused; those saved before it stay saved.
bool CMainFrame::SaveAllModified()
{
    for (const auto& document : documents)
        if (!document->SaveModified())
            return false;
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The save prompts come first, so a cancelled exit keeps the log and every window.
    if (!SaveAllModified()) {
        event->ignore();
        return;
    }
    DestroyLog();
    SavePlacement();
    // The prompts have been answered by now, so the windows are closed by force. subWindowList
    // returns a copy, which closing windows does not disturb.
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (auto* graph = dynamic_cast<GraphFrame*>(window))
            graph->CloseForced();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFiles(*event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = DroppedFiles(*event->mimeData());
    if (paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over: the dialogs of a data file must not hold the drag's source.
    QMetaObject::invokeMethod(this, [this, paths] { OpenDropped(paths); }, Qt::QueuedConnection);
}

void CMainFrame::OpenDropped(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (IsGraphFile(path)) {
            OpenDocumentFile(path);
            continue;
        }
        // The child that is active in the frame, also while the drag's source has the focus.
        auto* current = dynamic_cast<GraphFrame*>(mdiArea->currentSubWindow());
        GraphDocument* graph = current ? &current->Document() : &NewDocument();
        RunCommand(host, [&] { graph->OpenDataFile(AbsolutePath(path)); });
    }
    UpdateCaption();
    UpdateCommandUi();
}
