// The mouse tools of the page view, driven with real mouse and key events on the example graph:
// its trace spans client pixels (96, 220) - (672, 604), the X axis band (96, 585) - (672, 623)
// and the Y axis band (77, 220) - (115, 604) in a 900 x 700 window.
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

#include "axes/AxisTitle.h"
#include "model/CommandIds.h"
#include "model/Messages.h"
#include "view/ViewTestSupport.h"

namespace {
class MouseToolsTest : public ViewTest {
protected:
    void SetUp() override
    {
        OpenExample("damped.pnz", 900, 700);
        trace = Object<Trace>("1-damped.dat");
        xAxis = Object<Axis>("X-Axis 1");
        yAxis = Object<Axis>("Y-Axis 1");
        ASSERT_TRUE(trace && xAxis && yAxis);
    }
    std::vector<visibleobject*> Selected() const { return view->Selection(); }

    // Black pixels of the picture on row y from x0 to x1 (exclusive).
    int BlackOnRow(int y, int x0, int x1)
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += PixelAt(x, y) == 0 ? 1 : 0;
        return n;
    }

    Trace* trace = nullptr;
    Axis* xAxis = nullptr;
    Axis* yAxis = nullptr;
};
}

TEST_F(MouseToolsTest, AClickSelectsTheSmallestObjectUnderThePointer)
{
    Click({300, 600});  // in the trace's frame and on the X axis band
    EXPECT_EQ(Selected(), std::vector<visibleobject*>{xAxis});
    EXPECT_EQ(view->FocusRect(), xAxis->bounds);
    EXPECT_TRUE(Enabled(CommandId::EditDelete));
    EXPECT_FALSE(Enabled(CommandId::DataZoom));  // something is selected

    Click({400, 400});
    EXPECT_EQ(Selected(), std::vector<visibleobject*>{trace});
}

TEST_F(MouseToolsTest, AClickOnEmptyPageClearsTheSelectionAndLeavesNoFocusRectangle)
{
    Click({300, 600});
    Click({800, 100});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(view->FocusRect(), Rect{});
    EXPECT_FALSE(Enabled(CommandId::EditDelete));
    EXPECT_FALSE(Enabled(CommandId::DataZoom));
}

TEST_F(MouseToolsTest, ABandSelectsWhatItCoversWhollyAndNothingItOnlyCrosses)
{
    Drag({60, 200}, {130, 610});  // all of the Y axis, part of the trace and of the X axis
    EXPECT_EQ(Selected(), std::vector<visibleobject*>{yAxis});

    Drag({50, 150}, {700, 650});  // everything
    EXPECT_EQ(Selected(), (std::vector<visibleobject*>{trace, xAxis, yAxis}));
    EXPECT_EQ(view->FocusRect(), (Rect{50, 150, 700, 650}));
}

// The band is an XOR rectangle: it shows while it stays and goes when the next click takes it away.
TEST_F(MouseToolsTest, ABandOverEmptyPageStaysAsTheFocusRectangleAndEnablesDataZoom)
{
    EXPECT_EQ(BlackOnRow(50, 690, 860), 0);
    Drag({700, 50}, {850, 150});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(view->FocusRect(), (Rect{700, 50, 850, 150}));
    EXPECT_TRUE(Enabled(CommandId::DataZoom));
    EXPECT_TRUE(Enabled(CommandId::EditDelete));
    EXPECT_GT(BlackOnRow(50, 690, 860), 20);
    EXPECT_GT(BlackOnRow(149, 690, 860), 20);

    Click({800, 300});
    EXPECT_EQ(view->FocusRect(), Rect{});
    EXPECT_EQ(BlackOnRow(50, 690, 860), 0);
    EXPECT_EQ(BlackOnRow(149, 690, 860), 0);
}

TEST_F(MouseToolsTest, MovingASelectionBy96PixelsRightAddsOneInch)
{
    Click({300, 600});
    ASSERT_EQ(Selected(), std::vector<visibleobject*>{xAxis});
    const Rect before = xAxis->bounds;
    Drag({300, 600}, {396, 600});
    EXPECT_FLOAT_EQ(xAxis->x, 2.0f);
    EXPECT_FLOAT_EQ(xAxis->y, 1.0f);
    EXPECT_EQ(xAxis->bounds.left, before.left + 96);
    EXPECT_EQ(view->FocusRect().left, before.left + 96);
    EXPECT_TRUE(document->IsModified());
    // The trace drawn at the axes' origin takes it from them again, its bounds too.
    EXPECT_FLOAT_EQ(trace->x, 2.0f);
    EXPECT_EQ(trace->bounds.left, before.left + 96);
    Click({trace->bounds.right - 4, 400});
    EXPECT_EQ(Selected(), std::vector<visibleobject*>{trace});
}

// A trace is drawn at its axes' origin: dragged alone, it takes them along (as moving its origin
// in File Settings does), so the curve stays on its axes and a save stores an origin that agrees
// with them.
TEST_F(MouseToolsTest, DraggingATraceAloneMovesItsAxesWithIt)
{
    Click({400, 400});
    ASSERT_EQ(Selected(), std::vector<visibleobject*>{trace});
    const Rect traceBefore = trace->bounds;
    const Rect xBefore = xAxis->bounds;
    Drag({400, 400}, {496, 304});
    EXPECT_EQ(Selected(), std::vector<visibleobject*>{trace});
    for (const visibleobject* moved : std::initializer_list<const visibleobject*>{trace, xAxis, yAxis}) {
        SCOPED_TRACE(moved->name);
        EXPECT_FLOAT_EQ(moved->x, 2.0f);
        EXPECT_FLOAT_EQ(moved->y, 2.0f);
    }
    EXPECT_EQ(trace->bounds.left, traceBefore.left + 96);
    EXPECT_EQ(trace->bounds.top, traceBefore.top - 96);
    EXPECT_EQ(xAxis->bounds.left, xBefore.left + 96);
    EXPECT_EQ(view->FocusRect(), trace->bounds);
    EXPECT_TRUE(document->IsModified());
    // The axis line now runs where the trace's frame starts: black on the moved X axis's row.
    EXPECT_GT(BlackOnRow(604 - 96, 200, 600), 300);

    const std::string stored = StoreGraph(*document);
    const std::unique_ptr<AnzaDoc> reopened = LoadGraph(
        std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), ui, programState);
    const Trace* again = reopened->FirstTrace();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->x, again->xAxis->x);
    EXPECT_FLOAT_EQ(again->y, again->yAxis->y);
    EXPECT_FLOAT_EQ(again->x, 2.0f);
}

TEST_F(MouseToolsTest, DraggingAnAxisHandleChangesItsLength)
{
    Click({300, 600});
    const float length = xAxis->length;
    const scaleableobject::Handle right = xAxis->Handles()[3];
    const Point grab{right.square.left + 2, right.square.top + 2};
    Drag(grab, {grab.x + 96, grab.y});
    // The length follows the mouse from the handle's grab point on the axis's end.
    EXPECT_NEAR(xAxis->length, length + float(grab.x + 96 - right.grab.x) / 96, 1e-4f);
    EXPECT_FLOAT_EQ(xAxis->x, 1.0f);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(MouseToolsTest, RightClickingAnAxisShowsTheAxesMenuAndRunsItsCommand)
{
    const QStringList shown = ContextMenuAt({300, 600}, QStringLiteral("&Settings..."));
    EXPECT_EQ(shown, (QStringList{"&Settings...", "&Ticks...", "&Font...", "T&itle..."}));
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"FormatAxes"});
    EXPECT_FALSE(document->IsModified());  // the scripted dialog was cancelled
}

TEST_F(MouseToolsTest, RightClickingATraceShowsTheTraceMenu)
{
    dialogs.lineSettings = [](const LineFormat& initial) { return std::optional(initial); };
    const QStringList shown = ContextMenuAt({400, 400}, QStringLiteral("&Line Type"));
    EXPECT_EQ(shown, (QStringList{"&Data Settings", "&Line Type", "&Color", "Symbol &Font", "Mirror &X Axis",
                                  "Mirror &Y Axis", "&Error Bars"}));
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"LineSettings"});
    EXPECT_TRUE(document->IsModified());
}

TEST_F(MouseToolsTest, ClosingAContextMenuRunsNothing)
{
    ContextMenuAt({400, 400}, {});
    EXPECT_TRUE(dialogs.opened.empty());
    ContextMenuAt({800, 100}, {});  // nothing under the pointer: no menu at all
    EXPECT_TRUE(dialogs.opened.empty());
}

// Several traces under the pointer: the chooser lists their names as a list box sorts them,
// without the empty one.
TEST_F(MouseToolsTest, AContextCommandOnSeveralTracesListsTheirNamesSortedWithoutEmptyOnes)
{
    for (const char* name : {"Zeta", "", "alpha"}) {
        auto copy = std::make_unique<Trace>(*trace);
        copy->name = name;
        document->objects.AddIfAbsent(std::move(copy));
    }
    view->RefreshLayout();
    dialogs.objectChoices = {std::nullopt};
    ContextMenuAt({400, 400}, QStringLiteral("&Line Type"));
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"ChooseObject"});
    ASSERT_FALSE(dialogs.listsShown.empty());
    EXPECT_EQ(dialogs.listsShown.back(), (std::vector<std::string>{"1-damped.dat", "alpha", "Zeta"}));
}

TEST_F(MouseToolsTest, RightClickingAnAxisTitleOpensItsDialogDirectly)
{
    dialogs.formatTitle = [](const TitleFormat& initial) {
        TitleFormat values = initial;
        values.text = "Time";
        return std::optional(values);
    };
    xAxis->owner = view.get();
    ASSERT_TRUE(xAxis->EditTitle(ui));
    ASSERT_NE(xAxis->title, nullptr);
    dialogs.opened.clear();
    view->RefreshLayout();
    const QStringList shown = ContextMenuAt(Centre(xAxis->title->bounds), {});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"FormatTitle"});
}

TEST_F(MouseToolsTest, DeletingATraceDropsItAndItsDataFile)
{
    Click({400, 400});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(Object<Trace>("1-damped.dat"), nullptr);
    EXPECT_EQ(document->files.GetCount(), 0u);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(document->IsModified());
}

TEST_F(MouseToolsTest, DeletingAnAxisAsksAboutItsTraceAndNoKeepsIt)
{
    Click({300, 600});
    host.answers.push_back(MessageAnswer::No);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LoadString(MessageId::DependOnPrefix) + "X-Axis 1" +
                                         LoadString(MessageId::DependOnSuffix));
    EXPECT_EQ(Object<Axis>("X-Axis 1"), xAxis);
}

TEST_F(MouseToolsTest, DeleteWithoutAFocusRectangleDoesNothing)
{
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(document->objects.GetCount(), 3u);
    EXPECT_TRUE(host.messages.empty());
}

// An object deleted through another view leaves this view's selection without being drawn.
TEST_F(MouseToolsTest, ASelectedObjectDeletedElsewhereLeavesTheSelection)
{
    AnzaWindow other(*document, printers, 1.0f);
    other.resize(900, 700);
    Click({400, 400});
    ASSERT_EQ(Selected(), std::vector<visibleobject*>{trace});
    document->DeleteSelection({trace});
    EXPECT_TRUE(Selected().empty());
    Click({300, 600});
    EXPECT_EQ(Selected(), std::vector<visibleobject*>{xAxis});
}

// A selected trace that leaves the graph, and a new trace made in its very storage (an address the
// allocator may well hand out again): the view forgets the old one and never selects the new one
// for it, so Delete leaves the new trace alone.
TEST_F(MouseToolsTest, ANewTraceAtASelectedTracesAddressIsNotSelected)
{
    Click({400, 400});
    ASSERT_EQ(Selected(), std::vector<visibleobject*>{trace});
    auto* storage = static_cast<Trace*>(document->objects.Remove(trace).release());
    ASSERT_EQ(typeid(*storage), typeid(Trace));
    const Trace source(*storage);
    std::destroy_at(storage);
    Trace* reborn = std::construct_at(storage, source);
    document->objects.AddIfAbsent(std::unique_ptr<visibleobject>(reborn));
    ASSERT_TRUE(document->objects.Contains(storage));
    document->UpdateAllViews(UpdateHint::All);

    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Object<Trace>("1-damped.dat"), reborn);
    EXPECT_TRUE(host.messages.empty());
}

// The cross while a band is drawn, the move cursor while a selection moves, the arrow after.
TEST_F(MouseToolsTest, TheCursorShowsTheToolInUse)
{
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(800, 100));
    Move({820, 120}, Qt::LeftButton);
    EXPECT_EQ(Client()->cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(820, 120));
    EXPECT_EQ(Client()->cursor().shape(), Qt::ArrowCursor);

    Click({300, 600});
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 600));
    EXPECT_EQ(Client()->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 600));
    EXPECT_EQ(Client()->cursor().shape(), Qt::ArrowCursor);
}

// Yes opens the trace's data settings so that it can take another axis; cancelling them puts the
// axis back, at the end of the list.
TEST_F(MouseToolsTest, DeletingAnAxisWhoseTraceKeepsItPutsTheAxisBackLast)
{
    Click({300, 600});
    host.answers.push_back(MessageAnswer::Yes);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"FileSettings"});
    EXPECT_EQ(document->objects.GetAt(document->objects.GetCount()), xAxis);
    EXPECT_TRUE(Selected().empty());
}

// Delete with a band and no selection only takes the band away.
TEST_F(MouseToolsTest, DeleteWithOnlyABandErasesTheBand)
{
    Drag({700, 50}, {850, 150});
    ASSERT_GT(BlackOnRow(50, 690, 860), 0);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(document->objects.GetCount(), 3u);
    EXPECT_EQ(view->FocusRect(), Rect{});
    EXPECT_EQ(BlackOnRow(50, 690, 860), 0);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(MouseToolsTest, TheTraceMenusErrorBarsOpensTheErrorBarDialogOnThatTrace)
{
    ContextMenuAt({400, 400}, QStringLiteral("&Error Bars"));
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"ErrorBars"});
    EXPECT_NE(Object<Trace>("1-damped.dat"), nullptr);
}
