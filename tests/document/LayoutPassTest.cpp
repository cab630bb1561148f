// The layout pass of a page view: afterwards drawing the page asks nothing and changes nothing,
// and each view hits objects by its own bounds.
#include "model/PageView.h"

#include <gtest/gtest.h>

#include <vector>

#include "axes/AxisTitle.h"
#include "document/GraphFile.h"
#include "support/GraphPageTest.h"

namespace {

class LayoutPassTest : public GraphPageTest {
protected:
    // What a drawing could change: the stored graph, every object's bounds and owner, the
    // traces' points and column numbers.
    struct State {
        std::string stored;
        std::vector<Rect> bounds;
        std::vector<const PageView*> owners;
        std::vector<std::vector<Point>> points;
        std::vector<int> columns;
        bool operator==(const State&) const = default;
    };

    State Now()
    {
        State state{StoreGraph(document), {}, {}, {}, {}};
        for (const auto& object : document.objects) {
            state.bounds.push_back(object->bounds);
            state.owners.push_back(object->owner);
        }
        for (Trace* trace : document.GetTraces()) {
            state.points.emplace_back(trace->points.begin(), trace->points.end());
            state.columns.push_back(trace->xColumnNumber);
            state.columns.push_back(trace->yColumnNumber);
        }
        return state;
    }

    // How many calls DrawAll makes on a fresh surface of the view.
    size_t DrawAllCalls()
    {
        RecordingDC dc(measuring.Caps(), {960, 960});
        view.PrepareDC(dc);
        document.objects.DrawAll(dc);
        dc.Flush();
        return dc.Calls().size();
    }

    // Every object whose bounds hold p.
    std::vector<visibleobject*> ObjectsAt(Point p)
    {
        std::vector<visibleobject*> hits;
        for (const auto& object : document.objects)
            if (RectContains(object->bounds, p))
                hits.push_back(object.get());
        return hits;
    }
};

TEST_F(LayoutPassTest, AfterTheLayoutPassDrawingAsksNothingAndChangesNothing)
{
    struct Case {
        const char* label;
        bool loseColumn;  // the data file is reread with a column fewer than the trace plots
    } const cases[] = {{"a trace on automatic axes with a title", false}, {"a data file that lost a column", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        document.objects.DeleteAll();
        document.files.RemoveAndDeleteFiles(document.files.GetAllFiles());
        host.messages.clear();
        ColumnFile& file = AddFile(std::string("data-") + (c.loseColumn ? "lost" : "kept") + ".dat",
                                   "1 10 5\n2 40 6\n3 90 7\n");
        Trace& trace = Append(Trace::MakeWithNewAxes(&view, file));
        trace.yColumnNumber = 3;
        trace.xAxis->EditTitle(ui);  // cancelled: the title keeps its defaults
        if (c.loseColumn) {
            WriteFile(file.GetFileName().GetName(), "1 10\n2 40\n3 90\n4 160\n");
            ASSERT_TRUE(file.ReadData());
        }
        host.messages.clear();

        view.LayOutPage();
        // The layout itself tells about the lost column, once.
        ASSERT_EQ(host.messages.size(), c.loseColumn ? 1u : 0u);
        if (c.loseColumn) {
            EXPECT_EQ(host.messages[0].text, "Column 3 has been\ndeleted from data file");
        }
        const State laidOut = Now();
        const size_t calls = DrawAllCalls();
        EXPECT_GT(calls, 0u);
        EXPECT_EQ(DrawAllCalls(), calls);
        EXPECT_EQ(host.messages.size(), c.loseColumn ? 1u : 0u);  // drawing asked nothing
        EXPECT_EQ(Now(), laidOut);                               // and changed nothing
        EXPECT_TRUE(trace.PointsCurrent());
    }
}

TEST_F(LayoutPassTest, EachViewHitsByItsOwnBounds)
{
    ColumnFile& file = AddFile("data.dat", "1 10\n2 40\n3 90\n");
    Trace& trace = Append(Trace::MakeWithNewAxes(&view, file));
    view.LayOutPage();
    const Rect first = trace.bounds;
    // A point of the trace's frame in this view that lies outside it at twice the scale.
    const Point p{first.left + 2, first.bottom - 2};

    RecordingDC otherMeasuring(RecordingDC::ScreenCaps(10, 10), {960, 960});
    HeadlessPageView other(&document, otherMeasuring, {960, 960}, 2.0f);
    other.LayOutPage();
    EXPECT_EQ(trace.owner, &other);
    EXPECT_NE(trace.bounds, first);
    const std::vector<visibleobject*> atOtherScale = ObjectsAt(p);
    EXPECT_EQ(std::count(atOtherScale.begin(), atOtherScale.end(), &trace), 0);

    // Every handler of the first view lays it out first: the bounds are its own again.
    view.LayOutPage();
    EXPECT_EQ(trace.owner, &view);
    EXPECT_EQ(trace.bounds, first);
    const std::vector<visibleobject*> hits = ObjectsAt(p);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), &trace), 1);
}

}  // namespace
