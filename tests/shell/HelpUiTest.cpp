// The manual's help window: every command of the menus and the context menus, and every
// dialog, has a topic it opens; F1 in a dialog or on a highlighted menu item opens that topic;
// the contents, index, search and back and forward work on the real window.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWhatsThis>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "model/CommandIds.h"
#include "platform/qt/HelpWindow.h"
#include "data/Trace.h"
#include "platform/qt/QtHost.h"
#include "shell/DefaultsDialog.h"
#include "shell/MenuResources.h"
#include "shell/PlotanzaDialogs.h"
#include "shell/ShellUiSupport.h"
#include "shell/dialogs/AnalysisWindows.h"
#include "support/GraphPageTest.h"
#include "support/MemoryLog.h"
#include "support/WidgetApplication.h"
#include "view/ContextMenus.h"
#include "view/DataCursorWindow.h"
#include "view/ViewScaleDialog.h"

namespace {
// Every command of a menu resource's items, popups included.
void CollectCommands(const std::vector<MenuItem>& items, std::set<int>& ids)
{
    for (const MenuItem& item : items) {
        // Positive ids are commands. The RecentFiles id stands for a whole run of entries and is
        // expanded to RecentFileCount consecutive ids from RecentFile1; other ids that are not
        // positive add nothing.
        if (item.id > 0)
            ids.insert(item.id);
        else if (item.id == MenuResource::RecentFiles)
            for (int i = 0; i < CommandId::RecentFileCount; ++i)
                ids.insert(CommandId::RecentFile1 + i);
        // Runs for each item, popup or not; an empty popup ends the recursion. The set drops
        // commands that occur in several menus.
        CollectCommands(item.popup, ids);
    }
}

// Presses F1 in the dialog open() shows (its focus widget, as a person's key goes there); the
// dialog's own topic and the topic the help window then shows. The dialog is closed after.
std::pair<QString, QString> TopicsOnF1(ProgramHelp& help, const std::function<void()>& open)
{
    // Both strings stay empty if no QDialog appears, so a caller comparing them with a topic name
    // fails instead of passing unnoticed.
    std::pair<QString, QString> topics;
    WhenShown<QDialog>([&](QDialog& dialog) {
        topics.first = HelpTopicOf(&dialog);
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_F1);
        // A failed EXPECT goes on to the reject() below. An ASSERT would leave the handler with
        // the dialog still open, and open() would not return.
        EXPECT_NE(help.Window(), nullptr);
        if (help.Window()) {
            topics.second = help.Window()->CurrentTopic();
            EXPECT_TRUE(help.Window()->isVisible());
            // Modal over the modal dialog, so that it can be read and scrolled.
            EXPECT_EQ(help.Window()->windowModality(), Qt::ApplicationModal);
            // The help window is modal to the application, so it is closed before the dialog
            // beneath it.
            help.Window()->close();
        }
        dialog.reject();
    });
    // Blocks in the dialog's own event loop while the handler above runs, and returns after its
    // reject().
    open();
    return topics;
}

// Gives the tests two independent helps: ProgramHelp makes its window when a topic is first asked
// for, as F1 does, while the plain HelpWindow is there from the start for looking topics up. The
// profile is declared before the dialogs because members are constructed in that order and the
// dialogs are built with it.
class HelpTest : public GraphPageTest {
protected:
    MemoryProfile profile;
    PlotanzaDialogs program{host, programState.settings, profile};
    ProgramHelp help{QStringLiteral("contents")};
    HelpWindow window;
};
}  // namespace

TEST_F(HelpTest, EveryCommandOfTheMenusAndTheContextMenusHasATopicTheWindowOpens)
{
    // Three sources are merged, since a command may be missing from one of them: the command list,
    // the three menu bars and the keyboard accelerators. The two pane keys are left out and need
    // no topic.
    const std::vector<int> commands = MenuCommands();
    std::set<int> ids(commands.begin(), commands.end());
    for (int menu : {MenuResource::NoDocument, MenuResource::Graph, MenuResource::Log})
        CollectCommands(MenuBar(menu), ids);
    for (const Accelerator& accelerator : Accelerators())
        if (accelerator.id != CommandId::NextPane && accelerator.id != CommandId::PreviousPane)
            ids.insert(accelerator.id);
    for (int id : ids) {
        const QString topic = QString::fromStdString(CommandHelpTopic(id));
        EXPECT_FALSE(topic.isEmpty()) << id;
        // ShowTopic must both report success and change the page. The true result alone would not
        // show that the window moved to this topic.
        EXPECT_TRUE(window.ShowTopic(topic)) << id << " " << topic.toStdString();
        EXPECT_EQ(window.CurrentTopic(), topic) << id;
    }
    for (int menu : {MenuId::Axes, MenuId::Trace, MenuId::Embedded})
        for (const ContextMenuItem& item : ContextMenuItems(menu)) {
            EXPECT_TRUE(window.ShowTopic(QString::fromLatin1(item.helpTopic))) << item.command << " " << item.helpTopic;
            EXPECT_EQ(window.CurrentTopic(), QString::fromLatin1(item.helpTopic));
        }
    // An unknown topic is refused and leaves the page as it was, so a wrong name cannot blank the
    // window.
    const QString last = window.CurrentTopic();
    EXPECT_FALSE(window.ShowTopic(QStringLiteral("no-such-topic")));
    EXPECT_EQ(window.CurrentTopic(), last);
}

TEST_F(HelpTest, F1InEachDialogOpensItsOwnTopic)
{
    const Settings settings;
    // Takes whatever the dialog passes and returns an empty optional, which stands for no
    // objection. Together with the callbacks below it gives the dialogs enough to open without a
    // real graph's data.
    const auto noRefusal = [](const auto&) { return std::optional<DialogRefusal>(); };
    FormatAxesActions axisActions{[] { return AxisFormat{}; }, [] {}, [] {}, noRefusal};
    FileSettingsActions fileActions;
    fileActions.columnRange = [](int) { return std::pair{0.0, 1.0}; };
    fileActions.axisOrigin = [](const std::string&) { return std::pair{0.0f, 0.0f}; };
    MemoryLog log;
    PrinterSetup printers;
    AnzaWindow page{document, printers, 1.0f};
    QtHost qtHost("Plotanza");
    // Pairs the expected topic with a call that opens the dialog and blocks. The three choosers
    // share one topic. The lambdas capture by reference, so they may run only while the locals
    // above are alive.
    const std::vector<std::pair<const char*, std::function<void()>>> dialogs = {
        {"dlg-format-axes", [&] { program.FormatAxes({}, axisActions); }},
        {"dlg-format-ticks", [&] { program.FormatTicks("X", tickstruct{}, [](const tickstruct& t) { return t; }); }},
        {"dlg-axis-title", [&] { program.FormatTitle({}); }},
        {"dlg-file-settings", [&] { program.FileSettings({}, fileActions); }},
        {"dlg-line-settings", [&] { program.LineSettings({}); }},
        {"dlg-choosers", [&] { program.SelectDataSet({"a"}); }},
        {"dlg-choosers", [&] { program.SelectAxis({"a"}); }},
        {"dlg-choosers", [&] { program.ChooseObject({"a"}); }},
        {"dlg-error-bar", [&] { program.ErrorBars({}, [] { return std::optional<ErrorBarChoice>(); }); }},
        {"dlg-fit", [&] { program.Fit({}, false); }},
        {"dlg-smooth", [&] { program.SmoothWindow(5, 10); }},
        {"dlg-format-ole", [&] { program.FormatOleObject({}); }},
        {"dlg-format-legend", [&] { program.FormatLegend({{"a", "b"}, {1}, FontDescription::Make(-167, "Arial"), true}); }},
        {"dlg-defaults", [&] { DefaultsDialog(settings).exec(); }},
        {"dlg-view-scale", [&] { ViewScaleDialog(1.0f, nullptr).exec(); }},
        {"dlg-font", [&] { qtHost.ChooseFont({}); }},
    };
    for (const auto& [expected, open] : dialogs) {
        const auto [named, shown] = TopicsOnF1(help, open);
        EXPECT_EQ(named, expected);
        EXPECT_EQ(shown, expected);
        // Equal names prove only that the dialog and the help window agree; this checks that the
        // manual really holds such a topic.
        EXPECT_TRUE(window.HasTopic(QString::fromLatin1(expected))) << expected;
    }
    // The windows that stay open beside the graph.
    page.resize(600, 500);
    page.show();
    // These windows do not block, so they are shown and sent F1 directly, without a handler. They
    // are created with new and deleted at the end of each pass, while the page they refer to still
    // exists.
    const std::vector<std::pair<const char*, QDialog*>> windows = {
        {"dlg-interpolate", new InterpolateWindow(page, log)},
        {"dlg-integrate", new IntegrateWindow(page, log, Rect{})},
        {"dlg-data-cursor", new DataCursorWindow(page)},
    };
    for (const auto& [expected, shown] : windows) {
        shown->show();
        QTest::keyClick(shown, Qt::Key_F1);
        ASSERT_NE(help.Window(), nullptr);
        EXPECT_EQ(help.Window()->CurrentTopic(), expected);
        // Over a modal dialog the help window is application modal, but beside a window that stays
        // open it must leave the graph usable.
        EXPECT_EQ(help.Window()->windowModality(), Qt::NonModal) << expected;
        help.Window()->close();
        delete shown;
    }
}

TEST_F(HelpTest, TheContentsIndexAndSearchLeadToTopicsAndBackAndForwardRetraceThem)
{
    // The contents: the chapters at the top, their topics beneath.
    QTreeWidget& contents = window.Contents();
    ASSERT_GT(contents.topLevelItemCount(), 10);
    EXPECT_EQ(contents.topLevelItem(0)->text(0), "Plotanza and Glyphora manual");
    QTreeWidgetItem* dialogsChapter = nullptr;
    // The chapter is found by its title, so chapters may be added or reordered without breaking
    // the test.
    for (int i = 0; i < contents.topLevelItemCount(); ++i)
        if (contents.topLevelItem(i)->text(0) == "Dialogs")
            dialogsChapter = contents.topLevelItem(i);
    ASSERT_NE(dialogsChapter, nullptr);
    EXPECT_GT(dialogsChapter->childCount(), 15);

    // The index: commands and dialogs in alphabetical order, each leading to its topic.
    QListWidget& index = window.Index();
    ASSERT_GT(index.count(), 80);
    // Comparing each entry with the one before it is enough to prove the whole order. Equal texts
    // are allowed, and case is ignored, as a reader would look them up.
    for (int i = 1; i < index.count(); ++i)
        EXPECT_LE(QString::compare(index.item(i - 1)->text(), index.item(i)->text(), Qt::CaseInsensitive), 0) << i;
    const QList<QListWidgetItem*> lineSettings = index.findItems("Line Settings", Qt::MatchExactly);
    ASSERT_EQ(lineSettings.size(), 1);
    // Emits the signal itself, because the gesture that activates an item, a single or a double
    // click, differs between desktop styles.
    emit index.itemActivated(lineSettings.front());
    EXPECT_EQ(window.CurrentTopic(), "dlg-line-settings");
    // The contents tree has to follow a topic reached by another way, selecting the entry under
    // its own chapter.
    ASSERT_NE(contents.currentItem(), nullptr);
    EXPECT_EQ(contents.currentItem()->text(0), "Line Settings");
    EXPECT_EQ(contents.currentItem()->parent(), dialogsChapter);

    // Search: the topics holding every word, whatever their case.
    EXPECT_EQ(window.Search("WINDOW size moving"), std::vector<QString>{"dlg-smooth"});
    EXPECT_TRUE(window.Search("xyzzy").empty());
    // Blanks hold no word. Without a special case every topic would match, since none of them
    // lacks a searched word.
    EXPECT_TRUE(window.Search("  ").empty());
    window.SearchEdit().setText("reduced chi");
    QTest::keyClick(&window.SearchEdit(), Qt::Key_Return);
    ASSERT_EQ(window.SearchResults().count(), 1);
    EXPECT_EQ(window.SearchResults().item(0)->text(), "Fit dialogs");
    emit window.SearchResults().itemActivated(window.SearchResults().item(0));
    const QString found = window.CurrentTopic();
    EXPECT_EQ(found, "dlg-fit");

    // Back and forward through what was shown.
    ASSERT_TRUE(window.ShowTopic("cmd-smooth"));
    // The history now ends with dlg-line-settings from the index, dlg-fit from the search and
    // cmd-smooth. Two steps back reach dlg-line-settings, so the searches themselves left no
    // entries, and two steps forward return to the end.
    ASSERT_TRUE(window.BackAction().isEnabled());
    window.BackAction().trigger();
    EXPECT_EQ(window.CurrentTopic(), found);
    window.BackAction().trigger();
    EXPECT_EQ(window.CurrentTopic(), "dlg-line-settings");
    ASSERT_TRUE(window.ForwardAction().isEnabled());
    window.ForwardAction().trigger();
    window.ForwardAction().trigger();
    EXPECT_EQ(window.CurrentTopic(), "cmd-smooth");
    EXPECT_FALSE(window.ForwardAction().isEnabled());
    // The text shows the topic's heading.
    EXPECT_TRUE(window.Browser().toPlainText().contains("Smooth"));
}

TEST(HelpFrameTest, TheHelpMenuF1OnAHighlightedItemAndF1InTheWindowOpenTheirTopicsAndShiftF1StaysWhatsThis)
{
    ShellFixture shell;
    shell.Start({});
    CMainFrame& frame = shell.Frame();
    frame.show();
    ProgramHelp& help = frame.Manual();
    // No help window exists until a topic is asked for; the checks below rely on the first command
    // creating it.
    EXPECT_EQ(help.Window(), nullptr);

    QMenu* helpMenu = nullptr;
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == "&Help")
            helpMenu = action->menu();
    ASSERT_NE(helpMenu, nullptr);
    QStringList items;
    for (QAction* action : helpMenu->actions())
        if (!action->isSeparator())
            items << action->text();
    EXPECT_EQ(items, (QStringList{"&Index", "&Using Help", "&What's This?\tShift+F1", "&About PLOTANZA..."}));

    frame.Action(CommandId::HelpIndex)->trigger();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->CurrentTopic(), "contents");
    frame.Action(CommandId::HelpUsing)->trigger();
    EXPECT_EQ(help.Window()->CurrentTopic(), "using-help");
    help.Window()->close();

    // F1 with File > Save As highlighted: its topic, and the menu closes.
    QMenu* fileMenu = frame.menuBar()->actions().front()->menu();
    // popup() returns at once, unlike exec(), so the test can go on to press a key in the open
    // menu. The wait below is needed because the menu may become the active popup only later.
    fileMenu->popup(frame.geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == fileMenu; }));
    // Stands for moving the highlight with the mouse or the arrow keys; F1 takes its topic from
    // the menu's active action.
    fileMenu->setActiveAction(frame.Action(CommandId::FileSaveAs));
    QTest::keyClick(fileMenu, Qt::Key_F1);
    EXPECT_EQ(help.Window()->CurrentTopic(), "cmd-file-save-as");
    EXPECT_TRUE(help.Window()->isVisible());
    // An open menu grabs mouse and keyboard, so it has to be gone for the help window to be
    // usable.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    help.Window()->close();

    // F1 in the graph's window: the contents; Shift+F1: What's This, no help window.
    QWidget* view = frame.findChild<AnzaWindow*>();
    ASSERT_NE(view, nullptr);
    frame.activateWindow();
    view->setFocus();
    frame.ExecuteCommand(CommandId::Help);
    EXPECT_EQ(help.Window()->CurrentTopic(), "contents");
    EXPECT_TRUE(help.Window()->isVisible());
    help.Window()->close();
    frame.ExecuteCommand(CommandId::ContextHelp);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode belongs to the whole application and would swallow the next click, so it is
    // left before other tests run.
    QWhatsThis::leaveWhatsThisMode();
    // Closing only hides the window: Window() still gives it, which is why visibility is checked
    // here and not null.
    EXPECT_FALSE(help.Window()->isVisible());
}

// The window opened on a topic has no Back until a second topic is shown; Back then returns to
// the first.
TEST(HelpHistoryTest, AHelpWindowJustOpenedHasNothingToGoBackTo)
{
    // One start is the topic given to the constructor and the other is not. With dlg-fit first, an
    // initial page put in the history would show up as an enabled Back.
    for (const char* first : {"contents", "dlg-fit"}) {
        SCOPED_TRACE(first);
        ProgramHelp help{QStringLiteral("contents")};
        help.Show(QString::fromLatin1(first));
        ASSERT_NE(help.Window(), nullptr);
        // The reference is used across the second Show, which therefore has to reuse this window
        // and not make a new one.
        HelpWindow& window = *help.Window();
        EXPECT_EQ(window.CurrentTopic(), first);
        EXPECT_FALSE(window.BackAction().isEnabled());
        EXPECT_FALSE(window.ForwardAction().isEnabled());
        help.Show(QStringLiteral("cmd-smooth"));
        ASSERT_TRUE(window.BackAction().isEnabled());
        window.BackAction().trigger();
        EXPECT_EQ(window.CurrentTopic(), first);
        EXPECT_FALSE(window.BackAction().isEnabled());
        window.close();
    }
}

// The contents pane shows every title whole, chapters open or not.
TEST(HelpLayoutTest, TheContentsPaneFitsItsWidestEntry)
{
    HelpWindow window;
    window.show();
    QTreeWidget& contents = window.Contents();
    // Topic titles are indented under their chapters and can be the widest entries, so everything
    // is opened before the column is measured.
    contents.expandAll();
    contents.resizeColumnToContents(0);
    // The viewport is the room left inside the frame and beside any scroll bar; a wider column
    // would cut titles off.
    EXPECT_LE(contents.columnWidth(0), contents.viewport()->width());
    // The contents pane may not win its width at the text's expense: the page keeps more than 60
    // times the width of an x.
    EXPECT_GT(window.Browser().width(), window.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
    window.close();
}

// Clicking the Search tab puts the typing in the words field, ready for Return.
TEST(HelpLayoutTest, OpeningTheSearchPageTakesTheWordsTyped)
{
    HelpWindow window;
    window.show();
    window.activateWindow();
    // Only an active window has a focus widget, and the keys below go to whatever
    // QApplication::focusWidget() returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* tabs = window.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    // A real click on the third tab is needed, because moving the focus along with the page is
    // what is being tested.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    ASSERT_EQ(tabs->currentIndex(), 2);
    // The keys are not sent to the search field by name. If the focus had stayed on the tab bar,
    // the field would remain empty and the check of its text would fail.
    QTest::keyClicks(QApplication::focusWidget(), "legend");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window.SearchEdit().text(), "legend");
    ASSERT_GT(window.SearchResults().count(), 0);
    EXPECT_EQ(window.SearchResults().item(0)->text(), "Insert Legend");
    window.close();
}

// F1 in a modal window without a topic of its own that a command opens (a file chooser, a
// message) shows that command's topic; once the command is over, F1 in such a window shows the
// contents again.
TEST(HelpFrameTest, F1InAWindowACommandOpensWithoutATopicShowsTheCommandsTopic)
{
    ShellFixture shell;
    shell.Start({Example("ex1.pnz")});
    CMainFrame& frame = shell.Frame();
    frame.show();
    ProgramHelp& help = frame.Manual();
    // Shows a plain QDialog, which has no topic of its own, presses F1 in it and returns the topic
    // that comes up. An empty string means that no help window opened.
    const auto topicOnF1InABareDialog = [&] {
        QString shown;
        WhenShown<QDialog>([&](QDialog& dialog) {
            QTest::keyClick(&dialog, Qt::Key_F1);
            if (help.Window())
                shown = help.Window()->CurrentTopic();
            dialog.reject();
        });
        QDialog bare;
        bare.exec();
        if (help.Window())
            help.Window()->close();
        return shown;
    };
    QString duringSmooth;
    shell.dialogs.dataSets = {frame.Documents()[0]->Doc().FirstTrace()->name};
    // Called in the middle of the Smooth command in place of its dialog, so F1 is pressed while
    // that command is still running. The empty optional then answers as a cancelled dialog would.
    shell.dialogs.smoothWindow = [&](int, int) {
        duringSmooth = topicOnF1InABareDialog();
        return std::optional<int>();
    };
    frame.ExecuteCommand(CommandId::Smooth);
    EXPECT_EQ(duringSmooth, "cmd-smooth");
    // The same bare dialog after the command has returned: a command remembered too long would
    // still give cmd-smooth here.
    EXPECT_EQ(topicOnF1InABareDialog(), "contents");
}
