// Undo and Redo in the real window: the Edit menu names the steps, the keys take them back and
// redo them, and a graph undone to where it was opened saves the bytes it was opened from.
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "model/CommandIds.h"
#include "platform/FileBytes.h"
#include "shell/GraphFrame.h"
#include "shell/ShellUiSupport.h"
#include "view/AnzaWindow.h"

namespace {
// The text and state of an Edit menu item as the person sees them when the menu opens.
std::pair<QString, bool> EditItem(CMainFrame& frame, int id)
{
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->text() != "&Edit")
            continue;
        emit top->menu()->aboutToShow();
        for (QAction* action : top->menu()->actions())
            if (action->data().toInt() == id)
                return {action->text(), action->isEnabled()};
    }
    ADD_FAILURE() << "no Edit item " << id;
    return {};
}
}

TEST(UndoUiTest, DeleteUndoSaveGivesTheOpenedBytesAndTheMenuFollowsTheHistory)
{
    ShellFixture shell;
    const std::filesystem::path folder = shell.scratch.Path();
    for (const char* name : {"damped.pnz", "damped.dat"})
        std::filesystem::copy_file(Example(name), folder / name);
    const std::string graphPath = (folder / "damped.pnz").string();
    shell.Start({graphPath});
    CMainFrame& frame = shell.Frame();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto* graph = dynamic_cast<GraphFrame*>(frame.MdiArea().activeSubWindow());
    ASSERT_NE(graph, nullptr);
    auto* view = dynamic_cast<AnzaWindow*>(graph->View().widget);
    ASSERT_NE(view, nullptr);
    AnzaDoc& document = graph->Document().Doc();
    // Saved once, the graph names its data file where it was found.
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    const std::optional<std::string> opened = ReadFileBytes(graphPath, GraphFileLimit);
    ASSERT_TRUE(opened);
    EXPECT_EQ(EditItem(frame, CommandId::EditUndo), std::pair(QString("&Undo\tCtrl+Z"), false));
    EXPECT_EQ(EditItem(frame, CommandId::EditRedo), std::pair(QString("&Redo\tCtrl+Y"), false));

    Trace* trace = document.FirstTrace();
    ASSERT_NE(trace, nullptr);
    const size_t traces = document.GetTraces().size();
    view->SetSelection({trace});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(document.GetTraces().size(), traces - 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(EditItem(frame, CommandId::EditUndo), std::pair(QString("&Undo Delete\tCtrl+Z"), true));

    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.GetTraces().size(), traces);
    EXPECT_EQ(document.FirstTrace(), trace);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(EditItem(frame, CommandId::EditUndo), std::pair(QString("&Undo\tCtrl+Z"), false));
    EXPECT_EQ(EditItem(frame, CommandId::EditRedo), std::pair(QString("&Redo Delete\tCtrl+Y"), true));
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes(graphPath, GraphFileLimit), opened);

    // Ctrl+Shift+Z redoes; Alt+Backspace undoes again.
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(document.GetTraces().size(), traces - 1);
    EXPECT_TRUE(document.IsModified());
    QTest::keyClick(&frame, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(document.GetTraces().size(), traces);
    EXPECT_FALSE(document.IsModified());
}
