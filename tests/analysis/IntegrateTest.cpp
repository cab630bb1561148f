/*
 * Compares Integrate with areas worked out by hand, then checks the command that logs them and the
 * limits read from a pixel rectangle. The tests build their traces with AddTrace, which writes the
 * points to a data file and reads them back, so the rows arrive in file order. IntegrateCommand
 * reports through the fixture's log, whose digits setting shapes the text. LimitsFromFocusRect
 * depends on the mapping that drawing sets, so FixAxes has to come first.
 */
#include "analysis/Integrate.h"

#include <cmath>
#include <limits>

#include "support/TraceAnalysisFixture.h"

namespace {

TEST_F(TraceAnalysisTest, IntegrateByTrapezoids)
{
    std::vector<double> xs, doubled;
    for (int i = 0; i <= 10; ++i) {
        xs.push_back(i);
        doubled.push_back(2.0 * i);
    }
    Trace& line = AddTrace(xs, doubled, "y = 2x");
    Trace& squares = AddTrace({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16}, "y = x^2");
    // For y = 2x the area is end^2 - start^2: 2.2 to 2.6 gives 6.76 - 4.84 = 1.92, with no data
    // point between the limits. The squares show that trapezoids are summed: 0.5 + 2.5 + 6.5 +
    // 12.5 = 22, where the true integral is about 21.33. Limits in descending order, 7 to 3, give
    // 0 and not a negative area.
    struct Case {
        Trace& trace;
        double start, end, expected;
    };
    // The end pieces interpolate with order 2, exact for a line also outside the data.
    const Case cases[] = {
        {line, 0, 10, 100},         {line, 5, 5, 0},     {line, 7, 3, 0},
        {line, 2.2, 2.6, 1.92},     {line, 2, 2.6, 2.76}, {line, -5, 15, 200},
        {line, 11, 15, 104},        {line, -5, -1, -24},  {squares, 0, 4, 22},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Integrate(c.trace, c.start, c.end), c.expected, 1e-9)
            << c.trace.name << " from " << c.start << " to " << c.end;
    // A NaN limit has to come out as NaN, not as the 0 of an empty or reversed range.
    EXPECT_TRUE(std::isnan(Integrate(line, std::numeric_limits<double>::quiet_NaN(), 1)));
}

TEST_F(TraceAnalysisTest, IntegratesOverThePointsInXOrder)
{
    // x = 0 ... 10 in three row orders, with y = 2x (where trapezoids in any order of the rows
    // happen to add up to the area) and y = x^2 (where they do not): every order of the rows
    // gives the area of the ascending rows.
    std::vector<double> ascending, descending, shuffled;
    for (int i = 0; i <= 10; ++i) {
        ascending.push_back(i);
        descending.push_back(10 - i);
        // 7 and 11 share no factor, so this gives 0, 7, 3, 10, 6, 2, 9, 5, 1, 8, 4: each x once,
        // without a random generator.
        shuffled.push_back((i * 7) % 11);
    }
    const auto map = [](std::vector<double> xs, double (*f)(double)) {
        for (double& x : xs)
            x = f(x);
        return xs;
    };
    const auto line = [](double x) { return 2 * x; };
    const auto square = [](double x) { return x * x; };
    struct Case {
        const char* what;
        std::vector<double> xs;
        double (*f)(double);
        double start, end, expected;
    };
    // For x^2 from 2.5 to 8.5 the pieces are 3.8125 up to 3, 162.5 from 3 to 8 and 34.0625 beyond
    // 8, in sum 200.375.
    const Case cases[] = {
        {"2x descending, 0 to 10", descending, line, 0, 10, 100},
        {"2x shuffled, 2.2 to 7.5", shuffled, line, 2.2, 7.5, 51.41},
        {"2x descending, -5 to 15", descending, line, -5, 15, 200},
        {"x^2 descending, 0 to 10", descending, square, 0, 10, 335},
        {"x^2 shuffled, 0 to 10", shuffled, square, 0, 10, 335},
        {"x^2 shuffled, 2.5 to 8.5", shuffled, square, 2.5, 8.5, 200.375},
    };
    for (const Case& c : cases) {
        Trace& rows = AddTrace(c.xs, map(c.xs, c.f), c.what);
        Trace& sorted = AddTrace(ascending, map(ascending, c.f), "ascending");
        EXPECT_NEAR(Integrate(rows, c.start, c.end), c.expected, 1e-9) << c.what;
        // Compared exactly: rounding depends on the order of additions, so the row order must not
        // reach the sum at all.
        EXPECT_EQ(Integrate(rows, c.start, c.end), Integrate(sorted, c.start, c.end)) << c.what;
    }
}

TEST_F(TraceAnalysisTest, IntegrateCommandLogs)
{
    std::vector<double> xs, doubled;
    for (int i = 0; i <= 10; ++i) {
        xs.push_back(i);
        doubled.push_back(2.0 * i);
    }
    Trace& trace = AddTrace(xs, doubled, "1-RUN1.DAT");
    const IntegrationResult whole = IntegrateCommand(trace, 0, 10, log);
    EXPECT_EQ(whole.text, "100");
    const IntegrationResult none = IntegrateCommand(trace, 5, 5, log);
    EXPECT_EQ(none.area, 0.0);
    EXPECT_EQ(none.text, "0");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1-RUN1.DAT-- Integration from X = 0 to 10", "100",
                                                   "1-RUN1.DAT-- Integration from X = 5 to 5", "0"}));

    log.lines.clear();
    log.digits = 17;
    // A header line holds at most 79 characters, and the name gives way, not the limits: the tail
    // takes 49, which leaves 30 of the 100 letters.
    trace.name = std::string(100, 'N');
    IntegrateCommand(trace, 0.1, 10, log);
    const std::string tail = "-- Integration from X = 0.10000000000000001 to 10";
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], std::string(79 - tail.size(), 'N') + tail);
    EXPECT_EQ(log.lines[1], FormatG(Integrate(trace, 0.1, 10), 17));
}

TEST_F(TraceAnalysisTest, IntegrationLimitsFromTheFocusRectangle)
{
    Trace& trace = AddTrace({0, 10}, {0, 100}, "t");
    FixAxes(trace);
    // The frame starts one inch (96 pixels) from the left; 240 pixels are 5 units of X.
    const std::optional<IntegrationLimits> limits = LimitsFromFocusRect(trace, {96, 100, 336, 200});
    ASSERT_TRUE(limits);
    EXPECT_DOUBLE_EQ(limits->start, 0.0);
    EXPECT_DOUBLE_EQ(limits->end, 5.0);
    // A rectangle without width yields no limits, rather than a range from 0 to 0.
    EXPECT_FALSE(LimitsFromFocusRect(trace, {96, 100, 96, 200}));
}

}
