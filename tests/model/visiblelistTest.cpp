#include "model/visiblelist.h"

#include <gtest/gtest.h>

#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "model/scaleableobject.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"

namespace {

// A page object that depends on another one and may offer a replacement when it is removed.
class Probe : public scaleableobject {
public:
    explicit Probe(std::string n, Rect b = {}) { name = std::move(n), bounds = b; }
    void ComputeBounds() override { ++boundsComputed; }
    // With no dependency set, the probe is independent of every real object, since only the
    // pointer itself is compared.
    bool IsIndependentOf(const visibleobject* other) const override { return other != dependsOn; }
    std::unique_ptr<visibleobject> OnObjectRemoved(visibleobject* removed) override
    {
        if (removed == dependsOn && offerReplacement)
            return std::make_unique<Probe>("replacement");
        return nullptr;
    }
    const visibleobject* dependsOn = nullptr;
    bool offerReplacement = false;
    // Counts the calls, so a test can see that a move measured the object again.
    int boundsComputed = 0;
};

// A view with fixed scroll and size, so extents can be worked out by hand. It has no document and
// counts its layout refreshes.
class FixedView : public PageView {
public:
    void PrepareDC(DeviceContext&) const override {}
    // Nothing tested with this view may measure text; a call here ends the run at once.
    DeviceContext& MeasuringDC() override { std::abort(); }
    int HScroll() const override { return 30; }
    int VScroll() const override { return -20; }
    float ViewScale() const override { return 1; }
    float PpiX() const override { return 96; }
    float PpiY() const override { return 96; }
    Rect ClientRect() const override { return {0, 0, 400, 300}; }
    int PageWidth() const override { return 400; }
    int PageHeight() const override { return 300; }
    oledoc* GetDocument() override { return nullptr; }
    void OnUpdate(UpdateHint, const visibleobject*, const Rect&) override {}
    void RefreshLayout() override { ++refreshed; }
    int refreshed = 0;
};

TEST(visibleobjectTest, NewObjectAndDefaultName)
{
    visibleobject object;
    EXPECT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.y, 0.0f);
    EXPECT_TRUE(object.name.empty());
    EXPECT_EQ(object.bounds, Rect{});
    object.MakeDefaultName();
    EXPECT_EQ(object.name, "Untitled");
}

TEST(visibleobjectTest, OffsetMovesAndRecomputesBounds)
{
    Probe probe("p");
    probe.x = 1.0f;
    probe.y = 2.0f;
    probe.Offset(0.5f, -0.25f);
    EXPECT_FLOAT_EQ(probe.x, 1.5f);
    EXPECT_FLOAT_EQ(probe.y, 1.75f);
    // The base class moves the position and then calls the override, exactly once.
    EXPECT_EQ(probe.boundsComputed, 1);
}

TEST(scaleableobjectTest, HandleHitsAndGrabPoints)
{
    Probe probe("p", {100, 200, 160, 260});  // cx = 130, cy = 230
    struct Case {
        Point point;
        bool hit;
        Point grab;
    };
    // A handle is a 6 by 6 square inside the bounds, centred on the middle of an edge. The top one
    // covers 127 to 132 across and 200 to 205 down; 133 and 206 are already outside. The grab
    // point is the middle of the edge itself, not the point that was hit.
    const Case cases[] = {
        {{127, 200}, true, {130, 200}},   // top, its top-left corner
        {{132, 205}, true, {130, 200}},   // top, last pixel inside
        {{133, 200}, false, {}},          // right edge of the top square
        {{130, 206}, false, {}},          // bottom edge of the top square
        {{130, 259}, true, {130, 260}},   // bottom
        {{100, 229}, true, {100, 230}},   // left
        {{159, 232}, true, {160, 230}},   // right
        {{130, 230}, false, {}},          // the middle
    };
    for (const Case& c : cases) {
        // A value no handle can give, so a miss is seen to leave the grab point alone.
        probe.grabPoint = {-1, -1};
        EXPECT_EQ(probe.HitHandle(c.point), c.hit) << c.point.x << "," << c.point.y;
        EXPECT_EQ(probe.grabPoint, (c.hit ? c.grab : Point{-1, -1})) << c.point.x << "," << c.point.y;
    }
    // Overlapping handles of tiny bounds: the top one wins.
    Probe tiny("t", {0, 0, 4, 4});
    // The top square covers -1 to 4 across and 0 to 5 down here, so it holds (1, 1), as the left
    // one does. The grab point (2, 0) shows which was taken.
    ASSERT_TRUE(tiny.HitHandle({1, 1}));
    EXPECT_EQ(tiny.grabPoint, (Point{2, 0}));
}

TEST(visiblelistTest, ListOperations)
{
    visiblelist list;
    auto owned = std::make_unique<Probe>("a");
    Probe* a = owned.get();
    list.AddIfAbsent(std::move(owned));
    list.AddIfAbsent(std::make_unique<Probe>("b"));
    EXPECT_EQ(list.GetCount(), 2u);
    // Positions start at 1. Both 0 and a position past the end give null.
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(1), a);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_TRUE(list.Contains(a));

    Probe outsider("x");
    // Removing an object the list does not hold gives back null, not a pointer that would claim
    // ownership of this local object.
    EXPECT_EQ(list.Remove(&outsider), nullptr);
    // Removal hands ownership to the caller; the object lives on and the later ones move up by
    // one.
    auto removed = list.Remove(a);
    EXPECT_EQ(removed.get(), a);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(1)->name, "b");
    list.AddIfAbsent(std::move(removed));
    EXPECT_EQ(list.GetAt(2), a);  // put back at the end
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(visiblelistTest, UnionsIgnoreEmptyRectangles)
{
    struct Case {
        Rect a, b, expected;
    };
    // A rectangle without positive width and height adds nothing, whatever its position. When both
    // are empty the result is all zeros, not one of the inputs.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 30}, {0, 0, 20, 30}},
        {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 10, 10}},  // zero width
        {{8, 8, 2, 20}, {1, 2, 3, 4}, {1, 2, 3, 4}},          // inverted
        {{5, 5, 5, 5}, {9, 9, 1, 1}, {0, 0, 0, 0}},           // both empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnionRect(c.a, c.b), c.expected);

    visiblelist list;
    EXPECT_EQ(list.BoundsUnion(), Rect{});
    EXPECT_EQ(list.PageExtent(), Rect{});
    list.AddIfAbsent(std::make_unique<Probe>("a", Rect{100, 50, 120, 70}));
    list.AddIfAbsent(std::make_unique<Probe>("b", Rect{200, 10, 230, 40}));
    EXPECT_EQ(list.BoundsUnion(), (Rect{100, 10, 230, 70}));

    // The page origin on the view is (0 - 30, 300 + 20): it is always in the extent.
    FixedView view;
    list.SetOwner(&view);
    // The objects alone span {100, 10, 230, 70}. The origin at (-30, 320) pulls the left edge to
    // -30 and the bottom to 320; top and right stay.
    EXPECT_EQ(list.PageExtent(), (Rect{-30, 10, 230, 320}));
}

TEST(visiblelistTest, DependentsAndReplacements)
{
    visiblelist list;
    auto axis = std::make_unique<Probe>("axis");
    // The raw pointer stays valid after the list takes the object, because moving a unique pointer
    // does not move what it points to.
    Probe* axisPtr = axis.get();
    auto trace = std::make_unique<Probe>("trace");
    trace->dependsOn = axisPtr;
    trace->offerReplacement = true;
    auto other = std::make_unique<Probe>("other");
    other->dependsOn = axisPtr;
    // The trace is added before the axis it depends on, so finding it shows that dependents do not
    // have to come later in the list.
    list.AddIfAbsent(std::move(trace));
    list.AddIfAbsent(std::move(axis));
    list.AddIfAbsent(std::move(other));

    const auto dependents = list.FindDependents(axisPtr);
    ASSERT_EQ(dependents.size(), 2u);
    EXPECT_EQ(dependents.begin()->first, "other");  // by name
    EXPECT_TRUE(list.FindDependents(list.GetAt(1)).empty());

    list.NotifyRemoval(axisPtr);
    // Notifying does not remove the axis itself: three objects plus one replacement make four. The
    // other dependent offers none, and the replacement goes to the end.
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list.GetAt(4)->name, "replacement");
}

TEST(visiblelistTest, ScaleableRecordEqualsVisibleRecordAndRoundTrips)
{
    // Gives any object the same three values and stores it, so differing bytes could come only
    // from the class.
    auto record = [](visibleobject& object) {
        object.x = 1.5f;
        object.y = -2.0f;
        object.name = "X-Axis 1";
        std::vector<uint8_t> bytes;
        Archive ar(bytes);
        object.Serialize(ar);
        return bytes;
    };
    visibleobject plain;
    scaleableobject scaleable;
    const std::vector<uint8_t> bytes = record(plain);
    EXPECT_EQ(record(scaleable), bytes);
    // Floats are stored as four bytes, lowest first: 1.5 is 0x3FC00000. The name follows as a
    // length byte, 8, and its characters, with no terminator.
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0xC0, 0x3F,  // x 1.5
        0x00, 0x00, 0x00, 0xC0,  // y -2.0
        0x08, 'X', '-', 'A', 'x', 'i', 's', ' ', '1',
    };
    EXPECT_EQ(bytes, expected);

    ClassRegistry registry;
    Archive in(bytes, registry);
    visibleobject back;
    back.Serialize(in);
    EXPECT_EQ(back.x, 1.5f);
    EXPECT_EQ(back.y, -2.0f);
    EXPECT_EQ(back.name, "X-Axis 1");

    // A position cut short keeps the bytes read; the name then fails as end of file.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 6);
    Archive short_in(cut, registry);
    visibleobject partial;
    partial.y = 7.0f;
    EXPECT_THROW(partial.Serialize(short_in), Failure);
    EXPECT_EQ(partial.x, 1.5f);
}

TEST(oledocTest, RefreshMakesNamesUniqueAndRefreshesViews)
{
    ScriptedHost host;
    ScriptedDialogs dialogs;
    ProgramState programState;
    oledoc document(dialogs.With(host), programState);
    // Positions 1, 3 and 4 share a name. The first keeps it, the next gets one dot, and the last
    // needs two because "a." is taken by then.
    for (const char* n : {"a", "b", "a", "a"})
        document.objects.AddIfAbsent(std::make_unique<Probe>(n));
    FixedView view;
    document.AddView(&view);
    document.Refresh();
    EXPECT_EQ(document.objects.GetAt(1)->name, "a");
    EXPECT_EQ(document.objects.GetAt(3)->name, "a.");
    EXPECT_EQ(document.objects.GetAt(4)->name, "a..");
    // One refresh reaches the view once, though two names changed.
    EXPECT_EQ(view.refreshed, 1);
}

}  // namespace

namespace {
// A page object that counts its drawings.
class Counted : public visibleobject {
public:
    explicit Counted(Rect b) { bounds = b; }
    void Draw(DeviceContext&) override { ++drawn; }
    int drawn = 0;
};

TEST(visiblelistTest, AddIfAbsentSkipsAnObjectAlreadyInTheList)
{
    visiblelist list;
    auto owned = std::make_unique<Probe>("a");
    Probe* a = owned.get();
    EXPECT_TRUE(list.AddIfAbsent(std::move(owned)));
    EXPECT_TRUE(list.AddIfAbsent(std::make_unique<Probe>("b")));
    // A second handle on the same object: the list keeps it once, where it was, and still owns it.
    EXPECT_FALSE(list.AddIfAbsent(std::unique_ptr<visibleobject>(a)));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1), a);
    EXPECT_EQ(a->name, "a");
}

TEST(visibleobjectTest, DrawIfExposedNeedsAnOverlapAndSkipsInvertedBounds)
{
    // Overlap needs a shared area, because right and bottom edges are not part of a rectangle:
    // bounds ending at 50 do not meet an area starting at 50. Inverted or empty rectangles on
    // either side count as no overlap.
    struct Case {
        const char* label;
        Rect bounds;
        Rect invalid;
        bool drawn;
    } const cases[] = {
        {"overlapping", {10, 10, 50, 50}, {40, 40, 100, 100}, true},
        {"touching edges only", {10, 10, 50, 50}, {50, 10, 100, 50}, false},
        {"apart", {10, 10, 50, 50}, {60, 60, 100, 100}, false},
        {"inverted bounds over the invalid area", {50, 50, 10, 10}, {0, 0, 100, 100}, false},
        {"inverted invalid area", {10, 10, 50, 50}, {100, 100, 0, 0}, false},
        {"empty bounds", {20, 20, 20, 40}, {0, 0, 100, 100}, false},
    };
    for (const Case& c : cases) {
        Counted object(c.bounds);
        RecordingDC dc(RecordingDC::ScreenCaps(2, 2), {192, 192});
        object.DrawIfExposed(dc, c.invalid);
        EXPECT_EQ(object.drawn, c.drawn ? 1 : 0) << c.label;
    }
}
}
