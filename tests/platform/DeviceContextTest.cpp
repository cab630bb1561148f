/*
 * Draws through a recording device context and checks what reaches the device: mapped coordinates,
 * merged lines, text positions, clipping and pixels. Lines are gathered into a pending run, which
 * shows up among the device polylines once Flush, a change of pen or raster operation, or another
 * kind of drawing closes it. The calls are recorded separately with their logical points, device
 * points and state, so a test can compare what was asked with what was drawn. Each test gets a
 * fresh context from the fixture, and several expectations rest on its initial state, such as text
 * mapping and a current position of (0, 0).
 */
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/CollapsedAtOnce.h"
#include "support/Points16.h"
#include "support/RecordingDC.h"

namespace {

class DeviceContextTest : public ::testing::Test {
protected:
    // 1000 logical units per inch at 96 pixels per inch, y up, origin at the bottom-left corner.
    void SetPageMapping()
    {
        // Both axes scale by 480 / 5000 = 0.096, and the negative window extent flips y. Logical
        // (1000, 1000) therefore lands on device (96, 700 - 96) = (96, 604). The expected numbers
        // in the tests that use this mapping come from this sum.
        dc.SetMapMode(MapMode::Anisotropic);
        dc.SetWindowExt(5000, -5000);
        dc.SetViewportExt(480, 480);
        dc.SetViewportOrg(0, 700);
    }

    // The surface is 864 x 720 pixels, which is 9.0 x 7.5 at 96 pixels to the unit, the density
    // SetPageMapping counts on. Until a test sets a mapping, logical and device coordinates are
    // the same.
    RecordingDC dc{RecordingDC::ScreenCaps(9.0, 7.5), {864, 720}};
};

TEST_F(DeviceContextTest, LineToRunsBecomeOneDevicePolyline)
{
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    dc.LineTo(10, 10);
    dc.LineTo(10, 10);  // repeated point: dropped
    dc.LineTo(0, 10);
    // The run is still open here, because the next call might extend it. Without the Flush below,
    // the polylines would stay empty.
    EXPECT_TRUE(dc.DevicePolylines().empty());
    dc.Flush();
    ASSERT_EQ(dc.DevicePolylines().size(), 1u);
    EXPECT_EQ(dc.DevicePolylines()[0], (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // Dropping the repeated point concerns just the device polyline: all four calls are still
    // recorded, and the current position follows them.
    EXPECT_EQ(dc.CallsOf(CallKind::LineTo).size(), 4u);
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 10}));
}

TEST_F(DeviceContextTest, RunsBreakWhereTheyDoNotContinueOrTheLineStateChanges)
{
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    dc.MoveTo(5, 0);  // same point: the run goes on
    dc.LineTo(5, 5);
    // The run ended at (5, 5), so moving to (9, 9) closes it and begins another.
    dc.MoveTo(9, 9);
    dc.LineTo(9, 20);
    // A new pen closes the run, since one polyline is drawn with one line state. The next run
    // starts at the current position, so (9, 20) is both the end of one polyline and the start of
    // the next; (20, 20) is shared in the same way at the change of raster operation.
    dc.SelectPen(PenDescription::Make(PenStyle::Dot, 0, MakeColor(1, 2, 3)));
    dc.LineTo(20, 20);
    dc.SetROP2(RasterOp::XorPen);
    dc.LineTo(30, 20);
    dc.SetTextColor(MakeColor(9, 9, 9));  // does not concern lines
    dc.LineTo(40, 20);
    // Drawing a shape closes the pending run, which keeps the lines ahead of the rectangle. That
    // is why the check below needs no Flush.
    dc.Rectangle(0, 0, 4, 4);
    const std::vector<std::vector<Point>> expected{
        {{0, 0}, {5, 0}, {5, 5}}, {{9, 9}, {9, 20}}, {{9, 20}, {20, 20}}, {{20, 20}, {30, 20}, {40, 20}}};
    EXPECT_EQ(dc.DevicePolylines(), expected);
}

TEST_F(DeviceContextTest, PolylinesSharingEndPointsContinueTheRun)
{
    const std::vector<Point> first{{0, 0}, {1, 1}, {2, 0}};
    const std::vector<Point> second{{2, 0}, {3, 1}};
    const std::vector<Point> apart{{7, 7}, {8, 8}};
    dc.Polyline(first);
    // This begins at (2, 0), where the first polyline ended, so the two join and the shared point
    // is kept once. The third starts elsewhere and becomes a polyline of its own.
    dc.Polyline(second);
    dc.Polyline(apart);
    dc.Polyline(std::span<const Point>(apart.data(), 1));  // one point draws nothing
    dc.Flush();
    const std::vector<std::vector<Point>> expected{{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {{7, 7}, {8, 8}}};
    EXPECT_EQ(dc.DevicePolylines(), expected);
    // The one-point call is recorded too, though it adds no line. Polyline, unlike LineTo, leaves
    // the current position where it was.
    EXPECT_EQ(dc.CallsOf(CallKind::Polyline).size(), 4u);
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 0}));
}

// Many points in one column or row reach the pixels of one span; only solid copying pens may
// draw them as that span (patterns would move, XOR would differ where steps overlap).
TEST_F(DeviceContextTest, DenseColumnsOfSolidCopiedLinesCollapse)
{
    const std::vector<Point> dense{{0, 5}, {5, 5}, {5, 10}, {5, 2}, {5, 8}, {5, 1}, {5, 6}, {9, 6},
                                   {12, 6}, {7, 6}, {15, 6}, {10, 6}, {10, 0}};
    // In column 5 the walk enters at y 5, reaches from 1 to 10 and leaves at 6, so entry, lowest,
    // highest and exit remain: 5, 1, 10, 6. The lowest comes first although the walk reached 10
    // before 1. In row 6 it enters at x 5, which is already the lowest, so just the highest, 15,
    // and the exit, 10, follow.
    const std::vector<Point> collapsed{{0, 5}, {5, 5}, {5, 1}, {5, 10}, {5, 6}, {15, 6}, {10, 6}, {10, 0}};
    struct Case {
        PenStyle style;
        RasterOp rop;
        bool collapses;
    };
    const Case cases[] = {{PenStyle::Solid, RasterOp::CopyPen, true},
                          {PenStyle::Solid, RasterOp::NotCopyPen, true},
                          {PenStyle::Dash, RasterOp::CopyPen, false},
                          {PenStyle::Solid, RasterOp::XorPen, false}};
    for (const Case& c : cases) {
        // Dropping the earlier recording lets every case expect exactly one polyline.
        dc.Clear();
        dc.SelectPen(PenDescription::Make(c.style, 0, 0));
        dc.SetROP2(c.rop);
        dc.Polyline(dense);
        dc.Flush();
        ASSERT_EQ(dc.DevicePolylines().size(), 1u);
        EXPECT_EQ(dc.DevicePolylines()[0], c.collapses ? collapsed : dense) << int(c.style) << int(c.rop);
    }
}

TEST_F(DeviceContextTest, ColumnsCollapsedWhileDrawnEqualTheWholeRunCollapsed)
{
    // The fixed seed repeats the same walks from run to run, so a failure can be reproduced.
    std::mt19937 random(11);
    struct Case {
        int points, width, height;  // a random walk within width x height device pixels
    };
    // Narrow areas keep the walk in few columns and flat ones in few rows, so both kinds of span
    // get long. The last case has a width of 1, which makes the whole line a single column.
    const Case cases[] = {{50, 3, 40}, {2000, 8, 8}, {5000, 40, 3}, {20000, 100, 200}, {300, 1, 50}};
    for (const Case& c : cases) {
        std::uniform_int_distribution<int> stepX(-1, 1), stepY(-3, 3);
        std::vector<Point> points{{0, 0}};
        for (int i = 1; i < c.points; ++i) {
            const Point last = points.back();
            // x is offered a step about one time in five, and that step is 0 one time in three, so
            // many points pile up in a column before the walk leaves it. Clamping and zero steps
            // also produce repeated points.
            points.push_back({std::clamp(last.x + (random() % 5 == 0 ? stepX(random) : 0), 0, c.width - 1),
                              std::clamp(last.y + stepY(random), 0, c.height - 1)});
        }
        // The context drops repeated points as they arrive, so the reference must lose them as
        // well before it is collapsed in one go.
        const std::vector<Point> deduplicated = Deduplicated(points);
        dc.Clear();
        dc.MoveTo(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            dc.LineTo(points[i].x, points[i].y);
        dc.Flush();
        ASSERT_EQ(dc.DevicePolylines().size(), 1u) << c.points;
        // Collapsing during drawing sees one point at a time, while the reference sees the whole
        // run. Equal results show that no span is cut short or closed too early on the way.
        EXPECT_EQ(dc.DevicePolylines()[0], CollapsedAtOnce(deduplicated)) << c.points;
    }
}

// PolylineTo is a run of LineTo calls: the same polylines, calls and current position, whether the
// pen's runs are collapsed or not, and continuing the run before it.
TEST_F(DeviceContextTest, PolylineToDrawsAsItsLineTos)
{
    std::vector<Point> points;
    // Four points share each logical x, and the mapping puts about 42 of them into one device
    // column (4 / 0.096). Runs of a solid copying pen therefore have plenty to collapse.
    for (int i = 0; i < 3000; ++i)
        points.push_back({i / 4, int(std::lround(800 * std::sin(i * 0.02)))});
    struct Case {
        PenStyle style;
        RasterOp rop;
    };
    const Case cases[] = {{PenStyle::Solid, RasterOp::CopyPen}, {PenStyle::Solid, RasterOp::NotCopyPen},
                          {PenStyle::Dash, RasterOp::CopyPen}, {PenStyle::Solid, RasterOp::XorPen}};
    for (const Case& c : cases) {
        RecordingDC pointByPoint(RecordingDC::ScreenCaps(9.0, 7.5), {864, 720});
        // Both contexts get the same mapping, pen and starting line, so a difference can come just
        // from how the points are passed afterwards.
        for (RecordingDC* target : {&dc, &pointByPoint}) {
            target->Clear();
            target->SetMapMode(MapMode::Anisotropic);
            target->SetWindowExt(5000, -5000);
            target->SetViewportExt(480, 480);
            target->SetViewportOrg(0, 700);
            target->SelectPen(PenDescription::Make(c.style, 0, 0));
            target->SetROP2(c.rop);
            target->MoveTo(0, 0);
            // This leaves a run open, so PolylineTo has to carry it on instead of starting a new
            // one.
            target->LineTo(0, 300);
        }
        dc.PolylineTo(Points16(points));
        for (const Point p : points)
            pointByPoint.LineTo(p.x, p.y);
        for (RecordingDC* target : {&dc, &pointByPoint}) {
            // One more line after the points shows that the run is still open and that the current
            // position is the last point drawn.
            target->LineTo(900, 0);
            target->Flush();
        }
        EXPECT_EQ(dc.DevicePolylines(), pointByPoint.DevicePolylines()) << int(c.style) << int(c.rop);
        // PolylineTo is recorded as one LineTo per point; the two extra calls are the lines before
        // and after it.
        EXPECT_EQ(dc.CallsOf(CallKind::LineTo).size(), points.size() + 2);
        EXPECT_EQ(dc.GetCurrentPosition(), (Point{900, 0}));
    }
}

TEST_F(DeviceContextTest, NullPenAndNopDrawNoLines)
{
    dc.SelectPen(Stock::NullPen());
    dc.LineTo(10, 10);
    dc.SelectPen(Stock::BlackPen());
    // The visible pen is selected first, so that here the raster operation alone suppresses the
    // line, as the null pen alone did above.
    dc.SetROP2(RasterOp::Nop);
    dc.LineTo(20, 20);
    dc.Flush();
    EXPECT_TRUE(dc.DevicePolylines().empty());
}

TEST_F(DeviceContextTest, CallsKeepLogicalAndDevicePointsAndTheState)
{
    SetPageMapping();
    const PenDescription pen = PenDescription::Make(PenStyle::DashDot, 0, MakeColor(0, 0, 0));
    dc.SelectPen(pen);
    dc.SetROP2(RasterOp::XorPen);
    // With y up, the top edge is the larger number: 1000 maps to 700 - 96 = 604 and 0 maps to 700,
    // which gives an upright device rectangle.
    dc.Rectangle(0, 1000, 1000, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const RecordedCall& call = dc.Calls()[0];
    EXPECT_EQ(call.logical, (std::vector<Point>{{0, 1000}, {1000, 0}}));
    EXPECT_EQ(call.device, (std::vector<Point>{{0, 604}, {96, 700}}));
    EXPECT_EQ(call.pen, pen);
    EXPECT_EQ(call.rop, RasterOp::XorPen);
    EXPECT_EQ(dc.DeviceRectangles(), (std::vector<Rect>{{0, 604, 96, 700}}));
}

TEST_F(DeviceContextTest, SaveAndRestoreBringBackTheWholeState)
{
    SetPageMapping();
    // SaveDC returns the depth of the stack after saving, 1 and then 2, and that number can later
    // be handed to RestoreDC.
    const int first = dc.SaveDC();
    dc.SetViewportOrg(50, 50);
    dc.SelectPen(Stock::NullPen());
    dc.SelectBrush(Stock::NullBrush());
    dc.SelectFont(FontDescription::Make(-138, "Arial"));
    dc.SetTextColor(MakeColor(255, 0, 0));
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextAlign({HAlign::Right, VAlign::Baseline});
    dc.SetROP2(RasterOp::NotXorPen);
    dc.IntersectClipRect(0, 100, 100, 0);
    dc.MoveTo(3, 4);
    const int second = dc.SaveDC();
    // This change comes after the second save, so restoring that level must undo it and still keep
    // the viewport origin of (50, 50).
    dc.SetMapMode(MapMode::Text);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // A negative level counts back from the latest save, so -1 brings back the second one. A
    // positive level, as below, names the save by its number.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetMapMode(), MapMode::Anisotropic);
    EXPECT_EQ(dc.GetViewportOrg(), (Point{50, 50}));

    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetViewportOrg(), (Point{0, 700}));
    EXPECT_EQ(dc.GetWindowExt(), (Size{5000, -5000}));
    EXPECT_EQ(dc.GetPen(), Stock::BlackPen());
    EXPECT_EQ(dc.GetBrush(), Stock::WhiteBrush());
    EXPECT_EQ(dc.GetFont(), Stock::SystemFont());
    EXPECT_EQ(dc.GetTextColor(), MakeColor(0, 0, 0));
    EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
    EXPECT_EQ(dc.GetTextAlign(), TextAlign{});
    EXPECT_EQ(dc.GetROP2(), RasterOp::CopyPen);
    // The clip box is reported in logical units, so the full surface is converted through the
    // mapping that has just been restored.
    EXPECT_EQ(dc.GetClipBox(), dc.DPtoLP(Rect{0, 0, 864, 720}));
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{0, 0}));

    // Restoring level 1 emptied the stack, so neither the relative -1 nor the number 1 finds a
    // save any more. 0 is no level, and 3 was not reached.
    for (int level : {-1, 1, 0, 3})
        EXPECT_FALSE(dc.RestoreDC(level)) << level;
}

TEST_F(DeviceContextTest, SelectionReturnsThePreviousValue)
{
    const FontDescription arial = FontDescription::Make(-138, "Arial");
    // The first call on each kind of state returns the initial value, so this test also pins the
    // defaults of a new context.
    EXPECT_EQ(dc.SelectFont(arial), Stock::SystemFont());
    EXPECT_EQ(dc.SelectFont(Stock::SystemFixedFont()), Font(arial));
    EXPECT_EQ(dc.SelectPen(Stock::NullPen()), Stock::BlackPen());
    EXPECT_EQ(dc.SelectBrush(Stock::BlackBrush()), Stock::WhiteBrush());
    EXPECT_EQ(dc.SetROP2(RasterOp::Not), RasterOp::CopyPen);
    EXPECT_EQ(dc.SetMapMode(MapMode::HiMetric), MapMode::Text);
}

// The recording metric: characters H / 2 wide, H high, ascent H - H / 5, H the device height.
TEST_F(DeviceContextTest, TextOutPlacesTheReferencePointByTheAlignment)
{
    dc.SelectFont(FontDescription::Make(-20, "Arial"));  // H = 20: "abcd" is 40 x 20, ascent 16
    struct Case {
        TextAlign align;
        Point offset;
    };
    // The offset leads from the reference point to the top left corner of the text: centring moves
    // it by 40 / 2 = 20, right alignment by the full 40, the baseline by the ascent of 16 and the
    // bottom by the height of 20.
    const Case cases[] = {
        {{HAlign::Left, VAlign::Top}, {0, 0}},          {{HAlign::Center, VAlign::Top}, {-20, 0}},
        {{HAlign::Right, VAlign::Top}, {-40, 0}},       {{HAlign::Left, VAlign::Baseline}, {0, -16}},
        {{HAlign::Center, VAlign::Bottom}, {-20, -20}},
    };
    for (const Case& c : cases) {
        dc.Clear();
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 50, "abcd");
        ASSERT_EQ(dc.DeviceTexts().size(), 1u);
        // The reference point stays as passed; the alignment shows in the offset alone.
        EXPECT_EQ(dc.DeviceTexts()[0].reference, (Point{100, 50}));
        EXPECT_EQ(dc.DeviceTexts()[0].offset, c.offset);
        EXPECT_EQ(dc.CallsOf(CallKind::TextOut)[0].textAlign, c.align);
    }
}

TEST_F(DeviceContextTest, DrawTextAlignsInTheDeviceBox)
{
    SetPageMapping();
    dc.SelectFont(FontDescription::Make(-209, "Arial"));  // 20 device pixels
    // Logical box (0, 1000)-(1000, 500): device (0, 604)-(96, 652), y up turned to y down.
    struct Case {
        DrawTextFormat format;
        Point at;
    };
    // The text is 40 x 20 in a box of 96 x 48 pixels. Centred, it starts at (96 - 40) / 2 = 28 and
    // 604 + (48 - 20) / 2 = 618; at the bottom right it starts at 96 - 40 = 56 and 652 - 20 = 632.
    const Case cases[] = {
        {{HAlign::Left, BoxVAlign::Top}, {0, 604}},        {{HAlign::Center, BoxVAlign::Center}, {28, 618}},
        {{HAlign::Right, BoxVAlign::Bottom}, {56, 632}},
    };
    for (const Case& c : cases) {
        dc.Clear();
        dc.DrawText("abcd", Rect{0, 1000, 1000, 500}, c.format);
        ASSERT_EQ(dc.DeviceTexts().size(), 1u);
        EXPECT_EQ(dc.DeviceTexts()[0].reference, c.at);
        // Unlike TextOut, the alignment is already worked into the reference point, so no offset
        // is left.
        EXPECT_EQ(dc.DeviceTexts()[0].offset, (Point{0, 0}));
    }
}

TEST_F(DeviceContextTest, TextMeasuresConvertToLogicalUnits)
{
    SetPageMapping();
    dc.SelectFont(FontDescription::Make(-138, "Arial"));  // 13.2 -> 13 device pixels
    // A character is 13 / 2 = 6 pixels wide in whole numbers, so four take 24, and 24 / 0.096 =
    // 250. The height of 13 pixels gives 135.4, rounded to 135.
    EXPECT_EQ(dc.GetTextExtent("abcd"), (Size{250, 135}));  // 24 x 13 pixels
    const TextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(m.height, 135);
    // The ascent is 13 - 13 / 5 = 11 pixels. Each measure is rounded by itself, so ascent and
    // descent add up to 136 although the height is 135.
    EXPECT_EQ(m.ascent, 115);  // 11 pixels
    EXPECT_EQ(m.descent, 21);  // 2 pixels
    EXPECT_EQ(m.averageCharWidth, 63);
}

TEST_F(DeviceContextTest, PenWidthsAndFontHeightsGoThroughTheMapping)
{
    // The using-declarations make the two conversions callable from the test without drawing
    // anything.
    class Probe : public RecordingDC {
    public:
        using RecordingDC::RecordingDC;
        using DeviceContext::DeviceFontHeight;
        using DeviceContext::DevicePenWidth;
    };
    Probe probe(RecordingDC::ScreenCaps(9.0, 7.5), {864, 720});
    probe.SetMapMode(MapMode::Anisotropic);
    probe.SetWindowExt(5000, -5000);
    probe.SetViewportExt(480, 480);
    struct PenCase {
        int16_t width;
        int pixels;
    };
    // 100 units are 9.6 pixels and round to 10. Smaller widths would round to 0 or 1 and are held
    // at 1 at least, and a negative width does so too, so a pen does not vanish.
    for (const PenCase& c : {PenCase{0, 1}, PenCase{1, 1}, PenCase{10, 1}, PenCase{100, 10}, PenCase{-3, 1}}) {
        probe.SelectPen(PenDescription::Make(PenStyle::Solid, c.width, 0));
        EXPECT_EQ(probe.DevicePenWidth(), c.pixels) << c.width;
    }
    struct FontCase {
        int16_t height;
        int pixels;
    };
    // The sign survives the conversion: -138 gives -13.2 and so -13. A height of -1 would round to
    // 0 but is kept at -1, which keeps it apart from a height of 0.
    for (const FontCase& c : {FontCase{-138, -13}, FontCase{138, 13}, FontCase{0, 0}, FontCase{-1, -1}}) {
        probe.SelectFont(FontDescription::Make(c.height, "Arial"));
        EXPECT_EQ(probe.DeviceFontHeight(), c.pixels) << c.height;
    }
    probe.SelectFont(Stock::SystemFont());
    // The system font comes out at 16 device pixels under this mapping, where a logical height of
    // 16 would shrink to 2.
    EXPECT_EQ(probe.DeviceFontHeight(), 16);
}

TEST_F(DeviceContextTest, ClipRectanglesIntersectAndHidePixels)
{
    dc.IntersectClipRect(10, 10, 50, 50);
    dc.IntersectClipRect(30, 0, 80, 40);
    // The second rectangle narrows the first rather than replacing it: the larger left and top and
    // the smaller right and bottom remain.
    EXPECT_EQ(dc.GetClipBox(), (Rect{30, 10, 50, 40}));
    dc.SetPixel(30, 10, MakeColor(1, 2, 3));
    // The right edge is exclusive, so x 50 is already outside: nothing is set, and reading it
    // gives InvalidColor, as reading beyond the surface does.
    dc.SetPixel(50, 20, MakeColor(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(30, 10), MakeColor(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(50, 20), InvalidColor);
    EXPECT_EQ(dc.GetPixel(-1, 0), InvalidColor);
    dc.IntersectClipRect(0, 0, 5, 5);
    // The rectangles no longer meet. The empty result is reported as all zeros, not as a box whose
    // right edge lies left of its left edge.
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 0, 0}));
}

TEST_F(DeviceContextTest, CompatibleBitmapsStartWhiteAndCombine)
{
    std::unique_ptr<DeviceContext> memory = dc.CreateCompatibleDC(4, 2);
    EXPECT_EQ(memory->Caps(), dc.Caps());
    EXPECT_EQ(memory->GetPixel(3, 1), MakeColor(255, 255, 255));
    EXPECT_EQ(memory->GetPixel(4, 1), InvalidColor);
    memory->SetPixel(0, 0, MakeColor(0, 0, 255));
    memory->SetPixel(1, 0, MakeColor(0, 0, 0));
    // The target is made black and its first pixel inverted to white, so the AND below has one
    // pixel that lets the source through and others that stay black.
    dc.PatBlt(10, 10, 4, 2, PatternOp::Blackness);
    dc.PatBlt(10, 10, 1, 1, PatternOp::DstInvert);
    dc.BitBlt(10, 10, 4, 2, *memory, 0, 0, BlitOp::SrcAnd);
    EXPECT_EQ(dc.GetPixel(10, 10), MakeColor(0, 0, 255));  // white & blue
    EXPECT_EQ(dc.GetPixel(11, 10), MakeColor(0, 0, 0));
    dc.PatBlt(20, 20, 2, 1, PatternOp::Whiteness);
    dc.BitBlt(20, 20, 2, 1, *memory, 0, 0, BlitOp::SrcAnd);
    EXPECT_EQ(dc.GetPixel(20, 20), MakeColor(0, 0, 255));
    // Source column 2 was left untouched and is still white. Copying it replaces the blue, which
    // combining by AND would have kept.
    dc.BitBlt(20, 20, 2, 1, *memory, 2, 0, BlitOp::SrcCopy);
    EXPECT_EQ(dc.GetPixel(20, 20), MakeColor(255, 255, 255));
}

}
