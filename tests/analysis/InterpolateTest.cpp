/*
 * Checks polynomial interpolation through the points around an x, then the command that marks and
 * logs the result. The first test calls Interpolate directly on small tables, mostly squares, so a
 * wrong choice of points or degree changes the value. The command tests also pass a device context
 * and the fixture's log, and they show that a refused order leaves both the log and the trace's
 * mark untouched.
 */
#include "analysis/Interpolate.h"

#include <cmath>
#include <limits>

#include "support/TraceAnalysisFixture.h"
#include "data/MemTrace.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(TraceAnalysisTest, InterpolateByNeville)
{
    // An order of n takes n + 1 neighbouring points in X order. With xs 0, 1, 2, 1 and order 2 at
    // 1.5 these are 1, 1 and 2; the second 1 is dropped, and the line through (1, 1) and (2, 4)
    // gives 2.5. When the row (1, 5) comes first, it is the one that stays, and the line to (2, 4)
    // gives 4.5.
    struct Case {
        const char* what;
        std::vector<double> xs, ys;
        double x;
        int order;
        double expected;
    };
    const std::vector<double> squaresX = {0, 1, 2, 3}, squaresY = {0, 1, 4, 9};
    const Case cases[] = {
        {"quadratic through 0, 1, 2", squaresX, squaresY, 1.5, 2, 2.25},
        // FindNeighbours(2, 1.5) starts one below the last point under 1.5: points 0 and 1.
        {"linear through 0, 1", squaresX, squaresY, 1.5, 1, 1.5},
        {"cubic", squaresX, squaresY, 2.5, 3, 6.25},
        {"on a point", squaresX, squaresY, 2.0, 2, 4.0},
        {"extrapolated", squaresX, squaresY, 5.0, 2, 25.0},
        {"rows out of X order", {3, 0, 2, 1}, {9, 0, 4, 1}, 1.5, 2, 2.25},
        {"order above the points: all points", {0, 1, 2}, {0, 1, 4}, 1.5, 3, 2.25},
        {"equal X: the first row stays, one degree less", {0, 1, 2, 1}, {0, 1, 4, 5}, 1.5, 2, 2.5},
        {"equal X kept from the first row", {1, 0, 1, 2}, {5, 0, 1, 4}, 1.5, 2, 4.5},
        {"all X equal: the first row's value", {2, 2, 2}, {7, 8, 9}, 0.5, 2, 7.0},
    };
    for (const Case& c : cases) {
        Trace& trace = AddTrace(c.xs, c.ys, c.what);
        EXPECT_NEAR(Interpolate(trace, c.x, c.order), c.expected, 1e-12) << c.what;
    }
    EXPECT_TRUE(std::isnan(Interpolate(AddTrace(squaresX, squaresY, "nan"), NaN, 2)));
}

TEST_F(TraceAnalysisTest, InterpolateCommandMarksAndLogs)
{
    Trace& trace = AddTrace({0, 1, 2, 3}, {0, 1, 4, 9}, "1-RUN1.DAT");
    // The mark is placed in page units, so the trace needs its axes fixed and its mapping set by a
    // drawing before the command runs.
    FixAxes(trace);
    auto dc = ViewDC();
    const std::optional<InterpolationResult> result = InterpolateCommand(trace, 1.5, 2, *dc, log);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->y, 2.25);
    EXPECT_EQ(result->text, "2.25");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1-RUN1.DAT-- Interpolation of order 2: ", "     1.5,2.25"}));
    // The mark: a vertical line from the X axis up to (1.5, 2.25), 1500 / 10 * 5 and 2.25 * 40 units.
    EXPECT_EQ(trace.cursorMark, (Point{750, 90}));
    ASSERT_EQ(dc->CallsOf(CallKind::LineTo).size(), 1u);
    // Under this raster operation a second drawing of the same line restores the pixels, so a mark
    // can be removed without repainting.
    EXPECT_EQ(dc->CallsOf(CallKind::LineTo)[0].rop, RasterOp::NotXorPen);

    log.lines.clear();
    // The log's digits apply to both numbers: 2/3 and its square 4/9 are each rounded to ten
    // significant digits.
    log.digits = 10;
    InterpolateCommand(trace, 2.0 / 3.0, 2, *dc, log);
    EXPECT_EQ(log.lines.at(1), "     0.6666666667,0.4444444444");
}

TEST_F(TraceAnalysisTest, InterpolateCommandRefusesOrdersBeyondTheLimit)
{
    Trace& four = AddTrace({0, 1, 2, 3}, {0, 1, 4, 9}, "four");
    std::vector<double> xs;
    for (int i = 0; i < 12; ++i)
        xs.push_back(i);
    Trace& twelve = AddTrace(xs, xs, "twelve");
    // A trace without points, borrowing from four; its limit is 0, so even order 1 is refused.
    MemTrace none(four, {}, {});
    none.name = "none";
    // The limit is the number of points, capped at 10. Order 4 is therefore accepted for four
    // points, although they determine a cubic at most; Interpolate then uses all of them.
    EXPECT_EQ(InterpolationOrderLimit(four), 4);
    EXPECT_EQ(InterpolationOrderLimit(twelve), 10);
    EXPECT_EQ(InterpolationOrderLimit(none), 0);

    auto dc = ViewDC();
    struct Case {
        Trace& trace;
        int order;
        bool accepted;
    };
    const Case cases[] = {{four, 0, false}, {four, -1, false}, {four, 4, true},  {four, 5, false},
                          {twelve, 10, true}, {twelve, 11, false}, {none, 1, false}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the line count below belongs to this call alone: a header
        // and a value, or nothing.
        log.lines.clear();
        const auto result = InterpolateCommand(c.trace, 1.5, c.order, *dc, log);
        EXPECT_EQ(result.has_value(), c.accepted) << c.trace.name << " order " << c.order;
        EXPECT_EQ(log.lines.size(), c.accepted ? 2u : 0u) << c.trace.name << " order " << c.order;
    }
    EXPECT_FALSE(none.cursorMark);
}

}
