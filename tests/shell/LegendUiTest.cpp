// Edit > Insert Legend in the real window: one step of the history, drawn on the page where its
// bounds say, and following a renamed trace at once.
#include <QImage>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

#include "data/Trace.h"
#include "document/Legend.h"
#include "model/CommandIds.h"
#include "shell/ShellUiSupport.h"
#include "support/WidgetApplication.h"

namespace {
// Pixels darker than mid-grey in rect of the view's grab.
int DarkPixels(const QImage& shot, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 128;
    return dark;
}

Legend* LegendOf(AnzaDoc& graph)
{
    for (const auto& object : graph.objects)
        if (auto* legend = dynamic_cast<Legend*>(object.get()))
            return legend;
    return nullptr;
}
}  // namespace

TEST(LegendUiTest, InsertLegendIsAnUndoStepDrawnInsideItsBoundsAndFollowsARename)
{
    ShellFixture shell;
    shell.Start({Example("ex1.pnz")});
    CMainFrame& frame = shell.Frame();
    frame.resize(900, 700);
    frame.show();
    AnzaDoc& graph = frame.Documents()[0]->Doc();
    auto* view = frame.findChild<AnzaWindow*>();
    ASSERT_NE(view, nullptr);
    const QImage before = view->grab().toImage();

    EXPECT_TRUE(frame.ExecuteCommand(CommandId::InsertLegend));
    Legend* legend = LegendOf(graph);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(graph.history.UndoLabel(), "Insert Legend");
    view->repaint();
    const QImage with = view->grab().toImage();
    const qreal ratio = with.devicePixelRatio();
    const QRect box(QPoint(legend->bounds.left, legend->bounds.top) * ratio,
                    QPoint(legend->bounds.right - 1, legend->bounds.bottom - 1) * ratio);
    ASSERT_TRUE(with.rect().contains(box));
    EXPECT_GT(DarkPixels(with, box), DarkPixels(before, box) + 40);

    frame.ExecuteCommand(CommandId::EditUndo);
    EXPECT_EQ(LegendOf(graph), nullptr);
    frame.ExecuteCommand(CommandId::EditRedo);
    legend = LegendOf(graph);
    ASSERT_NE(legend, nullptr);

    // A longer name widens the box at the next layout pass.
    const int width = legend->bounds.right - legend->bounds.left;
    graph.FirstTrace()->name = "a much longer name of the first trace";
    graph.Refresh();
    view->repaint();
    EXPECT_GT(legend->bounds.right - legend->bounds.left, width + 40);
}
