/*
 * Checks the axis object itself: how it is constructed, scaled, laid out, copied, named and
 * edited. Start, end, length and log flag are the inputs; ComputeScale derives inches per unit or
 * per decade from them, and AxisMapping turns data values into page points. AutoLimits fetches the
 * data range through the owning view's document and lays out the ticks, which may in turn move the
 * start. Tests that set fields directly must therefore call the matching step themselves, and
 * those that lay out ticks need an owner.
 */
#include "axes/Axis.h"

#include <cmath>
#include <functional>

#include "AxesTestSupport.h"
#include "axes/AxisMapping.h"
#include "axes/AxisTitle.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"

namespace {

TEST_F(AxesTest, ConstructionForms)
{
    // The default constructors serve loading: no view, no title and fixed lengths, whatever the
    // settings say.
    const XAxis loadedX;
    const YAxis loadedY;
    struct Case {
        const Axis& axis;
        int16_t angle;
        double cosine, sine;
        float length;
    };
    for (const Case& c : {Case{loadedX, 0, 1.0, 0.0, 1.0f}, Case{loadedY, 90, 0.0, 1.0, 4.0f}}) {
        EXPECT_EQ(c.axis.angle, c.angle);
        EXPECT_EQ(c.axis.cosine, c.cosine);
        EXPECT_EQ(c.axis.sine, c.sine);
        EXPECT_EQ(c.axis.length, c.length);
        EXPECT_EQ(c.axis.start, 0.0);
        EXPECT_EQ(c.axis.end, 1.0);
        EXPECT_EQ(c.axis.autoLimits, 1);
        EXPECT_EQ(c.axis.logScale, 0);
        EXPECT_EQ(c.axis.title, nullptr);
        EXPECT_EQ(c.axis.owner, nullptr);
    }

    // Settings are read during construction, so they change first. The X length applies to X axes
    // alone; the Y axis below keeps its 4 inches.
    programState.settings.xAxisLength = 5.5f;
    programState.settings.labelSize = 10;
    programState.settings.labelFace = "Liberation Sans";
    const XAxis forView(&view);
    EXPECT_EQ(forView.owner, &view);
    EXPECT_EQ(forView.length, 5.5f);
    EXPECT_EQ(forView.ticks.labelFont, FontDescription::Make(-138, "Liberation Sans"));  // -(10 * 1000) / 72
    EXPECT_EQ(forView.ticks.labelPointSize, 100);
    EXPECT_EQ(forView.ticks.labelColor, 0u);
    EXPECT_EQ(YAxis(&view).length, 4.0f);

    // The automatic layout picks steps of 1.25 and a first tick at 0, and the start moves down
    // from 0.37 to meet it. The end stays at 9.2, so the scale is 4 / 9.2 and the last tick need
    // not fall on the end.
    const YAxis forData(&view, 0.37, 9.2, 4.0f, 1.0f, 2.0f);
    EXPECT_EQ(forData.start, 0.0);  // the first tick of the automatic layout
    EXPECT_EQ(forData.end, 9.2);
    EXPECT_DOUBLE_EQ(forData.scale, 4.0 / 9.2);
    EXPECT_EQ(forData.x, 1.0f);
    EXPECT_EQ(forData.y, 2.0f);
    EXPECT_EQ(forData.ticks.spacing, 1.25);
    EXPECT_EQ(forData.ticks.tickAngle, 0);  // oriented as a Y axis
    EXPECT_NE(forData.bounds, Rect{});
    EXPECT_EQ(forData.ticks.labelPointSize, 100);

    const XAxis equalLimits(&view, 5.0, 5.0, 6.0f, 1.0f, 1.0f);  // spread by the first AutoLimits
    EXPECT_EQ(equalLimits.start, 5.0);
    EXPECT_EQ(equalLimits.end, 5.0);
}

TEST_F(AxesTest, ScaleAndMapping)
{
    struct Case {
        double start, end;
        int16_t logScale;
        float length;
        double value;      // mapped value
        double scale;      // inches per unit or decade
        double distance;   // inches of value from the origin
    };
    // Row by row: 4 / 10 = 0.4 and 2.5 * 0.4 = 1; 6 inches / 3 decades = 2, with 10 one decade up;
    // 5 / -10 = -0.5 and (8 - 10) * -0.5 = 1. A reversed axis thus still measures positive
    // distances from its origin.
    const Case cases[] = {
        {0.0, 10.0, 0, 4.0f, 2.5, 0.4, 1.0},
        {1.0, 1000.0, 1, 6.0f, 10.0, 2.0, 2.0},
        {10.0, 0.0, 0, 5.0f, 8.0, -0.5, 1.0},  // runs backwards
    };
    for (const Case& c : cases) {
        // A vertical axis sends the distance into y alone, so x must stay at the origin's 1 inch.
        YAxis axis;
        axis.x = 1.0f;
        axis.y = 1.0f;
        axis.start = c.start;
        axis.end = c.end;
        axis.logScale = c.logScale;
        axis.length = c.length;
        axis.ComputeScale();
        EXPECT_DOUBLE_EQ(axis.scale, c.scale);
        const PagePoint p = AxisMapping::Of(axis).DataToPage(c.value);
        EXPECT_DOUBLE_EQ(p.x, 1.0);
        EXPECT_NEAR(p.y, 1.0 + c.distance, 1e-12);
    }
}

TEST_F(AxesTest, ComputeScaleKeepsScaleWithoutFiniteSpan)
{
    struct Case {
        double start, end;
        int16_t logScale;
    };
    // None of these gives a finite, non-zero span: equal limits give 0, the logarithm of 0 is
    // infinite and that of -1 undefined, and 1e308 - (-1e308) overflows a double. The earlier
    // scale has to survive, because dividing by such a span would spoil the mapping.
    const Case cases[] = {
        {3.0, 3.0, 0}, {0.0, 100.0, 1}, {-1.0, 100.0, 1}, {NAN, 1.0, 0}, {0.0, INFINITY, 0}, {-1e308, 1e308, 0},
    };
    for (const Case& c : cases) {
        XAxis axis;
        axis.scale = 0.75;
        axis.start = c.start;
        axis.end = c.end;
        axis.logScale = c.logScale;
        axis.ComputeScale();
        EXPECT_EQ(axis.scale, 0.75) << c.start << " .. " << c.end;
    }
}

TEST_F(AxesTest, AutoLimitsFollowTheData)
{
    struct Case {
        std::optional<std::pair<double, double>> data;
        double start, end;
    };
    // A single data value is widened by a thousandth of itself on both sides: 5 becomes 4.995 to
    // 5.005. For 0 that widening is 0 too, so the limits stay equal.
    const Case cases[] = {
        {std::pair{5.0, 5.0}, 4.995, 5.005},
        {std::pair{0.0, 0.0}, 0.0, 0.0},
        {std::pair{0.37, 9.2}, 0.0, 9.2},
        {std::nullopt, 2.0, 7.0},  // no data: limits kept, ticks laid out again
    };
    for (const Case& c : cases) {
        document.range = c.data;
        XAxis axis;
        axis.owner = &view;
        axis.length = 6.0f;
        axis.start = 2.0;
        axis.end = 7.0;
        axis.scale = 0.75;
        // The scale 0.75 and spacing 3 are markers that a layout would not produce here; seeing
        // them afterwards means the value was left alone.
        axis.ticks.spacing = 3.0;
        axis.AutoLimits();
        EXPECT_NEAR(axis.start, c.start, 1e-6);
        EXPECT_NEAR(axis.end, c.end, 1e-12);
        EXPECT_NE(axis.ticks.spacing, 3.0);
        // Equal limits have no span, so the marker scale must remain.
        if (axis.start == axis.end)
            EXPECT_EQ(axis.scale, 0.75);
        else
            EXPECT_DOUBLE_EQ(axis.scale, 6.0 / (axis.end - axis.start));
    }

    // With fixed limits neither the data range 1 to 2 nor a new tick layout may touch the axis.
    document.range = std::pair{1.0, 2.0};
    XAxis fixed;
    fixed.owner = &view;
    fixed.autoLimits = 0;
    fixed.ticks.spacing = 3.0;
    fixed.AutoLimits();
    EXPECT_EQ(fixed.start, 0.0);
    EXPECT_EQ(fixed.ticks.spacing, 3.0);
}

TEST_F(AxesTest, SetLogScaleRelaysTheTicks)
{
    XAxis axis;
    axis.owner = &view;  // the tick layout takes the settings of the view's program
    axis.start = 3.0;
    axis.end = 2000.0;
    axis.length = 6.0f;
    // Manual ticks describe steps in data units and would be meaningless on a decade scale, so the
    // switch turns automatic ticks back on.
    axis.ticks.autoTicks = 0;
    axis.SetLogScale(1);
    EXPECT_EQ(axis.logScale, 1);
    EXPECT_EQ(axis.ticks.autoTicks, 1);
    // On a logarithmic axis ticks count in exponents: the first label 0 stands for 10^0 = 1, and
    // 10 steps of 0.1 make one decade between labels.
    EXPECT_EQ(axis.ticks.firstLabel, 0.0);
    EXPECT_EQ(axis.ticks.spacing, 0.1);
    EXPECT_EQ(axis.ticks.labelInterval, 10);
    EXPECT_EQ(axis.start, 1.0);
    EXPECT_DOUBLE_EQ(axis.scale, 6.0 / std::log10(2000.0));

    axis.ticks.spacing = 0.5;
    // Any non-zero value means logarithmic. As nothing changes, the ticks are not laid out again
    // and the spacing of 0.5 survives; switching back to linear does lay them out.
    axis.SetLogScale(7);  // already logarithmic
    EXPECT_EQ(axis.ticks.spacing, 0.5);
    axis.SetLogScale(0);
    EXPECT_EQ(axis.logScale, 0);
    EXPECT_EQ(axis.ticks.labelInterval, 2);
}

TEST_F(AxesTest, LogAutoTicksRepairsTheStart)
{
    struct Case {
        double start, end;
        int16_t autoTicks;
        double newStart;
        double first;
    };
    // A start at or below zero is replaced by end / 1000 and rounded down to a decade: 50 / 1000 =
    // 0.05 becomes 0.01, whose exponent -2 is the new first label. With end -5 the result is still
    // negative, so the first label keeps its 7. Manual ticks work the other way round: first label
    // 7 sets the start to 10^7, even though that lies beyond the end.
    const Case cases[] = {
        {0.0, 5000.0, 1, 1.0, 0.0},       // start = end / 1000 = 5, rounded down to a decade
        {-2.0, 50.0, 1, 0.01, -2.0},
        {0.0, -5.0, 1, -0.005, 7.0},      // no decade: the layout is kept
        {20.0, 900.0, 0, 1e7, 7.0},       // manual ticks: the axis begins at the first label
    };
    for (const Case& c : cases) {
        YAxis axis;
        axis.owner = &view;
        axis.logScale = 1;
        axis.start = c.start;
        axis.end = c.end;
        axis.ticks.autoTicks = c.autoTicks;
        axis.ticks.firstLabel = 7.0;
        axis.AutoTicks();
        EXPECT_DOUBLE_EQ(axis.start, c.newStart) << c.start;
        EXPECT_EQ(axis.ticks.firstLabel, c.first) << c.start;
    }
}

TEST_F(AxesTest, SameMappingComparesTheMap)
{
    XAxis axis;
    axis.x = 1.0f;
    axis.start = 2.0;
    const Axis cached(axis);
    EXPECT_TRUE(axis.SameMapping(cached));
    // Each change alters a single field that decides where a value lands on the page, and each
    // must be noticed by itself.
    const std::function<void(Axis&)> changes[] = {
        [](Axis& a) { a.length = 2.0f; }, [](Axis& a) { a.angle = 90; }, [](Axis& a) { a.x = 3.0f; },
        [](Axis& a) { a.y = 3.0f; },      [](Axis& a) { a.start = 1.0; }, [](Axis& a) { a.end = 9.0; },
        [](Axis& a) { a.logScale = 1; },
    };
    for (const auto& change : changes) {
        Axis changed(axis);
        change(changed);
        EXPECT_FALSE(changed.SameMapping(cached));
    }
    Axis rescaled(axis);
    // The scale follows from fields that are already compared, and ticks do not move data points,
    // so differences in them leave the mapping the same.
    rescaled.scale = 9.0;
    rescaled.ticks.spacing = 9.0;
    EXPECT_TRUE(rescaled.SameMapping(cached));
}

TEST_F(AxesTest, CopyAndAssignLeaveTitlesAlone)
{
    auto owned = std::make_unique<XAxis>(&view, 0.0, 10.0, 6.0f, 1.0f, 1.0f);
    XAxis& source = *owned;
    source.name = "X-Axis 9";
    source.logScale = 1;
    source.ticks.autoTicks = 0;
    source.ticks.digits = 4;
    // The document takes the axis before the title is made, and the reference stays usable because
    // the object itself does not move.
    document.objects.AddIfAbsent(std::move(owned));
    ASSERT_TRUE(source.EditTitle(ui) == false);  // the scripted host cancels the title dialog
    ASSERT_NE(source.title, nullptr);

    // A title points back to one axis, so a copy sharing it would break that pairing. The copy is
    // a plain Axis even when its source is an X axis.
    const Axis copy(source);
    EXPECT_EQ(&copy.GetRuntimeClass(), &Axis::Class());
    EXPECT_EQ(copy.title, nullptr);
    EXPECT_EQ(copy.name, "X-Axis 9");
    EXPECT_EQ(copy.owner, &view);
    EXPECT_EQ(copy.logScale, 1);
    EXPECT_EQ(copy.ticks.digits, 4);
    EXPECT_TRUE(copy.SameMapping(source));

    AxisTitle* title = source.title;
    Axis backup(source);
    source.start = 4.0;
    // Assigning brings the backup's values back but leaves the target's own title and its back
    // link in place; the backup has no title to give.
    source.AssignAxis(backup);
    EXPECT_EQ(source.start, backup.start);
    EXPECT_EQ(source.title, title);
    EXPECT_EQ(title->axis, &source);
}

TEST_F(AxesTest, MirrorCopyLiesOnTheOppositeSide)
{
    const XAxis xAxis(&view, 0.0, 10.0, 6.0f, 1.0f, 1.0f);
    const YAxis yAxis(&view, 0.0, 4.0, 4.0f, 1.0f, 1.0f);
    struct Case {
        const Axis& mirrored;
        const Axis& other;
        float x, y;
        int16_t tickAngle;
    };
    // The copy is moved by the other axis's length: the X axis goes from y 1 to 1 + 4 = 5 and the
    // Y axis from x 1 to 1 + 6 = 7. Tick angles turn by 180 degrees, 90 to 270 and 0 to 180, so
    // the marks still point into the plot.
    for (const Case& c : {Case{xAxis, yAxis, 1.0f, 5.0f, 270}, Case{yAxis, xAxis, 7.0f, 1.0f, 180}}) {
        const std::unique_ptr<Axis> copy = c.mirrored.MirrorCopy(c.other);
        EXPECT_EQ(&copy->GetRuntimeClass(), &Axis::Class());
        EXPECT_EQ(copy->x, c.x);
        EXPECT_EQ(copy->y, c.y);
        EXPECT_EQ(copy->ticks.tickAngle, c.tickAngle);
        EXPECT_EQ(copy->ticks.showLabels, 0);
        EXPECT_EQ(copy->name, c.mirrored.name);
        EXPECT_EQ(copy->start, c.mirrored.start);
        EXPECT_NE(copy->bounds, c.mirrored.bounds);
    }
}

TEST_F(AxesTest, DefaultNamesCountPerClassAndSkipUsedNames)
{
    auto numberOf = [](const std::string& name, const std::string& prefix) {
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        return std::stoi(name.substr(prefix.size()));
    };
    XAxis first(&view);
    first.MakeDefaultName();
    // The counter is kept per class and may have been advanced by other axes, so the test measures
    // from the first number it gets instead of assuming 1.
    const int n = numberOf(first.name, "X-Axis ");

    auto other = std::make_unique<visibleobject>();
    // The next number is taken by an object that is not even an axis; names are unique across the
    // document. The second axis therefore gets n + 2. It is not added to the document, so the
    // third reaches n + 3 through the counter alone.
    other->name = "X-Axis " + std::to_string(n + 1);
    document.objects.AddIfAbsent(std::move(other));
    XAxis second(&view);
    second.MakeDefaultName();
    XAxis third(&view);
    third.MakeDefaultName();
    EXPECT_EQ(second.name, "X-Axis " + std::to_string(n + 2));
    EXPECT_EQ(third.name, "X-Axis " + std::to_string(n + 3));

    YAxis y(&view);
    y.MakeDefaultName();
    numberOf(y.name, "Y-Axis ");
    // A plain Axis has no numbered prefix of its own, and it has no view whose document could be
    // searched.
    Axis plain;
    plain.MakeDefaultName();
    EXPECT_EQ(plain.name, "Untitled");
}

TEST_F(AxesTest, ContextCommands)
{
    XAxis axis(&view, 0.0, 1.0, 6.0f, 1.0f, 1.0f);
    EXPECT_EQ(axis.ContextMenuId(), 103);
    dialogs.formatAxes = [](const FormatAxesInitial& initial, const FormatAxesActions&) {
        return std::optional(initial.values);
    };
    // The empty choice makes the font chooser report Cancel. The return value of a command tells
    // whether something was changed, so just the accepted axis dialog yields true.
    host.fonts.push_back(std::nullopt);
    EXPECT_TRUE(axis.OnContextCommand(32774, ui));
    EXPECT_FALSE(axis.OnContextCommand(32775, ui));
    EXPECT_FALSE(axis.OnContextCommand(32776, ui));
    EXPECT_FALSE(axis.OnContextCommand(32777, ui));
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"FormatAxes", "FormatTicks"}));
    EXPECT_EQ(host.fontRequests.size(), 1u);
}

TEST_F(AxesTest, LabelFontChooserWorksInScreenPixels)
{
    XAxis axis(&view);  // 12 pt: -166 thousandths of an inch
    axis.ticks.labelColor = MakeColor(1, 2, 3);
    FontChoice chosen{FontDescription::Make(-20, "Liberation Serif"), 150, MakeColor(200, 0, 0)};
    host.fonts.push_back(chosen);
    ASSERT_TRUE(axis.EditLabelFont(ui));
    ASSERT_EQ(host.fontRequests.size(), 1u);
    // The chooser works in pixels while the axis keeps thousandths of an inch: 166 * 96 / 1000 =
    // 15.9 becomes 16 on the way in, and 20 * 1000 / 96 = 208.3 becomes 208 on the way back. The
    // point size is taken from the choice as it stands, not derived from the rounded height.
    EXPECT_EQ(host.fontRequests[0].font.Height(), -16);  // -166 * 96 / 1000, rounded
    EXPECT_EQ(host.fontRequests[0].pointSizeTenths, 120);
    EXPECT_EQ(host.fontRequests[0].color, MakeColor(1, 2, 3));
    EXPECT_EQ(axis.ticks.labelFont, FontDescription::Make(-208, "Liberation Serif"));  // -20 * 1000 / 96
    EXPECT_EQ(axis.ticks.labelPointSize, 150);
    EXPECT_EQ(axis.ticks.labelColor, MakeColor(200, 0, 0));

    host.fonts.push_back(std::nullopt);
    EXPECT_FALSE(axis.EditLabelFont(ui));
    EXPECT_EQ(axis.ticks.labelPointSize, 150);
}

TEST_F(AxesTest, ResizeChangesOnlyTheLength)
{
    struct Case {
        bool vertical;
        int handle;                      // index into Handles(): top, bottom, left, right
        std::vector<Point> moves;        // client pixels
        float length;
    };
    // At 96 pixels per inch each effective drag adds one inch. Moves are offsets from the grab
    // point, not from the previous move, so -48 followed by -96 adds 1 inch and not 1.5. The left
    // and bottom handles lengthen the axis as well, although its origin stays where it is.
    const Case cases[] = {
        {false, 3, {{96, 0}}, 7.0f},              // right handle 96 px right
        {false, 2, {{-48, 0}, {-96, 0}}, 7.0f},   // left handle, in two steps
        {false, 0, {{0, -96}}, 6.0f},             // across an X axis: nothing
        {true, 0, {{0, -96}}, 5.0f},              // top handle 96 px up
        {true, 1, {{0, 48}, {0, 96}}, 5.0f},      // bottom handle, in two steps
    };
    for (const Case& c : cases) {
        std::unique_ptr<Axis> axis;
        if (c.vertical)
            axis = std::make_unique<YAxis>(&view, 0.0, 4.0, 4.0f, 1.0f, 1.0f);
        else
            axis = std::make_unique<XAxis>(&view, 0.0, 6.0, 6.0f, 1.0f, 1.0f);
        const scaleableobject::Handle handle = axis->Handles()[size_t(c.handle)];
        // ResizeTo is not told which handle is dragged, so the hit test has to come first and pick
        // it.
        ASSERT_TRUE(axis->HitHandle({handle.square.left, handle.square.top}));
        // The grab point is kept from before the drag, because the handles move along as the axis
        // grows.
        const Point grab = handle.grab;
        Rect outline;
        // ResizeTo takes the vertical coordinate first. The outline it returns must match the
        // bounds of the axis after the last move.
        for (const Point move : c.moves)
            outline = axis->ResizeTo(grab.y + move.y, grab.x + move.x);
        EXPECT_NEAR(axis->length, c.length, 1e-5);
        EXPECT_EQ(outline, axis->bounds);
        EXPECT_EQ(axis->x, 1.0f);
        EXPECT_EQ(axis->y, 1.0f);
    }
}

}  // namespace
