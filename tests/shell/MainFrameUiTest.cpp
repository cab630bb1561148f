// The main window driven as a person drives it: start-up, menus and their update rules, keys,
// windows, the save prompt, recent files, the placement, the log and closing the program.
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "data/Trace.h"
#include "document/VisibleOLE.h"
#include "model/CommandIds.h"
#include "model/ListBoxOrder.h"
#include "platform/EmbeddingRegistration.h"
#include "document/GraphFile.h"
#include "platform/FileBytes.h"
#include "platform/RegistrationStore.h"
#include "shell/DesktopProgram.h"
#include "shell/GraphFrame.h"
#include "shell/OutDoc.h"
#include "shell/OutFramWindow.h"
#include "shell/ShellIntegration.h"
#include "shell/ShellUiSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/WidgetApplication.h"

namespace {
// The text has to match exactly, mnemonic included, as in "&File". The bar is searched afresh on
// each call, since its menu changes with the active window. The result is null when no title
// matches.
QMenu* TopMenu(CMainFrame& frame, const QString& text)
{
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == text)
            return action->menu();
    return nullptr;
}

// The menu's items as the person sees them when it opens.
bool ShownEnabled(CMainFrame& frame, const QString& menu, int id)
{
    // An ASSERT macro returns without a value and so cannot stand in a function that returns bool;
    // hence the expectation followed by a return of its own.
    QMenu* popup = TopMenu(frame, menu);
    EXPECT_NE(popup, nullptr) << menu.toStdString();
    if (!popup)
        return false;
    // The update rules run when a menu is about to open. The menu is not really opened here, so
    // the signal is sent by hand; without it the items would show the state of an earlier moment.
    emit popup->aboutToShow();
    for (QAction* action : popup->actions())
        if (action->data().toInt() == id)
            return action->isEnabled();
    // Items of the menu itself are tried first, then those one level down, whose submenus need the
    // same signal. Deeper levels are not searched. An item without a command has the id 0, so 0
    // cannot be looked for.
    for (QAction* action : popup->actions())
        if (QMenu* sub = action->menu()) {
            emit sub->aboutToShow();
            for (QAction* item : sub->actions())
                if (item->data().toInt() == id)
                    return item->isEnabled();
        }
    // The false returned here would satisfy a caller that expects a disabled item, so an item that
    // is not there is recorded as a failure.
    ADD_FAILURE() << "no item " << id << " in " << menu.toStdString();
    return false;
}

// Null in two cases: no child window is active, or the active one is the log.
GraphFrame* ActiveGraph(CMainFrame& frame) { return dynamic_cast<GraphFrame*>(frame.MdiArea().activeSubWindow()); }
}

// An empty argument list gives one untitled graph in front, with the log made as well. Menu 3
// belongs to an active graph; the tests below meet 4 with the log and 2 with no active child.
TEST(MainFrameTest, StartingWithNothingMakesANewGraphAndTheLogAndShowsTheGraphMaximised)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.Documents()[0]->Title(), "Planza1");
    ASSERT_NE(frame.LogDocument(), nullptr);
    GraphFrame* graph = ActiveGraph(frame);
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isMaximized());
    EXPECT_EQ(frame.CurrentMenu(), 3);
    EXPECT_EQ(frame.windowTitle(), "Plotanza - Planza1");
    // The file type is registered with the desktop.
    EXPECT_TRUE(std::filesystem::exists(shell.scratch.Path() + "/config/PLOTANZA.REG"));
    EXPECT_TRUE(std::filesystem::exists(shell.scratch.Path() + "/data/applications/plotanza.desktop"));
}

TEST(MainFrameTest, TheRequestSwitchInEitherCaseStartsWithoutAGraph)
{
    // The fixture is made inside the loop, so each spelling of the switch meets a program that has
    // just started, with its own scratch folder and profile.
    for (const char* argument : {"-e", "/e", "-E", "/E"}) {
        ShellFixture shell;
        shell.Start({argument});
        EXPECT_TRUE(shell.Frame().Documents().empty()) << argument;
        EXPECT_NE(shell.Frame().LogDocument(), nullptr);
    }
}

TEST(MainFrameTest, GraphsOpenedBesideTheShownLogLieWhollyInsideTheWindowArea)
{
    // Started with "-e" the log is the only, unmaximised, child: graphs opened afterwards (as a
    // second start hands them over) are placed where the whole window can be seen.
    ShellFixture shell;
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    frame.OpenDocumentFile(Example("damped.pnz"));
    frame.OpenDocumentFile(Example("damped-fit.pnz"));
    frame.OpenDocumentFile(Example("damped-errors.pnz"));
    // Child windows are placed in the coordinates of the area's viewport, so its rectangle can be
    // compared with their geometry directly.
    const QRect area = frame.MdiArea().viewport()->rect();
    int graphs = 0;
    for (QMdiSubWindow* window : frame.MdiArea().subWindowList())
        if (auto* graph = dynamic_cast<GraphFrame*>(window)) {
            // The log is a child too and is passed over by the cast. Without the count, a loop
            // that met no graph at all would pass.
            ++graphs;
            EXPECT_TRUE(area.contains(graph->geometry()))
                << graph->windowTitle().toStdString() << " at " << graph->geometry().x() << ","
                << graph->geometry().y() << " size " << graph->width() << "x" << graph->height() << " in "
                << area.width() << "x" << area.height();
        }
    EXPECT_EQ(graphs, 3);
}

TEST(MainFrameTest, AGraphOnTheCommandLineOpensAndGoesFirstInTheRecentFiles)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.windowTitle(), "Plotanza - damped.pnz");
    // The list holds the resolved path, so the example's path is resolved in the same way before
    // the two are compared; a link or a ".." in it would otherwise make them differ.
    EXPECT_EQ(shell.profile.Find("Recent File List", "File1"), std::filesystem::weakly_canonical(Example("damped.pnz")).string());
    // Opening it again activates its window instead of a second copy.
    frame.OpenDocumentFile(Example("damped.pnz"));
    EXPECT_EQ(frame.Documents().size(), 1u);
    // The graph's update rules: it has a trace.
    EXPECT_TRUE(ShownEnabled(frame, "&Data", CommandId::RereadData));
    EXPECT_TRUE(ShownEnabled(frame, "&Data", CommandId::ErrorBars));
}

TEST(MainFrameTest, TheEditMenusVerbItemNamesTheSelectedLabelAsItsClassIsRegistered)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    RegistrationStore store(RegistrationStorePath());
    // The class is registered after the program has started, so its name can reach the menu only
    // if it is looked up later than start-up.
    RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", "/opt/plotanza/glyphora");
    // Text and state are returned as one pair, so that an expectation covers both. An absent item
    // gives an empty text, which matches none of the expected ones.
    const auto verbItem = [&] {
        QMenu* edit = TopMenu(frame, "&Edit");
        emit edit->aboutToShow();
        for (QAction* action : edit->actions())
            if (action->data().toInt() == CommandId::ObjectVerb)
                return std::pair{action->text(), action->isEnabled()};
        return std::pair{QString(), false};
    };
    EXPECT_EQ(verbItem(), std::pair(QString("&Object"), false));

    GraphFrame* graph = ActiveGraph(frame);
    ASSERT_NE(graph, nullptr);
    auto* view = dynamic_cast<AnzaWindow*>(graph->View().widget);
    ASSERT_NE(view, nullptr);
    // Builds the stored form of an embedded object by hand, with just its class name and bounds,
    // and hands its bytes to Paste as if they came from a clipboard. The bottom is below zero
    // because y falls down the page in these bounds.
    ObjectStream stored;
    stored.className = "glyphlabel";
    stored.bounds = {0, 0, 5080, -2540};
    const std::vector<uint8_t> bytes = stored.Bytes();
    VisibleOLE& label = VisibleOLE::Paste(graph->Document().Doc(), *view, bytes, {});
    // Selecting the label is enough to change the item at the next opening of the menu; clearing
    // the selection has to bring back both the plain text and the disabled state.
    view->ReplaceSelection({&label});
    EXPECT_EQ(verbItem(), std::pair(QString("Edit Glyphora Label &Object"), true));
    view->ReplaceSelection({});
    EXPECT_EQ(verbItem(), std::pair(QString("&Object"), false)) << "the resource text again";
}

TEST(MainFrameTest, UpdateRulesFollowTheActiveGraphAndUnhandledItemsAreDisabled)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    // The same item is asked twice in this test. It is disabled in the new graph, which has no
    // trace, and enabled once damped.pnz is the active graph, so the rule follows the active
    // window and not the first document.
    EXPECT_FALSE(ShownEnabled(frame, "&Data", CommandId::RereadData));   // no trace
    EXPECT_FALSE(ShownEnabled(frame, "&Data", CommandId::WriteData));
    EXPECT_FALSE(ShownEnabled(frame, "&Data", CommandId::DataUnzoom));
    EXPECT_TRUE(ShownEnabled(frame, "&File", CommandId::OpenDataFile));
    EXPECT_TRUE(ShownEnabled(frame, "&View", CommandId::CenterPage));
    EXPECT_FALSE(ShownEnabled(frame, "&Edit", CommandId::EditUndo));     // nobody handles it
    EXPECT_FALSE(ShownEnabled(frame, "&Edit", CommandId::EditDelete));   // nothing selected
    frame.OpenDocumentFile(Example("damped.pnz"));
    EXPECT_TRUE(ShownEnabled(frame, "&Data", CommandId::RereadData));
    // The toolbar follows too.
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.Action(CommandId::FileSave)->isEnabled());
}

TEST(MainFrameTest, AltFThenXExitsTheProgram)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    frame.activateWindow();
    // Activation comes from the window system some time after the request. The test waits for it,
    // because a key acts as a menu shortcut only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_F, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, TopMenu(frame, "&File"));
    // The key goes to the popup and not to the frame: QTest delivers to the widget it is given,
    // and the open menu is what has to read the X.
    QTest::keyClick(popup, Qt::Key_X);
    EXPECT_FALSE(frame.isVisible());
    // Exiting wrote the placement.
    EXPECT_TRUE(shell.profile.Find("Settings", "WinPos").has_value());
}

TEST(MainFrameTest, AcceleratorsRunTheirCommands)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The new graph is numbered on from the one made at start-up and becomes the active window,
    // which the main title shows.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(frame.Documents().size(), 2u);
    EXPECT_EQ(frame.Documents()[1]->Title(), "Planza2");
    EXPECT_EQ(frame.windowTitle(), "Plotanza - Planza2");
    // Ctrl+O asks for a graph file; Cancel opens nothing.
    shell.host.files.push_back(std::nullopt);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    // Cancelling still leaves a record of what was asked, so the kind of dialog and its filter can
    // be checked although nothing was opened.
    ASSERT_EQ(shell.host.fileRequests.size(), 1u);
    EXPECT_TRUE(shell.host.fileRequests[0].open);
    EXPECT_EQ(shell.host.fileRequests[0].filter, GraphFileFilter);
    EXPECT_EQ(frame.Documents().size(), 2u);
}

TEST(MainFrameTest, NewWindowShowsTheGraphTwiceAndClosingOneWindowAsksNothing)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::WindowNew));
    GraphFrame* second = ActiveGraph(frame);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), "damped.pnz:2");
    // A changed graph makes the save question due if closing the window closed the document. That
    // no message appears shows that only the window went, the document still being held by the
    // other one.
    frame.Documents()[0]->Doc().SetModifiedFlag();
    second->close();
    // A closed child window is deleted through a deferred event, which processEvents does not
    // deliver by itself outside an event loop. Sending it here completes the closing before the
    // document count is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.Documents().size(), 1u);
    EXPECT_TRUE(shell.host.messages.empty());
    // With one window left, the title loses its number.
    EXPECT_EQ(ActiveGraph(frame)->windowTitle(), "damped.pnz");
}

// The program ending with two windows on one graph: the graph stays until its last window is
// gone (it went with the first, and the second window's view let go of a deleted document).
TEST(MainFrameTest, EndingTheProgramKeepsAGraphUntilItsLastWindowIsGone)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::WindowNew));
    // Each entry is the number of open documents at the moment a view was destroyed. Two times 1
    // says the graph was still held when either view went; a graph freed along with its first
    // window would leave a 0. The list and the connections have to be in place before the program
    // ends.
    std::vector<size_t> graphsWhenAViewWent;
    for (QMdiSubWindow* window : frame.MdiArea().subWindowList())
        if (auto* graph = dynamic_cast<GraphFrame*>(window))
            QObject::connect(graph->View().widget, &QObject::destroyed,
                             [&] { graphsWhenAViewWent.push_back(frame.Documents().size()); });
    // Ends the program directly, without closing the two windows one by one first, so the order of
    // destruction alone decides.
    shell.app.reset();
    EXPECT_EQ(graphsWhenAViewWent, (std::vector<size_t>{1, 1}));
}

TEST(MainFrameTest, ClosingAChangedGraphAsksToSaveAndCancelKeepsIt)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    frame.Documents()[0]->Doc().SetModifiedFlag();
    // Answers are queued before the command, since the question is asked and answered while the
    // command runs.
    shell.host.answers.push_back(MessageAnswer::Cancel);
    // True says that the command was handled, not that the graph was closed: here the answer is
    // Cancel and the document stays.
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileClose));
    ASSERT_EQ(shell.host.messages.size(), 1u);
    EXPECT_EQ(shell.host.messages[0].text, "Save changes to Planza1?");
    EXPECT_EQ(shell.host.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(frame.Documents().size(), 1u);

    // Yes saves through Save As first.
    const std::string path = shell.scratch.Path() + "/saved.pnz";
    // The graph has never had a file, so Yes leads on to a request for a name. Both replies are
    // queued, the answer for the question and the path for the request.
    shell.host.answers.push_back(MessageAnswer::Yes);
    shell.host.files.push_back(path);
    // This time the window itself is closed instead of the command being run; the same question
    // has to come up on this way too.
    ActiveGraph(frame)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(frame.Documents().empty());
    EXPECT_EQ(frame.CurrentMenu(), 4);  // the log is what is left
}

TEST(MainFrameTest, ExitWithAChangedGraphAnsweredCancelKeepsEverything)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    frame.AppendToLog("a result");
    frame.Documents()[0]->Doc().SetModifiedFlag();
    shell.host.answers.push_back(MessageAnswer::Cancel);
    // The question comes before anything is given up. After Cancel the log still has its line and
    // no placement has been written.
    frame.close();
    EXPECT_TRUE(frame.isVisible());
    ASSERT_NE(frame.LogDocument(), nullptr);
    EXPECT_EQ(frame.LogDocument()->Lines().size(), 1u);
    EXPECT_FALSE(shell.profile.Find("Settings", "WinPos").has_value());

    // On the second try No lets the exit go through, and the very things the first try had to
    // leave alone now happen: the log is gone and the placement is written.
    shell.host.answers.push_back(MessageAnswer::No);
    frame.close();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.LogDocument(), nullptr);
    EXPECT_TRUE(shell.profile.Find("Settings", "WinPos").has_value());
}

// A settings file that is no regular file (a folder, a FIFO) is said, and the program starts on
// the defaults held in memory; the file is left as it is.
TEST(MainFrameTest, ASettingsFileThatCannotBeReadIsSaidAndTheProgramStartsOnTheDefaults)
{
    ShellFixture shell;
    const std::string ini = shell.scratch.Path() + "/config/PLOTANZA.INI";
    // A folder in the place of the settings file makes it unreadable as a file, whatever the
    // rights of the user who runs the test.
    std::filesystem::create_directory(ini);
    // A host of its own, so that the messages counted are those of this one opening.
    ScriptedHost host;
    const std::unique_ptr<IniProfile> profile = OpenDesktopProfile(host);
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].detail.find(ini), std::string::npos) << host.messages[0].detail;
    EXPECT_FALSE(profile->Find("Settings", "Scale"));
    // The value can be read back from the profile while the folder is still a folder: the write
    // was held in memory and did not replace what is on the disk.
    profile->WriteString("Settings", "Scale", "2.0");
    EXPECT_EQ(profile->Find("Settings", "Scale"), "2.0");
    EXPECT_TRUE(std::filesystem::is_directory(ini));
}

TEST(MainFrameTest, ThePlacementIsWrittenWithTenValuesAndRestored)
{
    ShellFixture shell;
    // The last four values are left, top, right and bottom, so the window is 630 - 30 = 600 wide
    // and 440 - 40 = 400 high. Saving an untouched window has to give the same ten values back.
    shell.profile.WriteString("Settings", "WinPos", "0,1,-1,-1,-1,-1,30,40,630,440");
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    EXPECT_EQ(frame.geometry(), QRect(30, 40, 600, 400));
    frame.SavePlacement();
    EXPECT_EQ(shell.profile.Find("Settings", "WinPos"), "0,1,-1,-1,-1,-1,30,40,630,440");

    ShellFixture maximised;
    // The second value is 3 for a maximised window and 1 for a normal one. The rectangle written
    // back is the one the window returns to when it is no longer maximised, not the size it fills
    // now.
    maximised.profile.WriteString("Settings", "WinPos", "2,3,-1,-1,-1,-1,30,40,630,440");
    maximised.Start({"-e"});
    EXPECT_TRUE(maximised.Frame().isMaximized());
    maximised.Frame().SavePlacement();
    EXPECT_EQ(maximised.profile.Find("Settings", "WinPos"), "2,3,-1,-1,-1,-1,30,40,630,440");

    // A placement larger than the screen (another screen, a smaller scale) fits it again.
    ShellFixture large;
    // 5100 - 100 by 4100 - 100 asks for 5000 x 4000, taken to be more than the test screen has.
    large.profile.WriteString("Settings", "WinPos", "0,1,-1,-1,-1,-1,100,100,5100,4100");
    large.Start({"-e"});
    const QRect available = large.Frame().screen()->availableGeometry();
    EXPECT_LE(large.Frame().geometry().right(), available.right() + 2);  // the frame's margin at most
    // The size is brought down to the whole available area, not merely to something that fits in
    // it.
    EXPECT_EQ(large.Frame().geometry().size(), available.size());

    // A hostile placement is none: the window opens where the desktop puts it.
    ShellFixture hostile;
    // Left and right are both the smallest 32-bit integer, and top and bottom are both 0, so width
    // and height come to 0. Only the window's being shown and not maximised is checked, since its
    // place is up to the desktop.
    hostile.profile.WriteString("Settings", "WinPos", "0,1,-1,-1,-1,-1,-2147483648,0,-2147483648,0");
    hostile.Start({"-e"});
    EXPECT_TRUE(hostile.Frame().isVisible());
    EXPECT_FALSE(hostile.Frame().isMaximized());

    // Nine numbers are no placement.
    ShellFixture nine;
    nine.profile.WriteString("Settings", "WinPos", "0,1,-1,-1,-1,-1,30,40,830");
    nine.Start({"-e"});
    // A reader that used the numbers it did get would open the window at 30,40, so any other
    // corner shows that the incomplete entry was dropped as a whole.
    EXPECT_NE(nine.Frame().geometry().topLeft(), QPoint(30, 40));
    EXPECT_FALSE(nine.Frame().isMaximized());
}

TEST(MainFrameTest, TheRecentFilesAreMenuItemsThatOpenTheirGraph)
{
    ShellFixture shell;
    const std::string fit = std::filesystem::weakly_canonical(Example("damped-fit.pnz")).string();
    // The list is written before the start, because the program takes it up from the profile then.
    shell.profile.WriteString("Recent File List", "File1", fit);
    shell.profile.WriteString("Recent File List", "File2", shell.scratch.Path() + "/gone.pnz");
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    EXPECT_TRUE(ShownEnabled(frame, "&File", CommandId::RecentFile1));
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::RecentFile1));
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.Documents()[0]->Title(), "damped-fit.pnz");
    // A graph that no longer opens leaves the list after its message.
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::RecentFile1 + 1));
    EXPECT_EQ(shell.host.messages.size(), 1u);
    EXPECT_EQ(frame.RecentFiles().Files(), std::vector<std::string>{fit});
    // The entry has to leave the stored list as well as the one in memory, or it would be back at
    // the next start.
    EXPECT_FALSE(shell.profile.Find("Recent File List", "File2").has_value());
}

// Opening a graph shows the reading of its data files; stopped there, from the recent files or
// by name, no window opens, nothing is said, and the graph stays in the recent files.
TEST(MainFrameTest, AStoppedGraphOpenLeavesNoWindowAndKeepsTheRecentFile)
{
    ShellFixture shell;
    std::string rows;
    for (int i = 1; i <= 40000; ++i)
        rows += std::to_string(i) + " " + std::to_string(i % 17) + "\n";
    const std::string data = shell.scratch.Write("big.dat", rows);
    const std::string graph = shell.scratch.Path() + "/big.pnz";
    // The path is in the list before the graph exists. The steps that follow make the file through
    // the program's own commands, and saving it leaves a single entry, not a second one for the
    // same path.
    shell.profile.WriteString("Recent File List", "File1", graph);
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    frame.NewDocument();
    shell.host.files.push_back(data);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::OpenDataFile));
    shell.host.files.push_back(graph);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileSaveAs));
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame.Documents().empty());
    ASSERT_EQ(frame.RecentFiles().Files(), std::vector<std::string>{graph});
    // The baseline is taken once the graph's window is gone, so that an open which stops half way
    // cannot leave a window unnoticed, even one that is hidden.
    const int windows = int(frame.MdiArea().subWindowList().size());
    // Drops what the preparation may have said, so that the empty list checked later speaks for
    // the stopped opens alone.
    shell.host.messages.clear();

    // Progress with this caption is stopped by the host, as a person pressing Stop would do it.
    shell.host.progressStopCaption = "Reading big.dat...";
    shell.host.progressCaptions.clear();
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::RecentFile1));
    EXPECT_EQ(frame.OpenDocumentFile(graph), nullptr);
    // One caption for each of the two opens, by menu item and by path: both got as far as reading
    // the data, and neither tried a second time.
    EXPECT_EQ(shell.host.progressCaptions, (std::vector<std::string>{"Reading big.dat...", "Reading big.dat..."}));
    EXPECT_TRUE(frame.Documents().empty());
    EXPECT_EQ(int(frame.MdiArea().subWindowList().size()), windows);
    EXPECT_TRUE(shell.host.messages.empty());
    // A stopped open is not a failed one. A graph that cannot be opened leaves the list, as the
    // test of the recent files shows, but this one has to stay in memory and in the profile.
    EXPECT_EQ(frame.RecentFiles().Files(), std::vector<std::string>{graph});
    EXPECT_EQ(shell.profile.Find("Recent File List", "File1"), graph);

    // With no caption to stop at, the same entry opens and all 40000 rows arrive, so the stopped
    // attempts left nothing behind that gets in the way.
    shell.host.progressStopCaption.clear();
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::RecentFile1));
    ASSERT_EQ(frame.Documents().size(), 1u);
    ASSERT_NE(frame.Documents()[0]->Doc().FirstTrace(), nullptr);
    EXPECT_EQ(frame.Documents()[0]->Doc().FirstTrace()->file->GetPointCount(), 40000);
}

TEST(MainFrameTest, LinesAppendedBeforeTheLogExistsMakeItHiddenAndLogWindowShowsThem)
{
    // The frame is built by hand and not through the fixture's start, which makes a log at once.
    // What the frame is given is declared before it and so outlives it.
    ScratchDirectory scratch;
    ScriptedHost host;
    ScriptedDialogs dialogs;
    MemoryProfile profile;
    PrinterSetup printers;
    ProgramState programState;
    CMainFrame frame(dialogs.With(host), programState, profile, printers, PageViews(printers));
    frame.show();
    GraphDocument& graph = frame.NewDocument();
    (void)graph;
    // The first of these lines finds no log and has to bring it about. All three are counted
    // further down, so that first line must not be lost in doing so.
    for (const char* line : {"one", "two", "three"})
        frame.AppendToLog(line);
    ASSERT_NE(frame.LogFrame(), nullptr);
    EXPECT_FALSE(frame.LogFrame()->isVisible());
    // The log was made without taking the activation from the graph.
    EXPECT_NE(ActiveGraph(frame), nullptr);

    ASSERT_TRUE(frame.ExecuteCommand(CommandId::LogWindow));
    EXPECT_TRUE(frame.LogFrame()->isVisible());
    EXPECT_EQ(frame.MdiArea().activeSubWindow(), frame.LogFrame());
    EXPECT_EQ(frame.CurrentMenu(), 4);
    EXPECT_EQ(frame.LogDocument()->Lines().size(), 3u);
    // The log's own items: Save disabled, Copy without a selection disabled.
    EXPECT_FALSE(ShownEnabled(frame, "&File", CommandId::FileSave));
    // Save As is open to the log although Save is not.
    EXPECT_TRUE(ShownEnabled(frame, "&File", CommandId::FileSaveAs));
    EXPECT_FALSE(ShownEnabled(frame, "&Edit", CommandId::EditCopy));
    EXPECT_TRUE(ShownEnabled(frame, "&File", CommandId::Print));
    // In a graph this item is enabled, even in an empty one; with the log active it is not.
    EXPECT_FALSE(ShownEnabled(frame, "&File", CommandId::OpenDataFile));

    // Its close box hides it; the graph is active again; Log Window brings the lines back.
    frame.LogFrame()->close();
    EXPECT_FALSE(frame.LogFrame()->isVisible());
    EXPECT_NE(ActiveGraph(frame), nullptr);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::LogWindow));
    EXPECT_EQ(frame.LogDocument()->Lines().size(), 3u);
}

namespace {
// Drags urls over the frame; whether the frame takes them, after the drop (when it took them)
// has been handled.
bool DropOn(CMainFrame& frame, const QList<QUrl>& urls)
{
    // The data live on this stack frame, so everything that reads them has to be done before the
    // function returns.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    // As in a real drag, a target that refuses on entry gets neither a move nor a drop.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(12, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Runs whatever the drop left in the event queue, so that callers can look at the result
    // straight away.
    QCoreApplication::processEvents();
    return true;
}

QUrl LocalUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }
}

// A graph file dropped opens as File > Open does; a data file is plotted as Open Data File does
// (its File Settings dialog shown) in the active graph, or in a new one when none is open.
TEST(MainFrameTest, FilesDroppedOnTheWindowOpenAsGraphsOrArePlotted)
{
    ShellFixture shell;
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    ASSERT_TRUE(DropOn(frame, {LocalUrl(Example("damped.pnz"))}));
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.Documents()[0]->Title(), "damped.pnz");
    EXPECT_EQ(frame.RecentFiles().Files().front(), Example("damped.pnz"));

    AnzaDoc& graph = frame.Documents()[0]->Doc();
    // The number of traces before the drop, so that the test holds however many traces the example
    // has.
    const size_t traces = graph.GetTraceMap().size();
    shell.dialogs.opened.clear();
    ASSERT_TRUE(DropOn(frame, {LocalUrl(Example("test.dat"))}));
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(graph.GetTraceMap().size(), traces + 1);
    // Exactly one dialog was opened, the settings of the dropped data file; the list was emptied
    // before the drop for this check.
    EXPECT_EQ(shell.dialogs.opened, std::vector<std::string>{"FileSettings"});
    EXPECT_TRUE(shell.host.messages.empty());

    // The trace just plotted changed the graph, so closing it asks. No leaves the example file as
    // it is.
    shell.host.answers.push_back(MessageAnswer::No);  // to the save prompt
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame.Documents().empty());
    ASSERT_TRUE(DropOn(frame, {LocalUrl(Example("test.dat"))}));
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.Documents()[0]->Doc().GetTraceMap().size(), 1u);
}

TEST(MainFrameTest, WhatIsNotALocalFileIsRefusedBeforeTheDrop)
{
    ShellFixture shell;
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    // Each row fails for another reason: the path is a folder, nothing exists there, the address
    // is not a local file, or there is nothing to open at all.
    const struct {
        const char* what;
        QList<QUrl> urls;
    } cases[] = {
        {"a folder", {LocalUrl(PLOTANZA_EXAMPLES)}},
        {"a missing file", {LocalUrl(shell.scratch.Path() + "/gone.pnz")}},
        {"a web page", {QUrl("https://example.org/damped.pnz")}},
        {"no urls", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DropOn(frame, c.urls)) << c.what;
        EXPECT_TRUE(frame.Documents().empty()) << c.what;
    }
    // The refusal is silent, being shown only by the drag that is not accepted.
    EXPECT_TRUE(shell.host.messages.empty());
}

TEST(MainFrameTest, ExportWritesThePageInTheChosenFormat)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    // Nothing but the extension of the chosen name tells the three exports apart.
    for (const char* name : {"page.png", "page.svg", "page.pdf"}) {
        const std::string path = shell.scratch.Path() + "/" + name;
        shell.host.files.push_back(path);
        ASSERT_TRUE(frame.ExecuteCommand(CommandId::Export));
        const std::optional<std::string> bytes = ReadFileBytes(path, {SmallFileMaxBytes, "an export"});
        ASSERT_TRUE(bytes.has_value()) << name;
        // A lower bound that rules out an empty or barely begun file; what is drawn on the page is
        // not checked here.
        EXPECT_GT(bytes->size(), 100u) << name;
    }
    // These are from the last request, made after a PNG and an SVG had been written. The
    // suggestion is still the graph's name with png, and does not carry on the extension chosen
    // before.
    EXPECT_EQ(shell.host.fileRequests.back().defaultExtension, "png");
    EXPECT_EQ(shell.host.fileRequests.back().initialFile, "damped.png");
    EXPECT_TRUE(shell.host.messages.empty());
}

// The Export dialog's crop box (off at first) trims the page to the drawn objects; the graph
// keeps the choice for its next export.
TEST(MainFrameTest, ExportsCropBoxTrimsThePageAndIsKept)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    const std::string path = shell.scratch.Path() + "/page.png";
    // Each export writes over the same file, so the size has to be taken before the next export
    // runs.
    const auto exportedSize = [&] {
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString(path)));
        return image.size();
    };
    // No state is queued for the box at the first export, which is therefore written as the dialog
    // offers it, uncropped.
    shell.host.files.push_back(path);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::Export));
    const QSize whole = exportedSize();
    ASSERT_FALSE(shell.host.fileRequests.back().checkBox.empty());
    shell.host.files.push_back(path);
    // Stands for ticking the box in the dialog.
    shell.host.checks.push_back(true);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::Export));
    const QSize cropped = exportedSize();
    EXPECT_LT(cropped.width(), whole.width());
    EXPECT_LT(cropped.height(), whole.height());
    shell.host.files.push_back(path);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::Export));
    // These are the states the box had when each dialog opened: off, off again since the tick came
    // after that, and then on because the graph kept it. The third export is not given a tick, yet
    // it has the cropped size.
    EXPECT_EQ(shell.host.checksShown, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(exportedSize(), cropped);
    EXPECT_TRUE(shell.host.messages.empty());
}

TEST(MainFrameTest, FormatObjectListsTheObjectNamesSortedWithoutEmptyOnes)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    AnzaDoc& graph = frame.Documents().at(0)->Doc();
    std::vector<std::string> names;
    for (const auto& object : graph.objects)
        names.push_back(object->name);
    ASSERT_GE(names.size(), 3u);
    // The first object loses its name and the first entry of the expected list is removed with it.
    // Both refer to the same object because names was filled in the order of objects and is sorted
    // only afterwards.
    graph.objects.begin()->get()->name = "";
    names.erase(names.begin());
    // Uses the program's own list order, since a plain comparison of strings may place the names
    // differently.
    std::sort(names.begin(), names.end(), ListBoxLess);
    // No object is chosen, so the command ends after the list and no format dialog follows in
    // opened.
    shell.dialogs.objectChoices = {std::nullopt};
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FormatObject));
    ASSERT_EQ(shell.dialogs.opened, std::vector<std::string>{"ChooseObject"});
    EXPECT_EQ(shell.dialogs.listsShown.back(), names);
}

// After Save As the title bar, the graph's windows, the Window menu and the recent files name the
// new file, for a new graph and for one opened from a file, with one window and with two.
TEST(MainFrameTest, SaveAsNamesTheNewFileInTheTitleTheWindowMenuAndTheRecentFiles)
{
    // The two flags give three runs: a new graph, one opened from a file, and an opened one with a
    // second window.
    struct Case {
        bool opened;
        bool twoWindows;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        ShellFixture shell;
        shell.Start(c.opened ? std::vector<std::string>{Example("damped.pnz")} : std::vector<std::string>{});
        CMainFrame& frame = shell.Frame();
        if (c.twoWindows) {
            ASSERT_TRUE(frame.ExecuteCommand(CommandId::WindowNew));
        }
        const std::string path = shell.scratch.Path() + "/renamed.pnz";
        shell.host.files.push_back(path);
        ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileSaveAs));
        ASSERT_TRUE(std::filesystem::exists(path));

        // With two windows the second is the active one, so it is its number that stands in both
        // titles.
        const QString shown = c.twoWindows ? "renamed.pnz:2" : "renamed.pnz";
        EXPECT_EQ(frame.windowTitle(), "Plotanza - " + shown);
        ASSERT_NE(ActiveGraph(frame), nullptr);
        EXPECT_EQ(ActiveGraph(frame)->windowTitle(), shown);
        QMenu* window = TopMenu(frame, "&Window");
        ASSERT_NE(window, nullptr);
        // The windows are entered in the menu when it opens, so the signal is needed before its
        // items are read.
        emit window->aboutToShow();
        QStringList listed;
        for (QAction* action : window->actions())
            if (action->isVisible() && action->text().startsWith('&') && action->text().contains(".pnz"))
                listed << action->text();
        // One item for each window: an entry left over from the old name would raise the count, or
        // fail the check of the names that follows.
        EXPECT_EQ(listed.size(), c.twoWindows ? 2 : 1) << listed.join(", ").toStdString();
        for (const QString& item : listed)
            EXPECT_TRUE(item.contains("renamed.pnz")) << item.toStdString();
        ASSERT_FALSE(frame.RecentFiles().Files().empty());
        EXPECT_EQ(frame.RecentFiles().Files().front(), path);
        EXPECT_EQ(shell.profile.Find("Recent File List", "File1"), path);
    }
}

TEST(MainFrameTest, EveryMenuKeepsItsMnemonicsUniqueAndEveryItemHasAPrompt)
{
    ShellFixture shell;
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    // Held in a std::function because it calls itself for submenus, which a lambda kept in an auto
    // variable cannot do by name.
    const std::function<void(const QList<QAction*>&, const std::string&)> check = [&](const QList<QAction*>& items,
                                                                                      const std::string& where) {
        // A new set for each menu: a letter may occur in a menu and again in its submenu, but not
        // twice side by side.
        std::set<QChar> letters;
        for (QAction* action : items) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            // The part after a tab is the shortcut shown at the right, which has no mnemonic.
            const QString text = action->text().section('\t', 0, 0);
            const qsizetype at = text.indexOf('&');
            // A doubled '&' shows a plain one and a trailing '&' has no letter after it; neither
            // is a mnemonic. Case is levelled first, so "&Save" and "Cut &selection" would clash.
            if (at >= 0 && at + 1 < text.size() && text[at + 1] != '&') {
                EXPECT_TRUE(letters.insert(text[at + 1].toLower()).second)
                    << where << ": " << text.toStdString() << " repeats its mnemonic";
            }
            if (action->menu()) {
                check(action->menu()->actions(), where + " > " + text.toStdString());
            } else if (action->data().toInt() > 0 && action->data().toInt() < CommandId::RecentFile1) {
                // Separators and submenu titles need no prompt, and the items from the first
                // recent file's id upwards are left out by the condition above.
                EXPECT_FALSE(action->statusTip().isEmpty()) << text.toStdString();
            }
        }
    };
    // Hiding the log, the only window, leaves no child active: menu 2.
    frame.LogFrame()->close();
    // Each round builds on the one before: first no active child, then a new graph, then the log.
    // Taken in another order, the windows already open would give other menus.
    for (int menu : {2, 3, 4}) {
        if (menu == 3)
            frame.NewDocument();
        if (menu == 4)
            frame.ShowLogWindow();
        ASSERT_EQ(frame.CurrentMenu(), menu);
        // Lets every menu bring its items up to date before their letters are compared, as it
        // would on opening.
        for (QAction* top : frame.menuBar()->actions())
            if (top->menu())
                emit top->menu()->aboutToShow();
        check(frame.menuBar()->actions(), "menu " + std::to_string(menu));
    }
}

TEST(MainFrameTest, OpenDataFilePlotsTheChosenFileInTheActiveGraph)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    shell.host.files.push_back(Example("damped.dat"));
    // Goes through the accelerator and not the command id, so the key binding is tested along with
    // the plotting.
    QTest::keyClick(&frame, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(shell.host.fileRequests.size(), 1u);
    AnzaDoc& graph = frame.Documents()[0]->Doc();
    ASSERT_NE(graph.FirstTrace(), nullptr);
    // Plotting a file changes the graph, so that closing it will ask about saving.
    EXPECT_TRUE(graph.IsModified());
    EXPECT_EQ(graph.files.GetAllFiles().size(), 1u);
    // The graph's rules now see a trace.
    EXPECT_TRUE(ShownEnabled(frame, "&Data", CommandId::RereadData));
}

TEST(MainFrameTest, TheAboutBoxNamesTheProgramAndItsVersion)
{
    ShellFixture shell;
    shell.Start({"-e"});
    QString caption, text;
    // The callback is set up before the command, because the command does not return until the
    // modal dialog is closed. Accepting the dialog in it is what lets the test go on.
    WhenModalShown([&](QWidget* modal) {
        caption = modal->windowTitle();
        // Labels without text, such as one that holds a picture, are passed over; of the others
        // the last one is kept.
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                text = label->text();
        qobject_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(shell.Frame().ExecuteCommand(CommandId::About));
    EXPECT_EQ(caption, "About PLOTANZA");
    EXPECT_EQ(text, "Plotanza Version 1.0");
}

TEST(MainFrameTest, HighlightedItemsShowTheirPromptAndTheIdleTextComesBack)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    // This event is what Qt sends when an item with a status tip is highlighted, and an empty tip
    // is what it sends when the highlight leaves.
    QStatusTipEvent highlighted("Open a data file to plot");
    QApplication::sendEvent(&frame, &highlighted);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Open a data file to plot");
    QStatusTipEvent left("");
    QApplication::sendEvent(&frame, &left);
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
    bool idleShown = false;
    // A temporary message hides the ordinary widgets of a status bar while it is shown. Looking
    // for the label's text is therefore not enough; it must be visible again.
    for (QLabel* label : frame.statusBar()->findChildren<QLabel*>())
        idleShown = idleShown || (label->text() == "For Help, press F1" && label->isVisible());
    EXPECT_TRUE(idleShown);
    // Ties the text sent by hand above to the one the real item carries.
    EXPECT_EQ(frame.Action(CommandId::OpenDataFile)->statusTip(), "Open a data file to plot");
}

// A highlighted context-menu item shows its prompt in the status bar, as the menu bar's items do;
// the prompt goes when the menu closes.
TEST(MainFrameTest, HighlightedContextMenuItemsShowTheirPrompt)
{
    // Items and prompts are compared as whole lists, so the order and the exact wording count, and
    // an added menu item has to be entered here.
    struct Case {
        const char* object;
        std::vector<std::pair<QString, QString>> prompts;  // item, prompt
    };
    const Case cases[] = {
        {"1-damped.dat",
         {{"&Data Settings", "Modify data settings (column to plot, axes, etc.)"},
          {"&Line Type", "Modify apperence of plotted line or symbols"},
          {"&Color", "Color of plotted line"},
          {"Symbol &Font", "Set font for symbols"},
          {"Mirror &X Axis", "Add a copy of the X axis on the opposite side of the plot"},
          {"Mirror &Y Axis", "Add a copy of the Y axis on the opposite side of the plot"},
          {"&Error Bars", "Adds or changes error bars to plot"}}},
        {"X-Axis 1",
         {{"&Settings...", "Modify axis settings"},
          {"&Ticks...", "Modify ticks"},
          {"&Font...", "Change label font"},
          {"T&itle...", "Format title for axis"}}},
    };
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    GraphFrame* graph = ActiveGraph(frame);
    ASSERT_NE(graph, nullptr);
    auto* view = qobject_cast<AnzaWindow*>(graph->View().widget);
    ASSERT_NE(view, nullptr);
    // The bounds used for the mouse position come from the layout, which has to be up to date
    // before they are read.
    view->RefreshLayout();
    for (const Case& c : cases) {
        const visibleobject* object = nullptr;
        for (const auto& held : frame.Documents()[0]->Doc().objects)
            if (held->name == c.object)
                object = held.get();
        ASSERT_NE(object, nullptr) << c.object;
        // Inside the trace's frame; on the axis line half way along.
        const Rect& b = object->bounds;
        const QPoint at((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        // Filled by the timer's callback while the menu is open. It is declared before the timer
        // and so outlives it.
        std::vector<std::pair<QString, QString>> seen;
        // An open context menu runs its own event loop and holds up the mouse call that opened it.
        // The timer goes on ticking in that loop, which lets the test work the menu from inside.
        // Ticks that find no menu do nothing.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped first, so that no further tick works through the same menu again.
            poll.stop();
            for (QAction* action : menu->actions()) {
                // Making an item active sends its prompt to the status bar at once, so the text
                // read on the next line belongs to this item.
                menu->setActiveAction(action);
                seen.emplace_back(action->text(), frame.statusBar()->currentMessage());
            }
            // Ends the menu's loop and so lets the mouse call below return.
            menu->close();
        });
        poll.start();
        // Press and release are both sent, so it does not matter which of them opens the menu.
        QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // If no menu ever opened, seen is empty and the comparison fails.
        EXPECT_EQ(seen, c.prompts) << c.object;
        EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty()) << c.object;
    }
}

TEST(MainFrameTest, ASecondStartHandsItsFileToTheRunningProgram)
{
    ShellFixture shell;
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    // The second start runs beside this one's event loop, as another process would.
    auto handed = std::async(std::launch::async, [] { return HandToRunningProgram(Example("damped.pnz")); });
    // The running program receives the file in this thread's event loop. Waiting for the result
    // without processing events would leave the other side without an answer, so the wait is cut
    // into steps of 5 ms.
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QApplication::processEvents();
    EXPECT_TRUE(handed.get());
    // The graph may open a little after the file was accepted, so it is given up to 50 times 10
    // ms.
    for (int i = 0; i < 50 && frame.Documents().empty(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(frame.Documents().size(), 1u);
    EXPECT_EQ(frame.Documents()[0]->Title(), "damped.pnz");
}

// Without XDG_RUNTIME_DIR, a fallback runtime folder that is a link or another user's means that
// no program can be handed a graph: the start goes on alone, saying why on standard error only.
TEST(MainFrameTest, AnUnusableRuntimeFolderMeansNoProgramToHandTo)
{
    ShellFixture shell;
    // With this variable unset and TMPDIR set to the scratch folder, the fallback folder's path
    // falls where the test can prepare it.
    shell.environment.Set("XDG_RUNTIME_DIR", nullptr);
    shell.environment.Set("TMPDIR", shell.scratch.Path().c_str());
    // The folder's name ends with the user's number: for user 1000 it is plotanza-runtime-1000.
    const std::filesystem::path runtime =
        std::filesystem::path(shell.scratch.Path()) / ("plotanza-runtime-" + std::to_string(getuid()));
    std::filesystem::create_directory(shell.scratch.Path() + "/elsewhere");
    // The folder the link leads to belongs to this user and is open to nobody else, so the link
    // itself is the one thing left to object to.
    std::filesystem::permissions(shell.scratch.Path() + "/elsewhere", std::filesystem::perms::owner_all);
    std::filesystem::create_directory_symlink(shell.scratch.Path() + "/elsewhere", runtime);
    const std::string warning = "plotanza: graphs are not handed between running programs: " + runtime.string() +
                                " is not a private directory of this user\n";
    // Capturing starts before both calls, the attempt to hand over and the start, because together
    // they may give the warning only once.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(HandToRunningProgram(Example("damped.pnz")));
    shell.Start({Example("damped.pnz")});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(warning), std::string::npos) << said;
    // The first and the last place of the warning are the same only if it occurs a single time.
    EXPECT_EQ(said.find(warning), said.rfind(warning)) << "said once: " << said;
    // The text behind the expectation is evaluated only when it fails, and then the list has a
    // first message to show.
    EXPECT_TRUE(shell.host.messages.empty()) << shell.host.messages.front().text;
    ASSERT_EQ(shell.Frame().Documents().size(), 1u);
    EXPECT_EQ(shell.Frame().Documents()[0]->Title(), "damped.pnz");
}

TEST(MainFrameTest, AGraphHandedOverWhileADialogIsOpenOpensAfterTheDialogCloses)
{
    ShellFixture shell;
    shell.Start({"-e"});
    CMainFrame& frame = shell.Frame();
    // Shown rather than executed, so the dialog blocks the other windows while the test itself
    // goes on.
    QDialog question(&frame);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    auto handed = std::async(std::launch::async, [] { return HandToRunningProgram(Example("damped.pnz")); });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QApplication::processEvents();
    // The sender gets its answer while the dialog is still open; only the opening of the graph is
    // put off.
    EXPECT_TRUE(handed.get());
    // Time in which a graph opened too early would show up; an immediate check could pass just
    // because nothing had happened yet.
    QTest::qWait(300);
    EXPECT_TRUE(frame.Documents().empty());
    question.close();
    for (int i = 0; i < 100 && frame.Documents().empty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(frame.Documents().size(), 1u);
}

// A graph and its data in a folder named "Données/数据": plotted, saved, reopened, drawn and saved
// back; the caption, the recent-file item and the save question show the names as they are, the
// trace's name is document text.
TEST(MainFrameTest, AGraphInAFolderOfNonAsciiNamesShowsItsNamesAndSavesBack)
{
    ShellFixture shell;
    // The literal is split after \xA9 because a hexadecimal escape takes in all the hex digits
    // that follow, and the "e" of "es" would be one of them. The bytes are the UTF-8 form of the
    // names.
    const std::string folder = shell.scratch.Path() + "/Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE";
    const std::string data = shell.scratch.Write("Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE/\xC3\xA9.dat",
                                                 "0 0\n1 1\n2 4\n3 9\n");
    const std::string graphName = "\xE5\x9B\xBE\xC3\xA9.pnz";
    const std::string graph = folder + "/" + graphName;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    shell.host.files.push_back(data);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::OpenDataFile));
    shell.host.files.push_back(graph);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileSaveAs));
    // The file as first saved is kept, to be searched for the trace's name and compared with the
    // second save at the end.
    const std::optional<std::string> saved = ReadFileBytes(graph, GraphFileLimit);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame.Documents().empty());

    frame.OpenDocumentFile(graph);
    ASSERT_EQ(frame.Documents().size(), 1u);
    const QString shownName = QString::fromUtf8(graphName);
    EXPECT_EQ(frame.windowTitle(), "Plotanza - " + shownName);
    ASSERT_NE(ActiveGraph(frame), nullptr);
    EXPECT_EQ(ActiveGraph(frame)->windowTitle(), shownName);
    AnzaDoc& document = frame.Documents()[0]->Doc();
    ASSERT_NE(document.FirstTrace(), nullptr);
    const std::string name = document.FirstTrace()->name;
    // The name is a number, a dash and the file name, in which é is the single byte E9 and not the
    // two bytes it has in the path. Reading the number back from the name leaves the test
    // independent of which one was given.
    EXPECT_EQ(name, std::to_string(std::stoi(name)) + "-\xE9.dat");
    // In the file the name stands behind one byte with its length: "1-\xE9.dat" has 7 bytes and
    // follows a byte of value 7. The two-byte form of é would make both the length and the text
    // differ.
    EXPECT_NE(saved->find(char(name.size()) + name), std::string::npos);

    QMenu* file = TopMenu(frame, "&File");
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    QString recent;
    for (QAction* action : file->actions())
        if (action->data().toInt() == CommandId::RecentFile1)
            recent = action->text();
    // Only the end of the item is compared, the separator and the file name, so the folder part is
    // left open.
    EXPECT_TRUE(recent.endsWith("/" + shownName)) << recent.toStdString();

    // Drawn: the view paints the trace's points.
    const QImage page = ActiveGraph(frame)->grab().toImage();
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += QColor(page.pixel(x, y)).lightness() < 128;
    EXPECT_GT(dark, 100);

    // Sets the flag without changing anything in the graph, so that Yes writes the same content
    // once more.
    document.SetModifiedFlag();
    shell.host.answers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FileClose));
    // The first closing asked nothing, the graph having just been saved, so this is the only
    // message of the test.
    ASSERT_EQ(shell.host.messages.size(), 1u);
    EXPECT_EQ(shell.host.messages[0].text, "Save changes to " + graphName + "?");
    // Byte for byte the same file: reading the graph and writing it again neither loses nor
    // converts any of its names.
    EXPECT_EQ(ReadFileBytes(graph, GraphFileLimit), saved);
}
