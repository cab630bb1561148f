// Edit > Insert Legend in the real window: one step of the history, drawn on the page where its
// bounds say, and following a renamed trace at once.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "data/Trace.h"
#include "document/Legend.h"
#include "model/CommandIds.h"
#include "shell/ShellUiSupport.h"
#include "shell/dialogs/FormatLegendDialog.h"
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

namespace {
// Presses at from, moves to to in steps with the button held, and releases there.
void Drag(QWidget* client, QPoint from, QPoint to)
{
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, at, client->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(client, &move);
    }
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, to);
}
}  // namespace

// Its handles scale the legend as a whole: the dragged side follows the mouse, the opposite side
// stays, the rows are drawn at the new size, and the drag is one Resize step of the history.
TEST(LegendUiTest, DraggingAHandleScalesTheLegendAsOneUndoStep)
{
    ShellFixture shell;
    shell.Start({Example("ex1.pnz")});
    CMainFrame& frame = shell.Frame();
    frame.resize(900, 700);
    frame.show();
    AnzaDoc& graph = frame.Documents()[0]->Doc();
    auto* view = frame.findChild<AnzaWindow*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::InsertLegend));
    Legend* legend = LegendOf(graph);
    ASSERT_NE(legend, nullptr);
    // Moved towards the middle of the page, so that it has room to grow in the window.
    legend->Offset(-2.5f, -1.5f);
    view->repaint();
    const Rect natural = legend->bounds;
    QWidget* client = view->viewport();
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(natural.left + 8, natural.top + 8));
    ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{legend});

    struct Case {
        const char* side;
        int handle;  // index into Handles(): top, bottom, left, right
        QPoint by;   // mouse displacement, client pixels
    };
    const Case cases[] = {{"right", 3, {60, 0}}, {"bottom", 1, {0, 30}}, {"left", 2, {-40, 0}}, {"top", 0, {0, -25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const Rect before = legend->bounds;
        const int scale = legend->scale;
        const scaleableobject::Handle handle = legend->Handles()[size_t(c.handle)];
        const QPoint grab(handle.grab.x, handle.grab.y);
        const QPoint press(handle.square.left + 3, handle.square.top + 3);
        Drag(client, press, press + c.by);
        const QPoint side = grab + c.by;
        EXPECT_GT(legend->scale, scale);
        EXPECT_EQ(graph.history.UndoLabel(), "Resize");
        switch (c.handle) {
        case 3: EXPECT_NEAR(legend->bounds.right, side.x(), 2); EXPECT_NEAR(legend->bounds.left, before.left, 1); break;
        case 1: EXPECT_NEAR(legend->bounds.bottom, side.y(), 2); EXPECT_NEAR(legend->bounds.top, before.top, 1); break;
        case 2: EXPECT_NEAR(legend->bounds.left, side.x(), 2); EXPECT_NEAR(legend->bounds.right, before.right, 1); break;
        case 0: EXPECT_NEAR(legend->bounds.top, side.y(), 2); EXPECT_NEAR(legend->bounds.bottom, before.bottom, 1); break;
        }
    }
    const int grown = legend->scale;
    const Rect large = legend->bounds;
    EXPECT_GT(large.right - large.left, (natural.right - natural.left) * 3 / 2);

    // Drawn at its new size: ink in the part of the box the natural one did not cover.
    view->repaint();
    const QImage shot = view->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect added(QPoint(natural.right + 4, large.top + 4) * ratio, QPoint(large.right - 4, large.bottom - 4) * ratio);
    ASSERT_TRUE(shot.rect().contains(added));
    EXPECT_GT(DarkPixels(shot, added), 40);

    for (int undo = 0; undo < 4; ++undo)
        frame.ExecuteCommand(CommandId::EditUndo);
    EXPECT_EQ(legend->scale, 100);
    EXPECT_EQ(legend->bounds, natural);
    for (int redo = 0; redo < 4; ++redo)
        frame.ExecuteCommand(CommandId::EditRedo);
    EXPECT_EQ(legend->scale, grown);
    EXPECT_EQ(legend->bounds, large);
}

// Format Legend shows the scale the handles set and takes a typed one.
TEST(LegendUiTest, FormatLegendShowsAndTakesTheSize)
{
    ScriptedHost host;
    FormatLegendDialog dialog({{"a", "b"}, {0, 1}, FontDescription::Make(-167, "Arial"), true, 150}, host, nullptr);
    auto* size = dialog.findChild<QSpinBox*>("size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), 150);
    EXPECT_EQ(size->minimum(), Legend::MinimumScale);
    EXPECT_EQ(size->maximum(), Legend::MaximumScale);
    size->setValue(80);
    dialog.accept();
    ASSERT_TRUE(dialog.Confirmed());
    EXPECT_EQ(dialog.Confirmed()->scale, 80);
}

// A label with a mnemonic names the field it moves to; without one Qt shows the '&' as it is.
TEST(LegendUiTest, FormatLegendLabelsWithAMnemonicHaveTheirField)
{
    ScriptedHost host;
    FormatLegendDialog dialog({{"a", "b"}, {0, 1}, FontDescription::Make(-167, "Arial"), true, 100}, host, nullptr);
    int mnemonics = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains('&'))
            continue;
        ++mnemonics;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    EXPECT_EQ(mnemonics, 2);
}

// Copied, the legend's picture holds its whole frame at any scale: dark columns at its left and
// right edges and dark rows at its top and bottom.
TEST(LegendUiTest, ItsClipboardPictureHoldsTheWholeFrame)
{
    ShellFixture shell;
    shell.Start({Example("ex1.pnz")});
    CMainFrame& frame = shell.Frame();
    frame.resize(900, 700);
    frame.show();
    AnzaDoc& graph = frame.Documents()[0]->Doc();
    auto* view = frame.findChild<AnzaWindow*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(frame.ExecuteCommand(CommandId::InsertLegend));
    Legend* legend = LegendOf(graph);
    ASSERT_NE(legend, nullptr);
    for (const int scale : {100, 173}) {
        SCOPED_TRACE(scale);
        legend->scale = scale;
        graph.Refresh();
        view->repaint();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(legend->bounds.left + 8, legend->bounds.top + 8));
        ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{legend});
        ASSERT_TRUE(frame.ExecuteCommand(CommandId::EditCopy));
        const QImage picture = QGuiApplication::clipboard()->image();
        ASSERT_FALSE(picture.isNull());
        const auto darkIn = [&](const QRect& band) { return DarkPixels(picture, band); };
        const int w = picture.width();
        const int h = picture.height();
        EXPECT_GT(darkIn(QRect(0, 0, 4, h)), h / 2);
        EXPECT_GT(darkIn(QRect(w - 4, 0, 4, h)), h / 2);
        EXPECT_GT(darkIn(QRect(0, 0, w, 4)), w / 2);
        EXPECT_GT(darkIn(QRect(0, h - 4, w, 4)), w / 2);
    }
}
