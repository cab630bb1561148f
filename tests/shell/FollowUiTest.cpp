// Data > Follow Data Files in the real window: every way a data file enters or leaves the graph
// while following changes what is watched, and a file that comes back is read on at once.
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/CommandIds.h"
#include "shell/GraphFrame.h"
#include "shell/ShellUiSupport.h"
#include "support/Eventually.h"
#include "view/AnzaWindow.h"

namespace {
// Runs the event loop for milliseconds.
void Settle(int milliseconds) { Eventually([] { return false; }, milliseconds); }

void Append(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::app) << text; }

int32_t PointsOfFirstTrace(AnzaDoc& document)
{
    Trace* trace = document.FirstTrace();
    return trace ? trace->GetPointCount() : -1;
}
}  // namespace

// The main frame with a new graph on which Open Data File plotted grow.dat, three rows.
class FollowUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.NewDocument();
        shell.host.files.push_back(data);
        ASSERT_TRUE(frame.ExecuteCommand(CommandId::OpenDataFile));
        graph = dynamic_cast<GraphFrame*>(frame.MdiArea().activeSubWindow());
        ASSERT_NE(graph, nullptr);
    }

    AnzaDoc& Document() { return graph->Document().Doc(); }

    ShellFixture shell;
    const std::string data = shell.scratch.Write("grow.dat", "1 1\n2 4\n3 9\n");
    CMainFrame& frame = Started(shell);
    GraphFrame* graph = nullptr;

private:
    static CMainFrame& Started(ShellFixture& fixture)
    {
        fixture.Start({});
        return fixture.Frame();
    }
};

// Undo takes the Open Data File away and Redo brings it back; rows appended in between and after
// reach the trace, as they do before.
TEST_F(FollowUiTest, UndoAndRedoOfOpenDataFileKeepFollowing)
{
    AnzaDoc& document = Document();
    ASSERT_EQ(PointsOfFirstTrace(document), 3);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FollowDataFiles));
    Append(data, "4 16\n5 25\n");
    ASSERT_TRUE(Eventually([&] { return PointsOfFirstTrace(document) == 5; })) << PointsOfFirstTrace(document);

    ASSERT_TRUE(frame.ExecuteCommand(CommandId::EditUndo));
    ASSERT_EQ(document.FirstTrace(), nullptr);
    Append(data, "6 36\n");
    Settle(300);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::EditRedo));
    ASSERT_NE(document.FirstTrace(), nullptr);
    // The row appended while the file was out of the graph comes at once.
    EXPECT_TRUE(Eventually([&] { return PointsOfFirstTrace(document) == 6; })) << PointsOfFirstTrace(document);
    Append(data, "7 49\n8 64\n");
    EXPECT_TRUE(Eventually([&] { return PointsOfFirstTrace(document) == 8; })) << PointsOfFirstTrace(document);
    EXPECT_TRUE(graph->View().commands->IsChecked(CommandId::FollowDataFiles));
}

// An undo that gives a followed file other columns (here those before a Reread Data) is caught
// up with the file at once, not at its next change.
TEST_F(FollowUiTest, AnUndoGivingAFileOtherColumnsTakesTheFileAsItIs)
{
    AnzaDoc& document = Document();
    Append(data, "4 16\n5 25\n");
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::RereadData));
    ASSERT_EQ(PointsOfFirstTrace(document), 5);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FollowDataFiles));
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::EditUndo));
    EXPECT_TRUE(Eventually([&] { return PointsOfFirstTrace(document) == 5; }, 1500)) << PointsOfFirstTrace(document);
}

// A followed file that goes is named in the status bar; once it is back and read, the bar no
// longer says it is gone.
TEST_F(FollowUiTest, AFileThatComesBackIsNoLongerNamedAsGone)
{
    AnzaDoc& document = Document();
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::FollowDataFiles));
    const auto message = [&] { return frame.statusBar()->currentMessage().toStdString(); };

    ASSERT_EQ(std::remove(data.c_str()), 0);
    ASSERT_TRUE(Eventually([&] { return message().find("the file is gone") != std::string::npos; })) << message();
    std::ofstream(data) << "1 2\n2 3\n3 4\n4 5\n";
    ASSERT_TRUE(Eventually([&] { return PointsOfFirstTrace(document) == 4; })) << PointsOfFirstTrace(document);
    EXPECT_EQ(message(), "");
}
