/*
 * Checks the two stages of placing ticks. ChooseLinearLayout turns an axis range into a round
 * label step, a tick spacing and a first label; WalkOf then accepts or refuses the layout stored
 * in an axis, and the mark and label functions list the ticks of an accepted walk. The walk tests
 * set the layout by hand, so they do not depend on the first stage.
 */
#include "axes/TickLayout.h"

#include <cfloat>
#include <cmath>

#include "AxesTestSupport.h"
#include "axes/AxisMapping.h"
#include "axes/XAxis.h"

namespace {

TEST(TickLayoutTest, ChoosesRoundLinearSteps)
{
    struct Case {
        double start, end;
        double step, spacing, first;
    };
    // r is a quarter of the span, p the power of ten below it and m = r / p, which is raised to a
    // round multiplier. For 0.37 to 9.2, r is 2.2, so the step is 2.5. The spacing is half a step,
    // negative on a reversed axis, and first is the multiple of the step at or before the start:
    // -7 with step 5 gives -10.
    const Case cases[] = {
        {0.0, 1.0, 0.25, 0.125, 0.0},   // r 0.25: p 0.1, m 2.5
        {0.0, 100.0, 25.0, 12.5, 0.0},  // r 25: p 10, m 2.5
        {0.0, 4.0, 1.0, 0.5, 0.0},      // r 1: m 1 takes the first multiplier
        {0.0, 38.0, 10.0, 5.0, 0.0},    // r 9.5: multiplier 10
        {0.37, 9.2, 2.5, 1.25, 0.0},
        {10.0, 0.0, 2.5, -1.25, 10.0},  // reversed
        {-7.0, 13.0, 5.0, 2.5, -10.0},
        {5.0, 5.0, 1.0, 0.5, 5.0},      // equal limits: a step of 1
    };
    for (const Case& c : cases) {
        const std::optional<LinearLayout> layout = ChooseLinearLayout(c.start, c.end);
        ASSERT_TRUE(layout) << c.start << " .. " << c.end;
        EXPECT_FLOAT_EQ(float(layout->step), float(c.step)) << c.start << " .. " << c.end;
        EXPECT_FLOAT_EQ(float(layout->spacing), float(c.spacing)) << c.start << " .. " << c.end;
        EXPECT_FLOAT_EQ(float(layout->first), float(c.first)) << c.start << " .. " << c.end;
    }
}

TEST(TickLayoutTest, NoLinearLayoutWithoutAFiniteRange)
{
    // The last pair has finite limits, but their difference overflows to infinity.
    const std::pair<double, double> ranges[] = {
        {NAN, 1.0}, {0.0, INFINITY}, {-DBL_MAX, DBL_MAX},
    };
    for (const auto& [start, end] : ranges)
        EXPECT_FALSE(ChooseLinearLayout(start, end)) << start << " .. " << end;
}

// Ranges float32 cannot hold (beyond 1.7e38, below 1.2e-38) are laid out in double, exactly as
// far as the round steps go.
TEST(TickLayoutTest, RangesBeyondSinglePrecisionAreLaidOutInDouble)
{
    struct Case {
        double start, end;
        double step, spacing, first;
    };
    const Case cases[] = {
        {0.0, 4e39, 1e39, 5e38, 0.0},
        {-1e300, 1e300, 5e299, 2.5e299, -1e300},
        {1e300, 1e300 + 1e290, 2.5e289, 1.25e289, 1e300},
        {0.0, 4e-40, 1e-40, 5e-41, 0.0},
        {3e-45, 1.1e-44, 2.5e-45, 1.25e-45, 2.5e-45},
        {-4e-310, 0.0, 1e-310, 5e-311, -4e-310},
        {0.0, 2e39, 5e38, 2.5e38, 0.0},
    };
    for (const Case& c : cases) {
        const std::optional<LinearLayout> layout = ChooseLinearLayout(c.start, c.end);
        ASSERT_TRUE(layout) << c.start << " .. " << c.end;
        EXPECT_DOUBLE_EQ(layout->step, c.step) << c.start << " .. " << c.end;
        EXPECT_DOUBLE_EQ(layout->spacing, c.spacing) << c.start << " .. " << c.end;
        // The tolerance is a fraction of the step, since first may be zero, where a relative
        // comparison would allow no error at all.
        EXPECT_NEAR(layout->first, c.first, 1e-12 * c.step) << c.start << " .. " << c.end;
    }
}

class TickWalkTest : public AxesTest {
protected:
    // An X axis from start to end, 6 inches at (1, 1), with the layout given.
    XAxis Make(double start, double end, double first, double spacing, int16_t interval, int16_t logScale = 0)
    {
        XAxis axis;
        axis.owner = &view;
        axis.length = 6.0f;
        axis.x = axis.y = 1.0f;
        axis.start = start;
        axis.end = end;
        axis.logScale = logScale;
        // The scale needs the length, limits and logScale set above. The layout is filled in
        // afterwards, so it is the one given whatever ComputeScale does.
        axis.ComputeScale();
        axis.ticks.firstLabel = first;
        axis.ticks.spacing = spacing;
        axis.ticks.labelInterval = interval;
        return axis;
    }
    static std::vector<double> Positions(const std::vector<TickMark>& marks)
    {
        std::vector<double> positions;
        // On a log axis position is the whole decade and fraction the log10 of the minor's
        // multiplier, so their sum is the full exponent.
        for (const TickMark& m : marks)
            positions.push_back(m.position + m.fraction);
        return positions;
    }
};

TEST_F(TickWalkTest, LinearMarksAndLabels)
{
    const XAxis axis = Make(0.0, 1.0, 0.0, 0.25, 2);
    const std::optional<TickWalk> walk = WalkOf(axis);
    ASSERT_TRUE(walk);
    const std::vector<TickMark> marks = LinearTickMarks(*walk, AxisMapping::Of(axis));
    EXPECT_EQ(Positions(marks), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_TRUE(marks[0].major);
    EXPECT_FALSE(marks[1].major);
    // An interval of 2 labels every second tick: indices 0, 2 and 4 stand for 0, 0.5 and 1.
    EXPECT_EQ(LabelIndices(*walk, axis.start, false), (std::vector<int64_t>{0, 2, 4}));
}

TEST_F(TickWalkTest, LogMarksWithMinorsInsideTheSpan)
{
    const XAxis axis = Make(1.0, 2000.0, 0.0, 0.1, 10, 1);
    const std::optional<TickWalk> walk = WalkOf(axis);
    ASSERT_TRUE(walk);
    const std::vector<TickMark> marks = LogTickMarks(*walk, AxisMapping::Of(axis));
    // Four decades (1, 10, 100, 1000), eight minors (2 to 9) in each of the three full ones, and
    // 2000 alone after 1000. The first decade fills indices 0 to 8, so index 9 is 10 and index 10
    // is 20.
    ASSERT_EQ(marks.size(), 4u + 3 * 8 + 1);
    EXPECT_TRUE(marks[9].major);
    EXPECT_DOUBLE_EQ(marks[9].position, 1.0);
    EXPECT_DOUBLE_EQ(marks[10].fraction, std::log10(2.0));
    EXPECT_DOUBLE_EQ(marks.back().position, 3.0);  // 2000: the last minor inside the span
    // With a spacing of 0.1, ten steps make one decade.
    EXPECT_EQ(LabelIndices(*walk, axis.start, true), (std::vector<int64_t>{0, 10, 20, 30}));
}

TEST_F(TickWalkTest, LayoutsThatCannotBeWalked)
{
    struct Case {
        const char* what;
        XAxis axis;
    };
    // In the last case both numbers are finite, but 1e308 - (-1e308) exceeds the double range.
    Case cases[] = {
        {"spacing 0", Make(0, 1, 0, 0.0, 2)},
        {"spacing infinite", Make(0, 1, 0, INFINITY, 2)},
        {"interval 0", Make(0, 1, 0, 0.5, 0)},
        {"interval negative", Make(0, 1, 0, 0.5, -2)},
        {"first label infinite", Make(0, 1, -INFINITY, 0.5, 2)},
        {"log end not positive", Make(1, -3, 0, 0.1, 10, 1)},
        {"log start not positive", Make(0, 100, 0, 0.1, 10, 1)},
        {"span overflowing", Make(0, 1e308, -1e308, 1e300, 2)},
    };
    for (Case& c : cases)
        EXPECT_FALSE(WalkOf(c.axis)) << c.what;
}

TEST_F(TickWalkTest, WalksAreCapped)
{
    // A walk of 1e300 / 1e-300 steps, and one just over the cap, give nothing; one at the cap
    // gives all of its marks; one far before the origin gives only those near and after it.
    const XAxis huge = Make(-1e300, 1e300, -1e300, 1e-300, 1);
    // WalkOf accepts this layout; it is the listing functions that apply the cap and return
    // nothing.
    EXPECT_TRUE(LinearTickMarks(*WalkOf(huge), AxisMapping::Of(huge)).empty());
    EXPECT_TRUE(LabelIndices(*WalkOf(huge), huge.start, false).empty());

    const double step = 1.0 / double(MaxTicks);
    const XAxis over = Make(0.0, 1.0 + step, 0.0, step, 1);
    EXPECT_TRUE(LinearTickMarks(*WalkOf(over), AxisMapping::Of(over)).empty());
    // Ending half a step short leaves indices 0 to MaxTicks - 1, and keeps rounding from deciding
    // whether a last tick counts.
    const XAxis at = Make(0.0, 1.0 - step / 2, 0.0, step, 1);
    EXPECT_EQ(LinearTickMarks(*WalkOf(at), AxisMapping::Of(at)).size(), size_t(MaxTicks));

    // Zero lies 1e12 steps after the first label, so the listing has to skip ahead, and the
    // indices need 64 bits. Those labelled are multiples of 5 and stand for 0, 5 and 10.
    const XAxis far = Make(0.0, 10.0, -1e12, 1.0, 5);
    const std::vector<TickMark> marks = LinearTickMarks(*WalkOf(far), AxisMapping::Of(far));
    ASSERT_FALSE(marks.empty());
    EXPECT_LE(marks.size(), 20u);
    EXPECT_LE(marks.front().position, 0.0);
    EXPECT_EQ(marks.back().position, 10.0);
    EXPECT_EQ(LabelIndices(*WalkOf(far), far.start, false),
              (std::vector<int64_t>{1000000000000, 1000000000005, 1000000000010}));
}

}  // namespace
