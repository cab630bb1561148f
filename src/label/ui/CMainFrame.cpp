/*
 * Builds the editor window around one document and one view, and turns menu items, accelerators
 * and window events into calls on them. AddCommand registers an action per command; when one is
 * triggered, its function runs and UpdateState then refreshes the title and the menu items. Edits
 * and undo steps pass through the document's history. The file commands take over a new path name
 * and mark the document only after the work has succeeded. New, Open and closing first call
 * saveModified, and a false answer stops them.
 */
#include "label/ui/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <filesystem>

#include "base/Failure.h"
#include "platform/EmbedProtocol.h"
#include "platform/FileBytes.h"
#include "platform/qt/CodePage.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/ScreenPlacement.h"

namespace label {

namespace {
// Descriptions and patterns alternate between single bars, and a double bar ends the list.
const char* const LabelFilter = "Glyphora Labels (*.gly)|*.gly|All Files (*.*)|*||";
const char* const LabelExtension = "gly";
}  // namespace

// The document has to exist before the view, which keeps a reference to it.
CMainFrame::CMainFrame() : document(std::make_unique<GlyphDoc>()), host(this), programHelp(QStringLiteral("glyphora"))
{
    view = new GlyphView(*document, this);
    setCentralWidget(view);
    // This is only the default question. New, Open and closing call saveModified instead of
    // AskToSave, so that SetSaveModified can replace it.
    saveModified = [this] { return AskToSave(); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddCommand(file, LabelCommand::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { OnFileSave(); });
    AddCommand(file, LabelCommand::SaveAs, {}, [this] { OnFileSaveAs(); });
    file->addSeparator();
    AddCommand(file, LabelCommand::Exit, {}, [this] { close(); });
    // New and Open are the framework's commands: accelerators without menu items.
    AddCommand(nullptr, LabelCommand::New, {QKeySequence(Qt::CTRL | Qt::Key_N)}, [this] { OnFileNew(); });
    AddCommand(nullptr, LabelCommand::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { OnFileOpen(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    AddCommand(edit, LabelCommand::Undo,
               {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)},
               [this] { Step(&LabelHistory::Undo); });
    AddCommand(edit, LabelCommand::Redo,
               {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
               [this] { Step(&LabelHistory::Redo); });
    edit->addSeparator();
    // Cut changes the label and so runs as a history step through Edit; Copy calls the window
    // directly and records none here.
    AddCommand(edit, LabelCommand::Cut,
               {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
               [this] { Edit(LabelString::StepCut, [this] { Window().OnCut(); }); });
    AddCommand(edit, LabelCommand::Copy,
               {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)},
               [this] { Window().OnCopy(); });
    // Paste has no handler: the item stays disabled.
    AddCommand(edit, LabelCommand::Paste,
               {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}, {});

    QMenu* format = menuBar()->addMenu(QStringLiteral("Forma&t"));
    AddCommand(format, LabelCommand::Font, {}, [this] { Edit(LabelString::StepFont, [this] { Window().OnFont(host); }); });
    AddCommand(format, LabelCommand::Angle, {},
               [this] { Edit(LabelString::StepAngle, [this] { Window().OnAngle(host); }); });
    AddCommand(format, LabelCommand::Shift, {},
               [this] { Edit(LabelString::StepShift, [this] { Window().OnShift(host); }); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddCommand(help, LabelCommand::HelpIndex, {}, [this] { programHelp.Show(QStringLiteral("glyphora")); });
    AddCommand(help, LabelCommand::About, {}, [this] { ShowAbout(); });
    // F1: the topic of the highlighted menu item or the open dialog (those take the key first), else
    // the glyphora chapter.
    AddCommand(nullptr, LabelCommand::Help, {QKeySequence(Qt::Key_F1)}, [this] { programHelp.ShowContextTopic(); });

    // The pane keys have no handler: accelerators of disabled commands.
    AddCommand(nullptr, LabelCommand::NextPane, {QKeySequence(Qt::Key_F6)}, {});
    AddCommand(nullptr, LabelCommand::PreviousPane, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}, {});
    // This loop has to follow the last AddCommand with keys, because the view drops exactly the
    // keys gathered here. Ctrl+V shows why: Paste is disabled, so the key press reaches the view,
    // which would otherwise type control code 22.
    QList<QKeySequence> keys;
    for (const auto& [command, action] : commands)
        keys << action->shortcuts();
    view->SetAccelerators(keys);

    connect(view, &GlyphView::Changed, this, &CMainFrame::UpdateState);
    view->setFocus();
    resize(480, 320);
    // UpdateState uses the Cut, Copy, Undo and Redo actions without a null test, so it can run
    // only once they are registered.
    UpdateState();
}

CMainFrame::~CMainFrame() = default;

// Makes an action owned by the window and files it under its command, replacing an earlier entry
// for the same command. An empty run gives a disabled action that still holds its keys.
QAction* CMainFrame::AddCommand(QMenu* menu, LabelCommand command, const QList<QKeySequence>& keys,
                                std::function<void()> run)
{
    // The menu text carries its accelerator after a tab, as the resources give it.
    const QString text = ToQString(MenuText(command));
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(bool(run));
    SetHelpTopic(*action, ToQString(HelpTopic(command)));
    if (run) {
        // run is moved into the handler here, so the tests of whether it is empty have to come
        // before this point.
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            run();
            UpdateState();
        });
    }
    // Qt handles an action's shortcut only when the action belongs to a widget, so one without a
    // menu item is added to the window itself.
    if (menu)
        menu->addAction(action);
    else
        addAction(action);
    commands[command] = action;
    return action;
}

// The edit runs inside Record, which gets the step's label with it. The false argument marks a
// step of its own; GlyphView passes true there for typed characters.
void CMainFrame::Edit(LabelString step, const std::function<void()>& edit)
{
    document->history.Record(Window(), LoadLabelString(step), false, edit);
}

// The member pointer selects Undo or Redo. Its result is negated: when the step returns true, the
// label counts as unmodified. If the step throws, the assignment is skipped and the mark is not
// set here.
void CMainFrame::Step(bool (LabelHistory::*step)(GlyphWindow&))
{
    RunLabelCommand(host, LabelString::StepFailed, [&] {
        document->modified = !(document->history.*step)(Window());
    });
}

// Gives null for a command that was not registered, such as UpdateClient before SetEmbedded has
// run.
QAction* CMainFrame::Action(LabelCommand command) const
{
    auto at = commands.find(command);
    return at == commands.end() ? nullptr : at->second;
}

void CMainFrame::InitialUpdate()
{
    Window().OnInitialUpdate();
    UpdateState();
}

// Placement happens at most once and not on a window that is already visible, so a position chosen
// by the user survives hiding and showing again.
void CMainFrame::ShowOnPointerScreen()
{
    if (!placed && !isVisible())
        PlaceOnPointerScreen(*this);
    placed = true;
    show();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    InitialUpdate();
}

void CMainFrame::SetEmbedded(std::function<void()> update)
{
    QAction* save = Action(LabelCommand::Save);
    // Relies on File being the first menu the constructor adds to the bar.
    QMenu* file = menuBar()->actions().front()->menu();
    updateAction = new QAction(ToQString(MenuText(LabelCommand::UpdateClient)), this);
    SetHelpTopic(*updateAction, ToQString(HelpTopic(LabelCommand::UpdateClient)));
    connect(updateAction, &QAction::triggered, this, [this, update = std::move(update)] {
        update();
        UpdateState();
    });
    // Save marks the place for the new item, so it is removed only afterwards; in the other order
    // Qt would append Update at the end of the menu.
    file->insertAction(save, updateAction);
    file->removeAction(save);
    // Ctrl+S still reaches Save through the window.
    addAction(save);
    commands[LabelCommand::UpdateClient] = updateAction;
}

// The extension stays in the title: labels/jar.gly gives jar.gly.
std::string CMainFrame::DocumentTitle() const
{
    if (document->pathName.empty())
        return UntitledName();
    return std::filesystem::path(document->pathName).filename().string();
}

// Derives everything from the document and the window each time and keeps no state of its own, so
// it can be called at any moment after construction. fromStdString reads the title as UTF-8, while
// the program title goes through ToQString.
void CMainFrame::UpdateState()
{
    setWindowTitle(ToQString(ProgramTitle() + " - ") + QString::fromStdString(DocumentTitle()));
    const bool selection = Window().CanCutOrCopy();
    Action(LabelCommand::Cut)->setEnabled(selection);
    Action(LabelCommand::Copy)->setEnabled(selection);
    const LabelHistory& history = document->history;
    Action(LabelCommand::Undo)->setEnabled(history.CanUndo());
    Action(LabelCommand::Undo)->setText(ToQString(HistoryMenuText(LabelCommand::Undo, history.UndoLabel())));
    Action(LabelCommand::Redo)->setEnabled(history.CanRedo());
    Action(LabelCommand::Redo)->setText(ToQString(HistoryMenuText(LabelCommand::Redo, history.RedoLabel())));
}

// True means that the label may be discarded. An unmodified label raises no question, and No
// returns true without saving. Yes returns the result of OnFileSave, so cancelling the Save As
// dialog of an untitled label also keeps the label open.
bool CMainFrame::AskToSave()
{
    if (!document->modified)
        return true;
    const MessageAnswer answer = host.Message(FormatLabelString(LabelString::AskToSave, DocumentTitle()), {},
                                              MessageButtons::YesNoCancel, MessageIcon::Exclamation, {});
    if (answer == MessageAnswer::Cancel)
        return false;
    if (answer == MessageAnswer::Yes)
        return OnFileSave();
    return true;
}

bool CMainFrame::OnFileNew()
{
    if (!saveModified())
        return false;
    Window().NewLabel();
    // With an empty path name, the next Save goes to the client or asks for a file name instead of
    // overwriting the previous file.
    document->pathName.clear();
    document->MarkFresh();
    UpdateState();
    return true;
}

bool CMainFrame::OnFileOpen()
{
    // The question comes before the file dialog, so a save made here stands even if the user then
    // cancels the choice of file.
    if (!saveModified())
        return false;
    FileDialogRequest request;
    request.open = true;
    request.filter = LabelFilter;
    request.defaultExtension = LabelExtension;
    request.options = FileDialogOption::FileMustExist | FileDialogOption::HideReadOnly;
    const std::optional<std::string> path = host.ChooseFile(request);
    return path && OpenFile(*path);
}

// Reads and parses the whole file before ShowLoaded is called, so a missing or malformed file
// fails while the window still shows the current label.
bool CMainFrame::OpenFile(const std::string& path)
{
    const bool opened = RunLabelCommand(host, LabelString::FailedToOpenDocument, [&] {
        const std::optional<std::string> bytes = ReadFileBytes(path, LabelFileLimit);
        if (!bytes)
            ThrowFile(FileCause::NotFound, path);
        // The span only borrows the bytes, which live until the end of this lambda.
        LoadedLabel loaded = GlyphDoc::Read(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        Window().ShowLoaded(loaded);
    });
    // After a failure the old path name stays, so Save still goes to the file of the label that
    // was open before.
    if (opened) {
        document->pathName = path;
        document->MarkFresh();
    }
    UpdateState();
    return opened;
}

// A path name takes precedence: with one, the file is written even if saveToClient is set. Without
// one, the client gets the label if saveToClient is set, and otherwise Save As asks for a name.
bool CMainFrame::OnFileSave()
{
    if (document->pathName.empty() && saveToClient)
        return saveToClient();
    if (document->pathName.empty())
        return OnFileSaveAs();
    return SaveFile(document->pathName);
}

bool CMainFrame::OnFileSaveAs()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = LabelFilter;
    request.defaultExtension = LabelExtension;
    // An untitled label is offered under the untitled name with the extension gly; any other
    // starts from its present path.
    request.initialFile = document->pathName.empty() ? UntitledName() + "." + LabelExtension : document->pathName;
    request.options = FileDialogOption::OverwritePrompt | FileDialogOption::HideReadOnly;
    const std::optional<std::string> path = host.ChooseFile(request);
    return path && SaveFile(*path);
}

// The label is turned into bytes completely before the file is written. The path name changes only
// on success, so a failed Save As leaves the document tied to its former file.
bool CMainFrame::SaveFile(const std::string& path)
{
    const bool saved = RunLabelCommand(host, LabelString::FailedToSaveDocument, [&] {
        const std::vector<uint8_t> bytes = Window().NativeData();
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
    if (saved) {
        document->pathName = path;
        document->MarkStored();
    }
    UpdateState();
    return saved;
}

// The Exit command calls close() and so arrives here too, which keeps the question in one place.
// Ignoring the event leaves the window open.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (saveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::ShowAbout()
{
    QMessageBox about(QMessageBox::Information, QStringLiteral("About GLYPHORA"),
                      QStringLiteral("GLYPHORA Application Version 1.0"), QMessageBox::Ok, this);
    about.exec();
}

}  // namespace label
