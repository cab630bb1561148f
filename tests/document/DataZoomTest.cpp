/*
 * Zooms into a pixel rectangle and back, checking the axis limits after each step. A zoom applies
 * to the traces whose frame holds the rectangle, and traces on shared axes are zoomed and restored
 * together, their limits changing once.
 */
#include "document/DataZoom.h"

#include "support/TraceAnalysisFixture.h"

namespace {

struct Limits {
    double xStart, xEnd, yStart, yEnd;
};

void ExpectLimits(const Trace& trace, const Limits& expected, const char* when)
{
    EXPECT_DOUBLE_EQ(trace.xAxis->start, expected.xStart) << when;
    EXPECT_DOUBLE_EQ(trace.xAxis->end, expected.xEnd) << when;
    EXPECT_DOUBLE_EQ(trace.yAxis->start, expected.yStart) << when;
    EXPECT_DOUBLE_EQ(trace.yAxis->end, expected.yEnd) << when;
}

// first and second share their axes, whose frame spans pixels (96, 480) to (576, 864); other's
// frame lies above it, from (96, 0) to (576, 384).
TEST_F(TraceAnalysisTest, DataUnzoomRestoresSharedAxes)
{
    Trace& first = AddTrace({1, 2, 3}, {10, 20, 30}, "first");
    Trace& second = AddTrace({1, 2, 3}, {30, 20, 10}, "second", &first);
    Trace& other = AddTrace({1, 2, 3}, {10, 20, 30}, "other");
    FixAxes(first);
    Draw(second);
    FixAxes(other, 1.0f, 6.0f);
    const Limits original = {0, 10, 0, 100};
    // In X, (192 - 96) / 48 = 2 and (384 - 96) / 48 = 6. In Y, which grows upwards, (864 - 768) /
    // 3.84 = 25 and (864 - 576) / 3.84 = 75.
    const Rect inside = {192, 576, 384, 768};  // X 2 .. 6, Y 25 .. 75
    EXPECT_FALSE(CanUnzoom(document));

    ASSERT_TRUE(DataZoom(document, inside));
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(first.HasZoom());
    EXPECT_TRUE(second.HasZoom());
    EXPECT_FALSE(other.HasZoom());
    ExpectLimits(first, {2, 6, 25, 75}, "zoomed");
    ExpectLimits(other, original, "other zoomed");
    ASSERT_TRUE(CanUnzoom(document));

    ASSERT_TRUE(DataUnzoom(document));
    ExpectLimits(first, original, "unzoomed");
    ExpectLimits(other, original, "other unzoomed");
    EXPECT_FALSE(CanUnzoom(document));
    EXPECT_FALSE(DataUnzoom(document));

    // Two zooms, then Data Unzoom: the limits after the first zoom.
    ASSERT_TRUE(DataZoom(document, inside));
    Draw(first);
    Draw(second);
    ASSERT_TRUE(DataZoom(document, inside));
    // The same rectangle is now read against the zoomed limits: 4 units over 480 pixels make 120
    // pixels per unit, so X runs from 2 + 96 / 120 = 2.8 to 2 + 288 / 120 = 4.4.
    ExpectLimits(first, {2.8, 4.4, 37.5, 62.5}, "zoomed twice");
    ASSERT_TRUE(DataUnzoom(document));
    ExpectLimits(first, {2, 6, 25, 75}, "unzoomed once");
}

TEST_F(TraceAnalysisTest, DataZoomAcrossEveryFrameChangesNothing)
{
    Trace& trace = AddTrace({1, 2, 3}, {10, 20, 30}, "t");
    FixAxes(trace);
    // The left edge at 50 lies outside the frame, which starts at 96.
    EXPECT_FALSE(DataZoom(document, {50, 576, 384, 768}));
    EXPECT_FALSE(document.IsModified());
    ExpectLimits(trace, {0, 10, 0, 100}, "crossing the left edge");
}

}
