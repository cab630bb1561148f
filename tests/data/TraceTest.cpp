/*
 * Checks a trace from its creation on a column file to its drawn output, its editing and its
 * stored record. Most tests write a small file, append a trace with new axes to the document, fix
 * the axis limits so that positions can be worked out by hand, and compare the calls a recording
 * device context received. The order matters: columns are bound before points are computed, and
 * the layout pass runs before drawing or zooming. Points are kept between drawings and remade when
 * the mapping changes, so several tests look at that cache directly. The record tests at the end
 * compare exact bytes and read them back.
 */
#include "data/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/ColumnFile.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "model/ProgramState.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "document/GraphFile.h"
#include "model/HeadlessPageView.h"
#include "model/Messages.h"
#include "support/RecordBytes.h"
#include "support/RecordingDC.h"
#include "support/GraphPageTest.h"
#include "support/ScriptedHost.h"
#include "support/EveryCut.h"

namespace {

// The fixture supplies the document, view, settings and scripted host. Its helpers keep the
// arithmetic simple: with 1000 logical units to the inch, each expected coordinate is a data value
// times 500 or 40.
class TraceTest : public GraphPageTest {
protected:
    // A trace on file with its own new axes at the origin setting (1, 1), appended to the document.
    Trace& AddTrace(ColumnFile& file) { return Append(Trace::MakeWithNewAxes(&view, file)); }

    // Fixed limits: X 0 .. 10 over 5 inches (500 logical units per unit), Y 0 .. 100 over 4 inches
    // (40 per unit).
    static void FixAxes(Trace& trace, bool yLog = false)
    {
        for (Axis* axis : {trace.xAxis, trace.yAxis}) {
            // Automatic limits must be off, or the recalculation in Drawn would fit the axes to
            // the data and the fixed scale would be lost.
            axis->autoLimits = 0;
            // A logarithmic axis cannot begin at zero, so it starts at 1 here, and 1 to 100 makes
            // two decades.
            axis->start = yLog && axis == trace.yAxis ? 1.0 : 0.0;
            axis->end = axis == trace.xAxis ? 10.0 : 100.0;
            axis->length = axis == trace.xAxis ? 5.0f : 4.0f;
            axis->logScale = yLog && axis == trace.yAxis;
            // The scale is derived from the limits, length and log flag, so it is computed after
            // all of them are set.
            axis->ComputeScale();
        }
    }

    // Runs the steps of one paint in their order: mapping, layout, drawing. The recording takes
    // the capabilities of the measuring context, so text extents measured there can be compared
    // with what is drawn.
    std::unique_ptr<RecordingDC> Drawn(Trace& trace)
    {
        auto dc = std::make_unique<RecordingDC>(measuring.Caps(), Size{960, 960});
        view.PrepareDC(*dc);
        trace.Recalculate();  // its part of the layout pass a view runs before it paints
        trace.Draw(*dc);
        dc->Flush();
        return dc;
    }

    // The points of a solid line: the MoveTo, then every LineTo.
    static std::vector<Point> LinePoints(const RecordingDC& dc)
    {
        std::vector<Point> points;
        for (const RecordedCall& call : dc.Calls())
            if (call.kind == CallKind::MoveTo || call.kind == CallKind::LineTo)
                points.push_back(call.logical.front());
        return points;
    }

};

TEST_F(TraceTest, NewTraceOnNewAxes)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    // Until they are appended to a document, the trace and both axes belong to the returned value,
    // so the reference below is good only while made lives.
    Trace::NewTrace made = Trace::MakeWithNewAxes(&view, file);
    const Trace& trace = *made.trace;
    EXPECT_EQ(trace.xAxis, made.xAxis.get());
    EXPECT_EQ(trace.yAxis, made.yAxis.get());
    EXPECT_EQ(trace.owner, &view);
    EXPECT_EQ(trace.file, &file);
    EXPECT_EQ(trace.xColumnNumber, 1);
    EXPECT_EQ(trace.yColumnNumber, 2);
    // Column numbers count from 1, with 0 left for the point number, while GetColumn counts from
    // 0. Column number 1 is therefore GetColumn(0).
    EXPECT_EQ(trace.xColumn, &file.GetColumn(0));
    EXPECT_EQ(trace.yColumn, &file.GetColumn(1));
    EXPECT_EQ(trace.GetPointCount(), 2);
    EXPECT_EQ(trace.pen, Stock::BlackPen());
    EXPECT_FALSE(trace.symbolFont);
    EXPECT_EQ(trace.symbolChar, programState.settings.symbolChar);
    for (const Axis* axis : {trace.xAxis, trace.yAxis}) {
        EXPECT_FLOAT_EQ(axis->x, programState.settings.originX);
        EXPECT_FLOAT_EQ(axis->y, programState.settings.originY);
        EXPECT_FALSE(axis->name.empty());
    }
    EXPECT_FLOAT_EQ(trace.x, programState.settings.originX);
    EXPECT_FLOAT_EQ(trace.y, programState.settings.originY);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TraceTest, FocusRectangleFramesTheNewAxes)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    // Client pixels of the page from (1, 1) to (6, 5) inches.
    Trace::NewTrace made = Trace::MakeInFocusRect(&view, file, {96, 480, 576, 864});
    // At 96 pixels per inch on a page 960 pixels high, left 96 is 1 inch and bottom 864 is (960 -
    // 864) / 96 = 1 inch up. The lengths are 480 / 96 = 5 and 384 / 96 = 4.
    EXPECT_FLOAT_EQ(made.xAxis->x, 1.0f);
    EXPECT_FLOAT_EQ(made.xAxis->y, 1.0f);
    EXPECT_FLOAT_EQ(made.yAxis->x, 1.0f);
    EXPECT_FLOAT_EQ(made.xAxis->length, 5.0f);
    EXPECT_FLOAT_EQ(made.yAxis->length, 4.0f);
    EXPECT_EQ(made.trace->bounds, (Rect{96, 480, 576, 864}));
}

TEST_F(TraceTest, OneColumnFileLowersTheYColumn)
{
    ColumnFile& file = AddFile("one.dat", "1\n2\n3\n");
    Trace& trace = AddTrace(file);
    // A new trace asks for columns 1 and 2. Since the file has no second column, Y falls back to
    // column 1 and the user is told once.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, FormatMessage(MessageId::ColumnDeleted, "2"));
    EXPECT_EQ(host.messages[0].caption, file.GetFileName().GetPathName());
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(trace.xColumnNumber, 1);
    EXPECT_EQ(trace.yColumnNumber, 1);
    // Binding again finds column numbers that now fit the file, so no second message may appear.
    trace.BindColumns();
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(TraceTest, PointsFollowColumnChoiceAndSorting)
{
    ColumnFile& file = AddFile("three.dat", "3 30\n1 10\n2 20\n");
    // The row "3 30" maps to 3 * 500 = 1500 and 30 * 40 = 1200. Sorting changes the order of the
    // points, not their places. With column 0 the same row gets X from its number, 1 * 500.
    struct Case {
        uint16_t xColumnNumber;
        int16_t sortOnX;
        std::vector<Point> points;
    } const cases[] = {
        {1, 0, {{1500, 1200}, {500, 400}, {1000, 800}}},
        {1, 1, {{500, 400}, {1000, 800}, {1500, 1200}}},
        {0, 0, {{500, 1200}, {1000, 400}, {1500, 800}}},  // point numbers 1, 2, 3
    };
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    for (const Case& c : cases) {
        trace.xColumnNumber = c.xColumnNumber;
        trace.sortOnX = c.sortOnX;
        // The fields above are written directly, so the points kept from the previous case are
        // dropped by hand before the redraw.
        trace.DropPoints();
        const auto dc = Drawn(trace);
        EXPECT_EQ(LinePoints(*dc), c.points) << "column " << c.xColumnNumber << " sort " << c.sortOnX;
        const std::vector<RecordedCall> clips = dc->CallsOf(CallKind::IntersectClipRect);
        ASSERT_EQ(clips.size(), 1u);
        // The clip is the frame of the axes, 5 by 4 inches. Y grows upwards, so its top left
        // corner is (0, 4000).
        EXPECT_EQ(clips[0].logical, (std::vector<Point>{{0, 4000}, {5000, 0}}));
    }
}

// A long trace is mapped in chunks on all cores: every point, sorted or in row order, still
// lands where its own row maps.
TEST(LongTraceTest, EveryRowMapsAcrossTheChunks)
{
    // The three extra rows keep the count from being a power of two, so equal chunks of such a
    // size would leave a remainder at the end.
    constexpr int count = (1 << 21) + 3;
    // The product passes the 32-bit range for large i, hence int64_t. 7919 shares no factor with
    // count, so the remainders repeat no value: row 1 gets 7919, row 265 gets 2098535 - 2097155 =
    // 1380.
    const auto shuffled = [](int i) { return int(int64_t(i) * 7919 % count); };  // every value once
    std::vector<double> xs(count), ys(count);
    for (int i = 0; i < count; ++i) {
        xs[size_t(i)] = shuffled(i);
        // Y depends on the X value alone, so the expected Y of a sorted point follows from its X
        // without looking up the row it came from.
        ys[size_t(i)] = shuffled(i) % 97;
    }
    // The traces below hold plain pointers to these axes, so the axes are declared first and
    // outlive them.
    XAxis xAxis;
    YAxis yAxis;
    for (Axis* axis : {static_cast<Axis*>(&xAxis), static_cast<Axis*>(&yAxis)}) {
        axis->autoLimits = 0;
        axis->start = 0.0;
        axis->end = axis == &xAxis ? double(count) : 100.0;
        axis->ComputeScale();
    }
    Trace source;
    source.xAxis = &xAxis;
    source.yAxis = &yAxis;
    MemTrace trace(source, xs, ys);
    for (const int16_t sorted : {0, 1}) {
        trace.sortOnX = sorted;
        ASSERT_TRUE(trace.ComputePoints());
        ASSERT_EQ(trace.points.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            // The X values are 0 to count - 1 in mixed order, so after sorting the point at place
            // i has X equal to i.
            const int x = sorted ? i : shuffled(i);
            // Both axes start at 0, which leaves only the multiplication by the scale, and the
            // conversion to int cuts off the fraction.
            const Point expected{int(x * trace.xScale), int((x % 97) * trace.yScale)};
            ASSERT_EQ(trace.points[size_t(i)], expected) << "point " << i << " sorted " << sorted;
        }
    }
}

TEST_F(TraceTest, LogAxisDrawsValuesNotPositiveAtItsStart)
{
    ColumnFile& file = AddFile("log.dat", "1 10\n2 0\n3 -5\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace, true);  // Y 1 .. 100: two decades over 4 inches, 2000 logical units each
    // The value 10 is one decade above the start, so it lands at 2000. For 0 and -5 there is no
    // logarithm, and both are put at 0, the axis start.
    EXPECT_EQ(LinePoints(*Drawn(trace)), (std::vector<Point>{{500, 2000}, {1000, 0}, {1500, 0}}));
}

// A point that a logarithmic axis cannot show (x <= 0 or y <= 0 there) gets no symbol; the line
// still runs to the axis start for it.
TEST_F(TraceTest, LogAxesLeaveOutTheSymbolsOfPointsNotPositive)
{
    const struct {
        const char* label;
        bool xLog, yLog;
        int16_t sortOnX;
        // These are places in trace.points, which follow the drawing order. Sorted on X, the Y
        // values run 10, 20, -5, 0, 30, so places 0, 1 and 4 remain when Y is logarithmic.
        std::vector<size_t> shown;  // the points that get a symbol, in drawing order
    } cases[] = {
        {"linear axes show every point", false, false, 0, {0, 1, 2, 3, 4}},
        {"logarithmic X leaves out x <= 0", true, false, 0, {0, 2, 4}},
        {"logarithmic Y leaves out y <= 0", false, true, 0, {0, 1, 3}},
        {"both logarithmic", true, true, 0, {0}},
        {"sorted on X, each point by its row", false, true, 1, {0, 1, 4}},
    };
    int files = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ColumnFile& file = AddFile("log" + std::to_string(++files) + ".dat", "3 30\n-1 10\n1 -5\n0 20\n2 0\n");
        Trace& trace = AddTrace(file);
        FixAxes(trace);
        for (Axis* axis : {trace.xAxis, trace.yAxis}) {
            axis->logScale = axis == trace.xAxis ? c.xLog : c.yLog;
            // FixAxes has set the start to 0, which has no logarithm, so it is raised before the
            // scale is computed.
            if (axis->logScale)
                axis->start = 1.0;
            axis->ComputeScale();
        }
        trace.sortOnX = c.sortOnX;
        trace.symbolFont = FontDescription::Make(-200, "Wingdings");
        // The symbol is measured in the font it will be drawn with. The measuring context is
        // shared by the fixture, so the system font is selected again afterwards.
        measuring.SelectFont(Font(*trace.symbolFont));
        const Size extent = measuring.GetTextExtent(std::string(1, char(trace.symbolChar)));
        measuring.SelectFont(Stock::SystemFont());

        const auto dc = Drawn(trace);
        // The line keeps all five points in each case; leaving out a symbol must not shorten it.
        EXPECT_EQ(LinePoints(*dc).size(), 5u);
        std::vector<Point> drawn;
        for (const RecordedCall& text : dc->CallsOf(CallKind::TextOut))
            drawn.push_back(text.logical.front());
        std::vector<Point> expected;
        // Text is placed by its top left corner, so centring moves it left by half the width and,
        // with Y growing upwards, up by half the height.
        for (const size_t i : c.shown)
            expected.push_back({trace.points[i].x - extent.width / 2, trace.points[i].y + extent.height / 2});
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(TraceTest, FarPointsAreClampedToTheSixteenBitRange)
{
    // 80 * 500 = 40000 does not fit into a signed 16-bit coordinate. The point is held at 32757,
    // its negative counterpart at -32757, and a value that is not a number goes to the positive
    // end.
    ColumnFile& file = AddFile("far.dat", "80 10\n-80 20\nnan 30\n");  // 40 inches either way
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    EXPECT_EQ(LinePoints(*Drawn(trace)), (std::vector<Point>{{32757, 400}, {-32757, 800}, {32757, 1200}}));
}

TEST_F(TraceTest, PointsAreReusedWhileTheMappingHolds)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    Drawn(trace);
    // Without valid points after the first drawing, the comparison of addresses below would say
    // nothing about reuse.
    ASSERT_TRUE(trace.pointsValid);
    const Point16* computed = trace.points.data();
    Drawn(trace);
    EXPECT_EQ(trace.points.data(), computed);
    // Only the axis changes here, and nothing drops the points: the trace has to notice the new
    // scale by itself. Twice the range halves the scale to 250 units, so X 1 moves from 500 to
    // 250.
    trace.xAxis->end = 20.0;
    trace.xAxis->ComputeScale();
    EXPECT_EQ(LinePoints(*Drawn(trace)), (std::vector<Point>{{250, 400}, {500, 800}}));
}

// Rows appended to a followed file are mapped alone while the axes map as they did, giving the
// points a whole mapping gives; sorted, or with the mapping changed, nothing is extended and the
// points are made anew where they were.
TEST_F(TraceTest, PointsOfAppendedRowsExtendThoseMapped)
{
    ColumnFile& file = AddFile("grow.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    Drawn(trace);
    const std::string path = file.GetFileName().GetPathName();
    std::ofstream(path, std::ios::app) << "3 30\n4 40\n";
    ASSERT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    // The columns have to be bound again before the points are extended, so that the trace sees
    // the rows that Follow has added.
    trace.BindColumns();
    ASSERT_TRUE(trace.ExtendPoints());
    // ComputePoints writes the trace's points anew, so the extended ones are copied first for the
    // comparison.
    const std::vector<Point> extended(trace.points.begin(), trace.points.end());
    ASSERT_TRUE(trace.ComputePoints());
    EXPECT_EQ(extended, std::vector<Point>(trace.points.begin(), trace.points.end()));
    EXPECT_EQ(extended.size(), 4u);

    std::ofstream(path, std::ios::app) << "5 50\n";
    ASSERT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    trace.BindColumns();
    trace.xAxis->end = 20.0;
    trace.xAxis->ComputeScale();
    // The address of the storage shows that a refused extension empties the points but keeps their
    // memory for the next mapping.
    const void* storage = trace.pointStorage.Data();
    EXPECT_FALSE(trace.ExtendPoints());
    EXPECT_FALSE(trace.PointsCurrent());
    EXPECT_TRUE(trace.points.empty());
    EXPECT_EQ(trace.pointStorage.Data(), storage);
    Drawn(trace);
    EXPECT_EQ(trace.points.size(), 5u);
    // In a sorted trace a new row may belong between points already mapped, so adding at the end
    // would break the order.
    trace.sortOnX = 1;
    ASSERT_TRUE(trace.ComputePoints());
    std::ofstream(path, std::ios::app) << "6 60\n";
    ASSERT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    trace.BindColumns();
    EXPECT_FALSE(trace.ExtendPoints());
}

TEST_F(TraceTest, PatternedLinesGoOutInPolylinesSharingEndPoints)
{
    // X and Y repeat within the fixed axis limits, so the points stay inside the frame however
    // many there are.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += std::to_string(i % 10) + " " + std::to_string(i % 100) + "\n";
    ColumnFile& file = AddFile("long.dat", text);
    Trace& trace = AddTrace(file);
    FixAxes(trace);

    // A line with a pattern goes out in runs of at most 4096 points, each beginning at the last
    // point of the one before: points 0 to 4095, 4095 to 8190 and 8190 to 9999, the last being
    // 1810 points.
    trace.pen = PenDescription::Make(PenStyle::Dash, 0, MakeColor(0, 0, 0));
    const std::vector<RecordedCall> polylines = Drawn(trace)->CallsOf(CallKind::Polyline);
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0].logical.size(), 4096u);
    EXPECT_EQ(polylines[1].logical.size(), 4096u);
    EXPECT_EQ(polylines[2].logical.size(), 1810u);
    for (size_t i = 1; i < polylines.size(); ++i)
        EXPECT_EQ(polylines[i].logical.front(), polylines[i - 1].logical.back());
    EXPECT_EQ(polylines[2].logical.back(), trace.points.back());

    // A solid line is drawn with one LineTo for each point after the first, which makes 9999, and
    // reaches the device as a single joined polyline.
    trace.pen = Stock::BlackPen();
    const auto solid = Drawn(trace);
    EXPECT_TRUE(solid->CallsOf(CallKind::Polyline).empty());
    EXPECT_EQ(solid->CallsOf(CallKind::LineTo).size(), 9999u);
    EXPECT_EQ(solid->DevicePolylines().size(), 1u);
}

TEST_F(TraceTest, SymbolsAreCentredOnThePoints)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    // Without a pen no line is drawn, so the text calls alone place the symbols.
    trace.pen.reset();
    trace.symbolFont = FontDescription::Make(-200, "Wingdings");
    trace.symbolColor = MakeColor(0, 0, 255);
    measuring.SelectFont(Font(*trace.symbolFont));
    const Size extent = measuring.GetTextExtent("l");
    measuring.SelectFont(Stock::SystemFont());

    const auto dc = Drawn(trace);
    EXPECT_TRUE(LinePoints(*dc).empty());
    const std::vector<RecordedCall> texts = dc->CallsOf(CallKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    const Point expected[] = {{500 - extent.width / 2, 400 + extent.height / 2},
                              {1000 - extent.width / 2, 800 + extent.height / 2}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(texts[i].logical.front(), expected[i]);
        EXPECT_EQ(texts[i].text, std::string(1, char(trace.symbolChar)));
        EXPECT_EQ(texts[i].font, Font(*trace.symbolFont));
        EXPECT_EQ(texts[i].textColor, trace.symbolColor);
        // An opaque background would paint the whole character cell and cover whatever lies around
        // the symbol.
        EXPECT_EQ(texts[i].bkMode, BackgroundMode::Transparent);
    }
    // Draw must leave the context as it found it, with the font and background mode it had before
    // the symbols.
    EXPECT_EQ(dc->GetFont(), Stock::SystemFont());
    EXPECT_EQ(dc->GetBkMode(), BackgroundMode::Opaque);
}

TEST_F(TraceTest, PrintedLineWidthFollowsLineWidth)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    trace.pen = PenDescription::Make(PenStyle::Solid, 0, MakeColor(255, 0, 0));
    // lineWidth is in inches and the printing pen in 1/1000 inch: 0.02 gives 20, and 0.0125 gives
    // 12.5, rounded up to 13. Zero stays zero.
    struct Case {
        float lineWidth;
        int16_t width;
    } const cases[] = {{0.0f, 0}, {0.02f, 20}, {0.003f, 3}, {0.0125f, 13}};
    for (const Case& c : cases) {
        trace.lineWidth = c.lineWidth;
        RecordingDC dc(measuring.Caps(), {960, 960});
        view.PrepareDC(dc);
        // Print is called without the layout pass that Drawn runs, yet the line must come out,
        // with the style and colour of the trace's pen and the width taken from lineWidth.
        trace.Print(dc);
        const std::vector<RecordedCall> lines = dc.CallsOf(CallKind::LineTo);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen, PenDescription::Make(PenStyle::Solid, c.width, MakeColor(255, 0, 0))) << c.lineWidth;
        EXPECT_EQ(lines[0].bkMode, BackgroundMode::Transparent);
    }
}

TEST_F(TraceTest, CursorMarkIsDrawnTwiceToErase)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    Drawn(trace);
    RecordingDC dc(measuring.Caps(), {960, 960});
    view.PrepareDC(dc);
    trace.DrawCursorMark(dc, 5.0, 50.0);
    // Moving the mark first draws the old one again at (2500, 2000), which removes it, and then
    // draws the new one at 6 * 500 and 60 * 40.
    trace.DrawCursorMark(dc, 6.0, 60.0);
    EXPECT_EQ(trace.cursorMark, (Point{3000, 2400}));
    trace.EraseCursorMark(dc);
    EXPECT_FALSE(trace.cursorMark);
    // With no mark standing, a further erase must draw nothing. One more drawing would bring the
    // mark back.
    trace.EraseCursorMark(dc);

    std::vector<Point> lines;
    for (const RecordedCall& call : dc.Calls())
        if (call.kind == CallKind::MoveTo || call.kind == CallKind::LineTo) {
            lines.push_back(call.logical.front());
            if (call.kind == CallKind::LineTo) {
                // In this raster mode, drawing the same line a second time restores the pixels
                // below it, so no copy of the screen is needed.
                EXPECT_EQ(call.rop, RasterOp::NotXorPen);
                EXPECT_EQ(call.pen, PenDescription::Make(PenStyle::Dot, 0, MakeColor(0, 128, 128)));
            }
        }
    // Each mark runs from the X axis up to its point. The four pairs are the first mark drawn and
    // erased, then the second drawn and erased.
    const std::vector<Point> expected = {{2500, 0}, {2500, 2000}, {2500, 0}, {2500, 2000}, {3000, 0},
                                         {3000, 2400}, {3000, 0}, {3000, 2400}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dc.GetROP2(), RasterOp::CopyPen);
}

TEST_F(TraceTest, NamesCountOnAndTakeTheFileNameAfterTheLastSeparator)
{
    ColumnFile& file = AddFile("RUN1.DAT", "1 2\n");
    Trace& first = AddTrace(file);
    first.MakeDefaultName();
    // The counter's starting value is not assumed: it is read from the first name, and the later
    // names are checked relative to it.
    const int number = std::stoi(first.name);
    EXPECT_EQ(first.name, std::to_string(number) + "-RUN1.DAT");
    // Removing the first trace does not free its number; the next name still counts on.
    document.objects.Remove(&first);

    Trace& second = AddTrace(file);
    second.MakeDefaultName();
    EXPECT_EQ(second.name, std::to_string(number + 1) + "-RUN1.DAT");

    // A name already taken is skipped.
    second.xAxis->name = std::to_string(number + 2) + "-RUN1.DAT";
    second.MakeDefaultName();
    EXPECT_EQ(second.name, std::to_string(number + 3) + "-RUN1.DAT");

    // A backslash separates directories too, so only RUN2.DAT is taken from this path. The name
    // without a separator is used as it is, with no number before it.
    ColumnFile windowsPath("C:\\DATA\\RUN2.DAT");
    ColumnFile bareName("RUN3.DAT");
    second.file = &windowsPath;
    second.MakeDefaultName();
    EXPECT_EQ(second.name, std::to_string(number + 4) + "-RUN2.DAT");
    second.file = &bareName;
    second.MakeDefaultName();
    EXPECT_EQ(second.name, "RUN3.DAT");
}

// A trace's name is document text (the code page); its file's path is the file system's bytes.
TEST_F(TraceTest, NamesAreTheFileNameInTheCodePage)
{
    ColumnFile& file = AddFile("RUN1.DAT", "1 2\n");
    Trace& trace = AddTrace(file);
    // The bytes C3 A9 are one character in UTF-8 and become the single byte E9. A character the
    // code page lacks becomes one question mark, not one for each of its bytes. The first literal
    // is split because a hex escape would otherwise take the following "e" as a digit.
    const struct {
        std::string path;
        std::string suffix;  // after the counter
    } cases[] = {
        {"/tmp/Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE/\xC3\xA9.dat", "-\xE9.dat"},
        {"/d/\xE2\x82\xAC-\xC5\xB8.dat", "-\x80-\x9F.dat"},
        {"/d/\xE6\x95\xB0\xE6\x8D\xAE.dat", "-??.dat"},  // no such characters in the code page
        {"/d/caf\xE9.dat", "-caf?.dat"},                     // not UTF-8: its byte cannot be shown
    };
    for (const auto& c : cases) {
        ColumnFile named(c.path);
        trace.file = &named;
        trace.MakeDefaultName();
        // The number differs from case to case, so it is read back from the name itself and only
        // the part after it is fixed.
        const std::string counter = std::to_string(std::stoi(trace.name));
        EXPECT_EQ(trace.name, counter + c.suffix) << c.path;
    }
    ColumnFile bareName("\xC3\xA9t\xC3\xA9.dat");
    trace.file = &bareName;
    trace.MakeDefaultName();
    EXPECT_EQ(trace.name, "\xE9t\xE9.dat");
    // bareName is a local that ends before the document's trace does, so the trace is pointed back
    // at the document's file.
    trace.file = &file;
}

TEST_F(TraceTest, RemovedAxisIsReplacedByAMirrorOrANewAxis)
{
    ColumnFile& file = AddFile("three.dat", "3 30\n1 10\n2 20\n");
    // The pointer to member lets one body of checks serve both axes. The maximum is the largest
    // value in that axis's column.
    struct Case {
        int mirrorCommand;
        Axis* Trace::*axisOf;
        int16_t angle;
        double maximum;
        float length;
    } const cases[] = {
        {CommandId::MirrorXAxis, &Trace::xAxis, 0, 3.0, programState.settings.xAxisLength},
        {CommandId::MirrorYAxis, &Trace::yAxis, 90, 30.0, programState.settings.yAxisLength},
    };
    for (const Case& c : cases) {
        // The document is emptied so that the trace, its axes and the mirror are the only objects
        // in it.
        document.objects.DeleteAll();
        Trace& trace = AddTrace(file);
        Axis* original = trace.*c.axisOf;
        EXPECT_FALSE(trace.IsIndependentOf(original));
        ASSERT_TRUE(trace.OnContextCommand(c.mirrorCommand, ui));
        // Objects count from 1, so the index GetCount() is the last one, here the mirror just
        // added.
        auto* mirror = dynamic_cast<Axis*>(document.objects.GetAt(document.objects.GetCount()));
        ASSERT_NE(mirror, nullptr);
        EXPECT_NE(mirror, original);
        EXPECT_EQ(mirror->autoLimits, 0);

        // The trace must hear of the removal while the axis still exists, so that it can turn to
        // another axis before the pointer goes stale. Here the mirror is at hand and takes over.
        document.objects.NotifyRemoval(original);
        document.objects.Remove(original);
        EXPECT_EQ(trace.*c.axisOf, mirror);
        const size_t count = document.objects.GetCount();

        document.objects.NotifyRemoval(mirror);
        document.objects.Remove(mirror);
        // With no mirror left, the trace makes a new axis. One object went and one came, so the
        // count is unchanged and the new axis is the last object.
        ASSERT_EQ(document.objects.GetCount(), count);
        auto* made = dynamic_cast<Axis*>(document.objects.GetAt(count));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(trace.*c.axisOf, made);
        EXPECT_EQ(made->angle, c.angle);
        EXPECT_DOUBLE_EQ(made->end, c.maximum);
        // The smallest value in each column is a third of the largest, 1 of 3 and 10 of 30, and
        // the new axis must begin at or below it.
        EXPECT_LE(made->start, c.maximum / 3);
        EXPECT_FLOAT_EQ(made->length, c.length);
        EXPECT_FLOAT_EQ(made->x, trace.x);
        EXPECT_FLOAT_EQ(made->y, trace.y);
        EXPECT_FALSE(document.IsNameUsed(made->name, made));
    }
}

TEST_F(TraceTest, ZoomInsideTheFrameOnly)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    FixAxes(trace);
    Drawn(trace);
    ASSERT_EQ(trace.bounds, (Rect{96, 480, 576, 864}));
    // The pixel lies 96 to the right of the frame's left edge and 96 above its bottom, 1 inch each
    // way. That is 1/5 of 10 = 2 on X and 1/4 of 100 = 25 on Y.
    const DataPoint corner = trace.DeviceToData({192, 768});
    EXPECT_DOUBLE_EQ(corner.x, 2.0);
    EXPECT_DOUBLE_EQ(corner.y, 25.0);

    // Crossing the left edge of the frame: nothing changes.
    EXPECT_FALSE(trace.Zoom({50, 576, 384, 768}));
    EXPECT_FALSE(trace.HasZoom());
    EXPECT_DOUBLE_EQ(trace.xAxis->start, 0.0);
    EXPECT_DOUBLE_EQ(trace.xAxis->end, 10.0);

    // Inside: X 2 .. 6, Y 25 .. 75.
    EXPECT_TRUE(trace.Zoom({192, 576, 384, 768}));
    EXPECT_TRUE(trace.HasZoom());
    EXPECT_FALSE(trace.pointsValid);
    EXPECT_DOUBLE_EQ(trace.xAxis->start, 2.0);
    EXPECT_DOUBLE_EQ(trace.xAxis->end, 6.0);
    EXPECT_DOUBLE_EQ(trace.yAxis->start, 25.0);
    EXPECT_DOUBLE_EQ(trace.yAxis->end, 75.0);
    EXPECT_EQ(trace.xAxis->autoLimits, 0);

    // A second zoom of the same rectangle, then Unzoom: back to the first zoom's limits.
    Drawn(trace);
    EXPECT_TRUE(trace.Zoom({192, 576, 384, 768}));
    // The same pixels now cut into 2 to 6: 2 + 4 / 5 = 2.8 and 2 + 4 * 3 / 5 = 4.4.
    EXPECT_DOUBLE_EQ(trace.xAxis->start, 2.8);
    EXPECT_DOUBLE_EQ(trace.xAxis->end, 4.4);
    // One step back is kept, not a history: after Unzoom there is no zoom left to undo, although
    // the axes still show the limits of the first zoom.
    trace.Unzoom();
    EXPECT_FALSE(trace.HasZoom());
    EXPECT_DOUBLE_EQ(trace.xAxis->start, 2.0);
    EXPECT_DOUBLE_EQ(trace.xAxis->end, 6.0);
    EXPECT_DOUBLE_EQ(trace.yAxis->start, 25.0);
    EXPECT_DOUBLE_EQ(trace.yAxis->end, 75.0);
}

TEST_F(TraceTest, AutomaticLimitsFollowTheData)
{
    ColumnFile& file = AddFile("three.dat", "3 30\n1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    // FixAxes is left out on purpose of this test: the layout pass in Drawn sets the limits from
    // the data.
    Drawn(trace);
    EXPECT_DOUBLE_EQ(trace.xAxis->end, 3.0);
    EXPECT_DOUBLE_EQ(trace.yAxis->end, 30.0);
    // The order is X end, X start, Y end, Y start, the upper limit before the lower in each pair.
    // The stored record keeps the same order.
    EXPECT_EQ(trace.axisLimits[0], 3.0);
    EXPECT_EQ(trace.axisLimits[1], trace.xAxis->start);
    EXPECT_EQ(trace.axisLimits[2], 30.0);
    EXPECT_EQ(trace.axisLimits[3], trace.yAxis->start);
}

TEST_F(TraceTest, ColourAndSymbolChoosers)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    trace.pen.reset();
    trace.symbolFont = FontDescription::Make(-138, "Wingdings");

    // The answers are used up one per request: the first chooser is cancelled, the second returns
    // red.
    host.colors = {std::nullopt, MakeColor(255, 0, 0)};
    EXPECT_FALSE(trace.OnContextCommand(CommandId::TraceColor, ui));
    EXPECT_FALSE(trace.pen);
    EXPECT_TRUE(trace.OnContextCommand(CommandId::TraceColor, ui));
    // A trace without a line gets one when a colour is chosen, solid and with width 0.
    EXPECT_EQ(trace.pen, PenDescription::Make(PenStyle::Solid, 0, MakeColor(255, 0, 0)));

    // Heights: 1/1000 inch in the trace, pixels (96 per inch) in the chooser.
    trace.symbolFont.reset();
    FontChoice chosen{FontDescription::Make(-20, "Symbol"), 150, MakeColor(0, 255, 0)};
    host.fonts = {std::nullopt, chosen};
    EXPECT_FALSE(trace.OnContextCommand(CommandId::TraceSymbolFont, ui));
    EXPECT_FALSE(trace.symbolFont);
    EXPECT_TRUE(trace.OnContextCommand(CommandId::TraceSymbolFont, ui));
    ASSERT_EQ(host.fontRequests.size(), 2u);
    // The symbol size in points becomes 1/1000 inch, negative as for a character height, and then
    // whole pixels for the chooser.
    const int16_t settingHeight = int16_t(-(programState.settings.symbolSize * 1000) / 72);
    EXPECT_EQ(host.fontRequests[0].font.Height(), MulDiv(settingHeight, 96, 1000));
    EXPECT_EQ(host.fontRequests[0].font.FaceName(), programState.settings.symbolFace);
    ASSERT_TRUE(trace.symbolFont);
    // The way back from pixels is -20 * 1000 / 96 = -208.3, rounded to -208. The size of 150 is in
    // tenths of a point and is taken over unchanged.
    EXPECT_EQ(trace.symbolFont->Height(), -208);
    EXPECT_EQ(trace.symbolFont->FaceName(), "Symbol");
    EXPECT_EQ(trace.symbolPointSize, 150);
    EXPECT_EQ(trace.symbolColor, MakeColor(0, 255, 0));
}

TEST_F(TraceTest, DialogCommands)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    dialogs.fileSettings = [](const FileSettingsInitial& initial, const FileSettingsActions&) {
        TraceFormat values = initial.values;
        values.sortOnX = true;
        return std::optional(values);
    };
    EXPECT_TRUE(trace.OnContextCommand(CommandId::TraceDataSettings, ui));
    EXPECT_EQ(trace.sortOnX, 1);
    // No answer is set for Line Settings, so the dialog opens, as the list below shows, and counts
    // as cancelled.
    EXPECT_FALSE(trace.OnContextCommand(CommandId::TraceLineType, ui));
    EXPECT_FALSE(trace.OnContextCommand(32774, ui));
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"FileSettings", "LineSettings"}));
    // The trace has no file from here on, and EditProperties must return false rather than read
    // from it.
    trace.file = nullptr;
    EXPECT_FALSE(trace.EditProperties(ui));
    EXPECT_EQ(trace.ContextMenuId(), 104);
}

// A reread: the trace lets go of its file's columns, the file takes a new read, the trace binds
// again and plots the new rows.
TEST_F(TraceTest, RereadTakesTheNewRows)
{
    ColumnFile& file = AddFile("grow.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    EXPECT_TRUE(trace.ColumnsFromFile());
    WriteFile("grow.dat", "1 10\n2 20\n3 30\n");
    // The new content is read into a separate object, so the rows in use are replaced only once
    // the read has succeeded.
    ColumnFile read(file.GetFileName().GetPathName());
    ASSERT_TRUE(read.ReadData());
    // The trace holds pointers into the file's columns, and TakeRead changes what they refer to,
    // so they are let go first. The points go with them.
    trace.ReleaseColumnsOf(file);
    EXPECT_EQ(trace.xColumn, nullptr);
    EXPECT_TRUE(trace.points.empty());
    file.TakeRead(read);
    trace.BindColumns();
    ASSERT_TRUE(trace.ComputePoints());
    EXPECT_EQ(trace.GetPointCount(), 3);
    EXPECT_EQ(trace.points.size(), 3u);
}

TEST_F(TraceTest, MoveOriginMovesBothAxes)
{
    ColumnFile& file = AddFile("two.dat", "1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    // One call moves the trace and both its axes together, so that they keep a common origin.
    trace.MoveOrigin(2.0f, 1.5f);
    EXPECT_FLOAT_EQ(trace.xAxis->x, 2.0f);
    EXPECT_FLOAT_EQ(trace.xAxis->y, 1.5f);
    EXPECT_FLOAT_EQ(trace.yAxis->x, 2.0f);
    EXPECT_FLOAT_EQ(trace.yAxis->y, 1.5f);
    EXPECT_FLOAT_EQ(trace.x, 2.0f);
    EXPECT_FLOAT_EQ(trace.y, 1.5f);
    EXPECT_EQ(trace.ColumnForAxis(trace.yAxis), trace.yColumn);
    EXPECT_EQ(trace.ColumnForAxis(nullptr), nullptr);
}


// Serialize both stores and loads depending on the archive, which is why the trace is not const.
// An archive made from a vector of bytes stores into it.
std::vector<uint8_t> Stored(Trace& trace)
{
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    trace.Serialize(ar);
    return bytes;
}

// The record is compared byte by byte, so a change in field order, width or byte order shows up
// here. Numbers are stored with the low byte first: 1.0f is 00 00 80 3F.
TEST(TraceRecordTest, LiteralBytes)
{
    Trace trace;
    trace.x = 1.0f;
    trace.y = 2.0f;
    trace.name = "T";
    trace.xColumnNumber = 1;
    trace.yColumnNumber = 2;
    trace.axisLimits = {10.0, 0.0, 100.0, -5.0};
    trace.sortOnX = 1;
    trace.pen = PenDescription::Make(PenStyle::Dash, 0, MakeColor(255, 0, 0));
    trace.symbolFont = FontDescription::Make(-138, "Wingdings");
    trace.symbolChar = 'l';
    trace.symbolPointSize = 100;
    trace.symbolColor = MakeColor(0, 0, 255);
    trace.lineWidth = 0.5f;

    RecordBytes expected;
    expected({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40})  // x 1.0, y 2.0
        ({0x01, 'T'})                                          // name
        ({0x00, 0x00, 0x00, 0x00, 0x00, 0x00})                 // file, xAxis, yAxis: null
        ({0x01, 0x00, 0x02, 0x00})                             // xColumnNumber, yColumnNumber
        ({0, 0, 0, 0, 0, 0, 0x24, 0x40})                       // axisLimits: X upper 10
        ({0, 0, 0, 0, 0, 0, 0, 0})                             // X lower 0
        ({0, 0, 0, 0, 0, 0, 0x59, 0x40})                       // Y upper 100
        ({0, 0, 0, 0, 0, 0, 0x14, 0xC0})                       // Y lower -5
        ({0x01, 0x00})                                         // sortOnX
        ({0x01, 0x00})                                         // pen flag
        ({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00})  // dash, width 0 0, red
        ({0x01, 0x00})                                         // symbol flag
        ({0x76, 0xFF})                                         // font height -138
        .Padded("", 16)                                        // width ... pitch and family
        .Padded("Wingdings", 32)                               // face
        ({'l'})                                                // symbolChar
        ({0x64, 0x00})                                         // symbolPointSize 100
        ({0x00, 0x00, 0xFF, 0x00})                             // symbolColor blue
        ({0x00, 0x00, 0x00, 0x3F});                            // lineWidth 0.5
    ASSERT_EQ(Stored(trace), expected.bytes);

    // The references in this record are null, so an empty registry is enough: no object has to be
    // created by its class.
    ClassRegistry registry;
    Archive in(expected.bytes, registry);
    Trace loaded;
    loaded.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded.name, "T");
    EXPECT_EQ(loaded.axisLimits, trace.axisLimits);
    EXPECT_EQ(loaded.pen, trace.pen);
    EXPECT_EQ(loaded.symbolFont, trace.symbolFont);
    EXPECT_EQ(loaded.symbolColor, trace.symbolColor);
    // Storing the loaded trace again also covers the fields that are not compared one by one
    // above.
    EXPECT_EQ(Stored(loaded), expected.bytes);

    // A record that ends early must be refused wherever it is cut. Each attempt uses a new archive
    // and a new trace, so nothing carries over from one to the next.
    ExpectEveryCutRefused(expected.bytes, [&](std::span<const uint8_t> cut) {
        Archive cutShort(cut, registry);
        Trace partial;
        partial.Serialize(cutShort);
    });
}

TEST(TraceRecordTest, NoLineAndNoSymbols)
{
    Trace trace;
    trace.pen.reset();
    // With the symbol flag at 0, the font, character, point size and colour are left out of the
    // record, and lineWidth follows the flag directly.
    RecordBytes expected;
    expected({0, 0, 0, 0, 0, 0, 0, 0, 0x00})  // x, y, empty name
        ({0, 0, 0, 0, 0, 0})                  // null references
        ({0, 0, 0, 0})                        // column numbers
        .Padded("", 32)                       // axisLimits
        ({0, 0})                              // sortOnX
        ({0, 0})                              // pen flag
        ({0, 0})                              // symbol flag
        ({0, 0, 0, 0});                       // lineWidth
    ASSERT_EQ(Stored(trace), expected.bytes);

    ClassRegistry registry;
    Archive in(expected.bytes, registry);
    Trace loaded;
    // The trace is given symbol values before loading, to show that a record without symbols
    // clears them instead of leaving the old ones.
    loaded.symbolFont = FontDescription::Make(-100, "Symbol");
    loaded.symbolPointSize = 90;
    loaded.symbolColor = 7;
    loaded.Serialize(in);
    EXPECT_FALSE(loaded.pen);
    EXPECT_FALSE(loaded.symbolFont);
    EXPECT_EQ(loaded.symbolChar, Settings{}.symbolChar);  // read outside a document
    EXPECT_EQ(loaded.symbolPointSize, 0);
    EXPECT_EQ(loaded.symbolColor, 0u);
}

// A trace stored without symbols takes the SymbolChar setting of the program that reads it.
TEST_F(TraceTest, ATraceReadWithoutSymbolsTakesTheReadingProgramsSymbolChar)
{
    Trace& trace = AddTrace(AddFile("run1.dat", "1 2\n"));
    trace.symbolFont.reset();
    // This character differs from both settings used below, so finding it after loading would mean
    // it had been stored.
    trace.symbolChar = 'x';
    const std::string stored = StoreGraph(document);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
    ProgramState other;
    other.settings.symbolChar = 'n';
    // The same bytes are loaded under two settings, so the difference in the result can come only
    // from the program that reads them.
    for (ProgramState* program : {&programState, &other}) {
        const std::unique_ptr<AnzaDoc> loaded = LoadGraph(bytes, ui, *program);
        ASSERT_NE(loaded->FirstTrace(), nullptr);
        EXPECT_EQ(loaded->FirstTrace()->symbolChar, program->settings.symbolChar);
    }
}

TEST_F(TraceTest, RoundTripWithFileAndAxes)
{
    ColumnFile& file = AddFile("three.dat", "3 30\n1 10\n2 20\n");
    Trace& trace = AddTrace(file);
    trace.name = "1-three.dat";
    trace.sortOnX = 1;
    trace.lineWidth = 0.01f;
    Trace* stored = &trace;
    std::vector<uint8_t> bytes;
    {
        // The inner block ends the storing archive before the bytes are read.
        Archive out(bytes);
        // Storing by reference writes the trace together with the file and axes it points to,
        // unlike a plain Serialize of its fields.
        out.Reference(stored);
    }

    // This time real objects have to be created while loading, so the registry must know the
    // classes of the trace, its file and its axes.
    const ClassRegistry& registry = GraphClasses();
    {
        Archive in(bytes, registry);
        Trace* loaded = nullptr;
        in.Reference(loaded);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->file, nullptr);
        EXPECT_EQ(loaded->file->GetFileName().GetPathName(), file.GetFileName().GetPathName());
        EXPECT_EQ(loaded->file->GetColumnCount(), 2);
        ASSERT_NE(dynamic_cast<XAxis*>(loaded->xAxis), nullptr);
        ASSERT_NE(dynamic_cast<YAxis*>(loaded->yAxis), nullptr);
        EXPECT_EQ(loaded->xAxis->name, trace.xAxis->name);
        // Column pointers and points are not part of the record. A loaded trace has only its
        // column numbers until BindColumns is called.
        EXPECT_EQ(loaded->xColumn, nullptr);
        EXPECT_FALSE(loaded->pointsValid);
        std::vector<uint8_t> again;
        Archive out(again);
        out.Reference(loaded);
        EXPECT_EQ(again, bytes);
    }
}

}
