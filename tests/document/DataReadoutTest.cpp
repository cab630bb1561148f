/*
 * Exercises cursor readout on traces in three layers: the search for the data point nearest a
 * cursor in X, the readout that turns mouse pixels into text and draws a mark there, and the list
 * of traces it chooses from. A mouse move needs axes with a known scale, so the pixel tests fix
 * them first. The mark's position is kept on the trace itself, while each readout erases only its
 * own. The later tests remove traces from the document while a snapshot or readout still refers to
 * them, and check that object ids, not addresses or names, decide what is still there.
 */
#include "document/DataReadout.h"

#include <limits>
#include <memory>
#include <set>
#include <typeinfo>

#include "support/TraceAnalysisFixture.h"
#include "analysis/NearestPoint.h"
#include "data/MemTrace.h"

namespace {

TEST_F(TraceAnalysisTest, NearestPointIsNearestInX)
{
    Trace& ordered = AddTrace({1, 2, 3}, {10, 20, 30}, "ordered");
    // The same points stored out of order must give the same answers. A cursor halfway between two
    // points takes the lower X, not the one stored first: 2.5 gives 2 here too, although 3 comes
    // earlier in the data.
    Trace& shuffled = AddTrace({3, 1, 2}, {30, 10, 20}, "shuffled");
    Trace& withNaN = AddTrace({1, std::numeric_limits<double>::quiet_NaN(), 3}, {10, 20, 30}, "with NaN");
    const struct {
        double cursor;
        double x, y;
    } cases[] = {
        {2.5, 2, 20}, {2.0, 2, 20}, {1.9, 2, 20}, {1.5, 1, 10}, {1.4, 1, 10}, {0.0, 1, 10}, {9.0, 3, 30},
    };
    for (Trace* trace : {&ordered, &shuffled}) {
        for (const auto& c : cases) {
            const std::optional<DataPoint> point = NearestPoint(*trace, c.cursor);
            ASSERT_TRUE(point) << trace->name << " at " << c.cursor;
            EXPECT_EQ(point->x, c.x) << trace->name << " at " << c.cursor;
            EXPECT_EQ(point->y, c.y) << trace->name << " at " << c.cursor;
        }
    }
    EXPECT_EQ(NearestPoint(withNaN, 5.0)->y, 30.0);
    // The NaN between the two points is passed over: 1.8 is 0.8 from 1 and 1.2 from 3, so the
    // answer is 10.
    EXPECT_EQ(NearestPoint(withNaN, 1.8)->y, 10.0);
    EXPECT_FALSE(NearestPoint(ordered, std::numeric_limits<double>::quiet_NaN()));
    // A trace without points gives an empty result, as a NaN cursor does.
    EXPECT_FALSE(NearestPoint(MemTrace(ordered, {}, {}), 1.0));
}

TEST_F(TraceAnalysisTest, NearestPointSkipsWhatIsNotFinite)
{
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Only (1, 10) and (4, 40) are finite in both coordinates, so they meet at 2.5: 2.4 goes to 1
    // and 2.6 to 4. A cursor at 3.1 passes over X = 3, whose Y is NaN. An infinite cursor is
    // infinitely far from both, yet must still pick the end on its side.
    Trace& trace = AddTrace({-Inf, 1, 2, 3, 4, Inf}, {5, 10, Inf, NaN, 40, 6}, "not finite");
    Trace& none = AddTrace({1, Inf}, {NaN, 2}, "nothing finite");
    const struct {
        double cursor;
        double x, y;
    } cases[] = {
        {-1e300, 1, 10}, {2.4, 1, 10}, {2.6, 4, 40}, {3.1, 4, 40}, {1e300, 4, 40}, {Inf, 4, 40}, {-Inf, 1, 10},
    };
    for (const auto& c : cases) {
        const std::optional<DataPoint> point = NearestPoint(trace, c.cursor);
        ASSERT_TRUE(point) << c.cursor;
        EXPECT_EQ(point->x, c.x) << c.cursor;
        EXPECT_EQ(point->y, c.y) << c.cursor;
    }
    EXPECT_FALSE(NearestPoint(none, 1.0));
}

// On a logarithmic axis the readout passes over the points the axis cannot show.
TEST_F(TraceAnalysisTest, NearestPointSkipsWhatALogAxisCannotShow)
{
    // A log X axis leaves 1, 2 and 3. A log Y axis leaves -1, 0 and 3, so 1.2 goes to 0 (1.2 away)
    // rather than to 3 (1.8 away). With both, only 3 remains.
    Trace& trace = AddTrace({-1, 0, 1, 2, 3}, {10, 20, -5, 0, 30}, "log");
    const struct {
        bool xLog, yLog;
        double cursor;
        double x;  // the X of the point shown
    } cases[] = {
        {false, false, 0.1, 0}, {true, false, 0.1, 1}, {true, false, -1, 1}, {false, true, 1.2, 0},
        {false, true, 2.2, 3},  {true, true, 0.1, 3},
    };
    for (const auto& c : cases) {
        trace.xAxis->logScale = c.xLog;
        trace.yAxis->logScale = c.yLog;
        const std::optional<DataPoint> point = NearestPoint(trace, c.cursor);
        ASSERT_TRUE(point) << c.xLog << c.yLog << " at " << c.cursor;
        EXPECT_EQ(point->x, c.x) << c.xLog << c.yLog << " at " << c.cursor;
    }
    trace.xAxis->logScale = 1;
    Trace& none = AddTrace({-1, 0}, {1, 2}, "none positive", &trace);
    EXPECT_FALSE(NearestPoint(none, 1.0));
}

// The frame starts at (96, 864) pixels; 48 pixels per X unit, 3.84 per Y unit.
TEST_F(TraceAnalysisTest, ReadoutFollowsTheMouseAndMarksTheNearestPoint)
{
    Trace& trace = AddTrace({1, 2, 3}, {10, 20, 30}, "t");
    FixAxes(trace);
    DataReadout readout(document);
    auto dc = ViewDC();
    const auto marks = [&] { return dc->CallsOf(CallKind::LineTo).size(); };

    // (216 - 96) / 48 = 2.5 in X and (864 - 672) / 3.84 = 50 in Y. The cursor fields show the
    // mouse position, the data fields the point found; the tie between 2 and 3 goes to 2.
    const std::optional<ReadoutFields> fields = readout.MouseMove(*dc, {216, 672});
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->cursorX, "2.5");
    EXPECT_EQ(fields->cursorY, "50");
    EXPECT_EQ(fields->dataX, "2");
    EXPECT_EQ(fields->dataY, "20");
    // The mark is in logical units, 500 per X unit and 40 per Y unit here: 2 gives 1000 and 20
    // gives 800.
    EXPECT_EQ(trace.cursorMark, (Point{1000, 800}));
    EXPECT_EQ(marks(), 1u);

    // The same data point: the mark stays.
    EXPECT_EQ(readout.MouseMove(*dc, {211, 700})->dataX, "2");
    EXPECT_EQ(marks(), 1u);
    // The next point: the old line is drawn again (erased), then the new one.
    EXPECT_EQ(readout.MouseMove(*dc, {240, 700})->dataX, "3");
    EXPECT_EQ(trace.cursorMark, (Point{1500, 1200}));
    EXPECT_EQ(marks(), 3u);

    // Closing draws the last line once more to erase it, which makes the fourth call.
    readout.Close(*dc);
    EXPECT_FALSE(trace.cursorMark);
    EXPECT_FALSE(readout.Marked());
    EXPECT_EQ(marks(), 4u);
    // With this raster operation a second identical line restores the pixels, so erasing works
    // only if the mark is redrawn in the same mode and place.
    for (const RecordedCall& call : dc->CallsOf(CallKind::LineTo))
        EXPECT_EQ(call.rop, RasterOp::NotXorPen);
}

TEST_F(TraceAnalysisTest, ReadoutsMarkTheirOwnTraces)
{
    Trace& a = AddTrace({1, 2, 3}, {10, 20, 30}, "A");
    Trace& b = AddTrace({1, 2, 3}, {30, 20, 10}, "B", &a);
    FixAxes(a);
    Draw(b);
    auto dc = ViewDC();
    DataReadout first(document);
    DataReadout second(document);
    EXPECT_EQ(first.Traces().Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(first.Traces().Chosen(), &a);

    // An unknown name is refused and leaves the earlier choice in place.
    EXPECT_FALSE(second.Choose(*dc, "C"));
    EXPECT_EQ(second.Traces().Chosen(), &a);
    ASSERT_TRUE(second.Choose(*dc, "B"));
    // Pixel 144 is X = 1, where A has 10 and B has 30, hence the heights 400 and 1200.
    first.MouseMove(*dc, {144, 700});
    second.MouseMove(*dc, {144, 700});
    EXPECT_EQ(a.cursorMark, (Point{500, 400}));
    EXPECT_EQ(b.cursorMark, (Point{500, 1200}));

    // Switching erases the mark on the trace left.
    ASSERT_TRUE(first.Choose(*dc, "B"));
    EXPECT_FALSE(a.cursorMark);
    EXPECT_FALSE(first.Marked());
    // This mark was drawn by the second readout, so the first one's switch to B leaves it alone.
    EXPECT_TRUE(b.cursorMark);
}

TEST_F(TraceAnalysisTest, SnapshotDropsTheChosenTraceOnceItIsDeleted)
{
    Trace& a = AddTrace({1}, {1}, "A");
    Trace& b = AddTrace({1}, {1}, "B");
    Trace& c = AddTrace({1}, {1}, "C");
    TraceSnapshot snapshot(document);
    ASSERT_TRUE(snapshot.Choose("B"));

    // The removed objects are held to the end of the test, so their storage cannot be reused
    // meanwhile.
    const std::unique_ptr<visibleobject> removedC = document.objects.Remove(&c);
    EXPECT_EQ(snapshot.Revalidate(), &b);
    // Revalidation looks only at the chosen trace: B is still there, so the stale name C stays in
    // the list.
    EXPECT_EQ(snapshot.Names(), (std::vector<std::string>{"A", "B", "C"}));

    const std::unique_ptr<visibleobject> removedB = document.objects.Remove(&b);
    EXPECT_EQ(snapshot.Revalidate(), &a);
    // B is dropped and the choice falls to the first name left. C goes only when the choice
    // reaches it, which happens once A is gone too.
    EXPECT_EQ(snapshot.Names(), (std::vector<std::string>{"A", "C"}));

    const std::unique_ptr<visibleobject> removedA = document.objects.Remove(&a);
    EXPECT_EQ(snapshot.Revalidate(), nullptr);
    EXPECT_TRUE(snapshot.Names().empty());
    EXPECT_EQ(snapshot.ChosenName(), "");
}

// A trace deleted and a new one made in its very storage (an address the allocator may well hand
// out again): snapshot and readout take the chosen trace as gone and never use the new one for it.
TEST_F(TraceAnalysisTest, ANewTraceAtADeletedTracesAddressIsNotTakenForIt)
{
    Trace& a = AddTrace({1, 2, 3}, {10, 20, 30}, "A");
    Trace& b = AddTrace({1, 2, 3}, {30, 20, 10}, "B", &a);
    FixAxes(a);
    Draw(b);
    TraceSnapshot snapshot(document);
    DataReadout readout(document);
    auto dc = ViewDC();
    // Leaves the readout with a mark on the old trace, so it holds state that can go stale.
    ASSERT_TRUE(readout.MouseMove(*dc, {144, 700}));
    ASSERT_TRUE(a.cursorMark);
    const ObjectId oldId = a.Id();

    std::unique_ptr<visibleobject> removed = document.objects.Remove(&a);
    auto* storage = static_cast<Trace*>(removed.release());
    // The storage must have held exactly a Trace, since a Trace is built in it again and later
    // deleted as one.
    ASSERT_EQ(typeid(*storage), typeid(Trace));
    const Trace source(b);
    std::destroy_at(storage);
    Trace* reborn = std::construct_at(storage, source);
    // With address and name both equal to the old ones, only the id tells the two traces apart.
    reborn->name = "A";
    document.objects.AddIfAbsent(std::unique_ptr<visibleobject>(reborn));
    ASSERT_TRUE(document.objects.Contains(storage));
    EXPECT_NE(reborn->Id(), oldId);
    EXPECT_EQ(document.objects.Find(oldId), nullptr);

    EXPECT_TRUE(readout.Traces().ChosenGone());
    EXPECT_EQ(readout.Traces().Chosen(), nullptr);
    EXPECT_FALSE(readout.MouseMove(*dc, {144, 700}));
    readout.Close(*dc);
    EXPECT_FALSE(reborn->cursorMark);
    EXPECT_EQ(snapshot.Revalidate(), &b);
    // The new A is not picked up either: the snapshot drops its old entry without reading the
    // document again.
    EXPECT_EQ(snapshot.Names(), (std::vector<std::string>{"B"}));
}

// Ids are given on entering the list, never twice, and taken away on leaving it; a copy of an
// object is another object without an id until it enters.
TEST_F(TraceAnalysisTest, ObjectIdsAreUniqueAndFollowMembership)
{
    Trace& a = AddTrace({1}, {1}, "A");
    Trace& b = AddTrace({1}, {1}, "B");
    std::set<ObjectId> ids;
    for (const auto& object : document.objects) {
        EXPECT_NE(object->Id(), ObjectId::None) << object->name;
        EXPECT_EQ(document.objects.Find(object->Id()), object.get()) << object->name;
        ids.insert(object->Id());
    }
    // A repeated id would make the set smaller than the list.
    EXPECT_EQ(ids.size(), document.objects.GetCount());
    EXPECT_EQ(Trace(a).Id(), ObjectId::None);
    EXPECT_EQ(document.objects.Find(ObjectId::None), nullptr);

    const ObjectId first = b.Id();
    std::unique_ptr<visibleobject> out = document.objects.Remove(&b);
    EXPECT_EQ(out->Id(), ObjectId::None);
    EXPECT_EQ(document.objects.Find(first), nullptr);
    // The same object enters again, so b stays valid, but it gets a fresh id and the old one finds
    // nothing.
    document.objects.AddIfAbsent(std::move(out));
    EXPECT_NE(b.Id(), first);
    EXPECT_FALSE(ids.contains(b.Id()));
    EXPECT_EQ(document.objects.Find(b.Id()), &b);
}

}
