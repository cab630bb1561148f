/*
 * Draws X and Y axes into a recording device and compares the recorded calls with positions worked
 * out by hand in units of 1/1000 inch, y growing upwards. The usual path is to construct an axis
 * over the fixture's view, change its public fields, call dc.Clear() so that earlier calls do not
 * count, draw, and read the result back through Segments() and Labels(). The axis line is expected
 * as the first segment with the tick marks after it, so segment counts are written as 1 plus the
 * marks. Values that cannot be laid out must still leave the line.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "AxesTestSupport.h"
#include "axes/TickLayout.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"

namespace {

// A tick mark as drawn: from a point, to a point (logical units).
struct Segment {
    Point from, to;
    bool operator==(const Segment&) const = default;
};

class AxisDrawingTest : public AxesTest {
protected:
    // The segments drawn: each MoveTo with the LineTo after it.
    std::vector<Segment> Segments() const
    {
        std::vector<Segment> segments;
        // Holds the last MoveTo and is not advanced by a LineTo, so each line must start with its
        // own MoveTo; two LineTo calls after one MoveTo would give two segments from the same
        // point.
        Point at;
        for (const RecordedCall& call : dc.Calls()) {
            if (call.kind == CallKind::MoveTo)
                at = call.logical[0];
            if (call.kind == CallKind::LineTo)
                segments.push_back({at, call.logical[0]});
        }
        return segments;
    }
    std::vector<RecordedCall> Labels() const { return dc.CallsOf(CallKind::DrawText); }
    Size Extent(const std::string& text, const FontDescription& font)
    {
        const int saved = dc.SaveDC();
        dc.SelectFont(font);
        const Size extent = dc.GetTextExtent(text);
        dc.RestoreDC(saved);
        return extent;
    }
};

TEST_F(AxisDrawingTest, XAxisLineBandTicksAndLabels)
{
    XAxis axis(&view, 0.0, 1.0, 6.0f, 1.0f, 1.0f);  // ticks every 0.125, labels every 0.25
    dc.Clear();
    axis.Draw(dc);
    EXPECT_EQ(axis.bounds, ToDevice({1000, 1200, 7000, 800}));

    std::vector<Segment> expected{{{1000, 1000}, {7000, 1000}}};
    // Eight steps of 0.125 over 6 inches put the marks 750 units apart. Even j carries a label and
    // gets the major length of 150; j = 3 is minor, at x 3250, and ends at y 1100.
    for (int j = 0; j <= 8; ++j)
        expected.push_back({{1000 + 750 * j, 1000}, {1000 + 750 * j, 1000 + (j % 2 ? 100 : 150)}});  // inward: up
    EXPECT_EQ(Segments(), expected);

    const char* texts[] = {"0", "0.25", "0.5", "0.75", "1"};
    const std::vector<RecordedCall> labels = Labels();
    ASSERT_EQ(labels.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        const Size e = Extent(texts[k], axis.ticks.labelFont);
        const int px = 1000 + 1500 * int(k);
        EXPECT_EQ(labels[k].text, texts[k]);
        // Centred, hanging from 0.1 inch below the tick point.
        EXPECT_EQ(labels[k].logical, (std::vector<Point>{{px - e.width / 2, 900}, {px + e.width / 2, 900 - e.height}}));
        EXPECT_EQ(labels[k].format, (DrawTextFormat{HAlign::Center, BoxVAlign::Top}));
        EXPECT_EQ(labels[k].font, Font(axis.ticks.labelFont));
    }
}

TEST_F(AxisDrawingTest, YAxisLabelsStandRightAlignedLeftOfTheLine)
{
    YAxis axis(&view, 0.0, 10.0, 4.0f, 1.0f, 1.0f);  // labels every 2.5 = 1 inch
    dc.Clear();
    axis.Draw(dc);
    const std::vector<Segment> segments = Segments();
    ASSERT_EQ(segments.size(), 10u);
    EXPECT_EQ(segments[0], (Segment{{1000, 1000}, {1000, 5000}}));
    EXPECT_EQ(segments[2], (Segment{{1000, 1500}, {1100, 1500}}));  // minor, inward: right
    const std::vector<RecordedCall> labels = Labels();
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[1].text, "2.5");
    const Size e = Extent("2.5", axis.ticks.labelFont);
    // The value 2.5 lies 1 inch up, at y 2000. The right edge of the box stays 0.1 inch left of
    // the line whatever the text's width, and the box is centred on the mark in y.
    EXPECT_EQ(labels[1].logical, (std::vector<Point>{{900 - e.width, 2000 + e.height / 2}, {900, 2000 - e.height / 2}}));
    EXPECT_EQ(labels[1].format, (DrawTextFormat{HAlign::Right, BoxVAlign::Center}));
}

TEST_F(AxisDrawingTest, OutwardTicksAndLabelsAbove)
{
    // Must be set before the axis is constructed: the tick angle and the side of the labels are
    // already expected to differ right after construction.
    programState.settings.tickDir = 1;
    XAxis axis(&view, 0.0, 1.0, 6.0f, 1.0f, 1.0f);
    EXPECT_EQ(axis.ticks.tickAngle, -90);
    EXPECT_FLOAT_EQ(axis.ticks.labelOffsetY, -0.1f);
    axis.ticks.labelOffsetY = 0.2f;
    axis.autoLimits = 0;
    dc.Clear();
    axis.Draw(dc);
    EXPECT_EQ(Segments()[1], (Segment{{1000, 1000}, {1000, 850}}));
    const RecordedCall label = Labels().at(0);
    const Size e = Extent("0", axis.ticks.labelFont);
    EXPECT_EQ(label.logical, (std::vector<Point>{{1000 - e.width / 2, 1200 + e.height}, {1000 + e.width / 2, 1200}}));
    EXPECT_EQ(label.format, (DrawTextFormat{HAlign::Center, BoxVAlign::Bottom}));
}

TEST_F(AxisDrawingTest, LogarithmicDecades)
{
    XAxis axis(&view, 3.0, 2000.0, 6.0f, 1.0f, 1.0f);
    axis.SetLogScale(1);
    EXPECT_EQ(axis.start, 1.0);
    dc.Clear();
    axis.Draw(dc);
    std::vector<std::string> texts;
    for (const RecordedCall& label : Labels())
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "10", "100", "1000"}));
    // Majors at each decade, minors at 2..9 of the first three and at 2000, within the span.
    const std::vector<Segment> segments = Segments();
    // The marks come in order of value, so segments[1] is 1, the next eight are 2 .. 9 and
    // segments[10] is the decade 10. With the line that makes 30.
    ASSERT_EQ(segments.size(), 1u + 4 + 3 * 8 + 1);
    EXPECT_EQ(segments[1].from, (Point{1000, 1000}));
    EXPECT_EQ(segments[1].to, (Point{1000, 1150}));
    EXPECT_EQ(segments[10].from.x, 2817);  // 10: 6 / log10 2000 inches per decade
    EXPECT_EQ(segments[10].to.y, 1150);
}

// A log axis whose range holds no labelled decade labels the minor marks it draws, at the marks
// and in its label format; one that shows a decade labels the decades only.
TEST_F(AxisDrawingTest, LogarithmicAxisWithoutDecadeLabelsItsMinorMarks)
{
    // Format 1 gives the short form and pays no heed to digits, as 0.5 with digits 0 shows; format
    // 2 gives that many decimals; format 3 an exponent of three figures. From 25 the first mark
    // inside is 30, since minors are the multiples 2 .. 9 of a decade.
    const struct {
        double start, end;
        int16_t labelFormat, digits;
        std::vector<std::string> texts;
    } cases[] = {
        {2.0, 8.0, 1, 0, {"2", "3", "4", "5", "6", "7", "8"}},
        {2.0, 8.0, 2, 1, {"2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0"}},
        {0.5, 0.9, 1, 0, {"0.5", "0.6", "0.7", "0.8", "0.9"}},
        {25.0, 95.0, 3, 1, {"3.0e+001", "4.0e+001", "5.0e+001", "6.0e+001", "7.0e+001", "8.0e+001", "9.0e+001"}},
        {2.3, 2.8, 1, 0, {}},  // no mark inside: nothing to label
        {3.0, 2000.0, 1, 0, {"10", "100", "1000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        XAxis axis(&view, c.start, c.end, 6.0f, 1.0f, 1.0f);
        axis.autoLimits = 0;
        axis.start = c.start;  // the linear layout of the constructor moved it to its first tick
        axis.SetLogScale(1);
        axis.ticks.labelFormat = c.labelFormat;
        axis.ticks.digits = c.digits;
        axis.ticks.autoDigits = 0;
        // The expected texts depend on the start staying where it was put: from 3 the first decade
        // is 10, while a start moved to 1, as in the test before, would also show the label 1.
        ASSERT_EQ(axis.start, c.start);
        dc.Clear();
        axis.Draw(dc);
        std::vector<std::string> texts;
        std::vector<int> centres;
        for (const RecordedCall& label : Labels()) {
            texts.push_back(label.text);
            centres.push_back((label.logical[0].x + label.logical[1].x) / 2);
        }
        EXPECT_EQ(texts, c.texts);
        // The axis line does not pass the height test below: inward marks end 100 or 150 units
        // above their start, while the line starts and ends at the same y.
        std::vector<int> marks;  // the x of the marks drawn at the labels' values
        for (const Segment& segment : Segments())
            if (segment.from.y == segment.to.y - 100 || segment.from.y == segment.to.y - 150)
                marks.push_back(segment.from.x);
        for (const int centre : centres)
            EXPECT_NE(std::find(marks.begin(), marks.end(), centre), marks.end()) << centre;
    }
}

TEST_F(AxisDrawingTest, ReversedAxisLabelsOnlyItsStart)
{
    XAxis axis(&view, 10.0, 0.0, 6.0f, 1.0f, 1.0f);
    EXPECT_EQ(axis.ticks.spacing, -1.25);
    dc.Clear();
    axis.Draw(dc);
    EXPECT_EQ(Segments().size(), 1u + 9);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "10");
}

TEST_F(AxisDrawingTest, HiddenLabelsKeepTheMarks)
{
    XAxis axis(&view, 0.0, 1.0, 6.0f, 1.0f, 1.0f);
    axis.ticks.showLabels = 0;
    dc.Clear();
    axis.Draw(dc);
    EXPECT_EQ(Segments().size(), 1u + 9);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(AxisDrawingTest, DrawingStateIsRestored)
{
    XAxis axis(&view, 0.0, 1.0, 6.0f, 1.0f, 1.0f);
    const PenDescription pen = PenDescription::Make(PenStyle::Dash, 20, MakeColor(9, 9, 9));
    dc.SelectPen(pen);
    const Font font = dc.GetFont();
    const Color color = dc.GetTextColor();
    dc.Clear();
    axis.Print(dc);
    // The first recorded call already has the black pen, so the dashed pen of the caller does not
    // leak into the drawing.
    EXPECT_EQ(dc.Calls().front().pen, Stock::BlackPen());
    EXPECT_EQ(dc.GetPen(), pen);
    EXPECT_EQ(dc.GetFont(), font);
    EXPECT_EQ(dc.GetTextColor(), color);
}

// Values a crafted or damaged file can hold: every drawing ends, draws the line, and draws at
// most MaxTicks marks and labels.
TEST_F(AxisDrawingTest, HostileValuesStayBounded)
{
    struct Case {
        const char* what;
        std::function<void(Axis&)> damage;
        size_t marks;   // expected marks, or SIZE_MAX for "any number up to the cap"
        size_t labels;
    };
    const Case cases[] = {
        {"spacing 0", [](Axis& a) { a.ticks.spacing = 0.0; }, 0, 0},
        {"spacing NaN", [](Axis& a) { a.ticks.spacing = NAN; }, 0, 0},
        {"interval 0", [](Axis& a) { a.ticks.labelInterval = 0; }, 0, 0},
        {"interval -3", [](Axis& a) { a.ticks.labelInterval = -3; }, 0, 0},
        {"first label NaN", [](Axis& a) { a.ticks.firstLabel = NAN; }, 0, 0},
        {"tiny step over a huge range",
         [](Axis& a) {
             // The range of 2e300 divided by 1e-300 overflows a double to infinity, so no tick
             // count can be computed from it.
             a.start = -1e300;
             a.end = 1e300;
             a.ticks.firstLabel = -1e300;
             a.ticks.spacing = 1e-300;
         },
         0, 0},
        {"too many ticks", [](Axis& a) { a.ticks.spacing = 1e-4; }, 0, 0},
        {"first label far before the start", [](Axis& a) { a.ticks.firstLabel = -1e9; }, 11, 6},
        {"beyond distinct indices",
         [](Axis& a) {
             // Near 1e18 neighbouring doubles are 128 apart, so stepping by 1 from there does not
             // change the value. From -1e9 in the case above each step is exact, and the usual 11
             // marks and 6 labels come out.
             a.ticks.firstLabel = -1e18;
             a.ticks.labelInterval = 32767;
         },
         0, 0},
        {"log axis ending below zero",
         [](Axis& a) {
             a.logScale = 1;
             a.start = 1.0;
             a.end = -5.0;
         },
         0, 0},
        {"log axis starting at zero",
         [](Axis& a) {
             a.logScale = 1;
             a.start = 0.0;
         },
         0, 0},
        {"NaN start", [](Axis& a) { a.start = NAN; }, 0, 0},
        {"infinite end", [](Axis& a) { a.end = INFINITY; }, 0, 0},
        {"NaN direction", [](Axis& a) { a.cosine = NAN; }, 0, 0},
        {"zero direction", [](Axis& a) { a.cosine = 0.0; }, SIZE_MAX, SIZE_MAX},
        {"huge lengths",
         [](Axis& a) {
             // Close to the largest float, about 3.4e38, so turning inches into units leaves the
             // range of a float and of an int.
             a.length = 3e38f;
             a.ticks.majorLength = -3e38f;
             a.ticks.labelOffsetX = 3e38f;
         },
         SIZE_MAX, SIZE_MAX},
        {"interval 32767, log", [](Axis& a) {
             a.logScale = 1;
             a.start = 1.0;
             a.ticks.firstLabel = 0.0;
             a.ticks.labelInterval = 32767;
         },
         0, SIZE_MAX},
    };
    for (const Case& c : cases) {
        XAxis axis(&view, 0.0, 10.0, 6.0f, 1.0f, 1.0f);  // spacing 1.25, interval 2
        // A step of 1 gives marks at 0, 1 .. 10 and a label at every second one: 11 and 6 when
        // undamaged. The automatic settings go off before the damage is done, so that layout does
        // not replace the damaged values.
        axis.ticks.spacing = 1.0;
        axis.autoLimits = 0;
        axis.ticks.autoTicks = 0;
        c.damage(axis);
        dc.Clear();
        axis.Draw(dc);
        // Stops here when nothing was drawn, since size() - 1 below would wrap to the largest
        // size_t.
        ASSERT_FALSE(Segments().empty()) << c.what;  // the line
        const size_t marks = Segments().size() - 1;
        const size_t labels = Labels().size();
        if (c.marks == SIZE_MAX)
            EXPECT_LE(marks, size_t(MaxTicks)) << c.what;
        else
            EXPECT_EQ(marks, c.marks) << c.what;
        if (c.labels == SIZE_MAX)
            EXPECT_LE(labels, size_t(MaxTicks)) << c.what;
        else
            EXPECT_EQ(labels, c.labels) << c.what;
    }
}

}  // namespace
