// Automatic axis limits from the data of the traces: finite values only, and ranges beyond
// single precision, end to end from a data file to the labels of the axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "axes/Axis.h"
#include "axes/TickLabelText.h"
#include "axes/TickLayout.h"
#include "support/TraceAnalysisFixture.h"

namespace {

constexpr double Inf = HUGE_VAL;
constexpr double NaN = NAN;

// The label texts an axis draws.
std::vector<std::string> Labels(const Axis& axis)
{
    std::vector<std::string> labels;
    const std::optional<TickWalk> walk = WalkOf(axis);
    if (!walk)
        return labels;
    for (int64_t j : LabelIndices(*walk, axis.start, axis.logScale != 0))
        labels.push_back(FormatLabel(axis, j));
    return labels;
}

TEST_F(TraceAnalysisTest, AutomaticLimitsTakeTheFiniteValuesAndAnyMagnitude)
{
    struct Case {
        const char* what;
        std::vector<double> xs, ys;
        double xStart, xEnd, yStart, yEnd;  // after AutoLimits
        std::vector<std::string> xLabels;
    };
    const Case cases[] = {
        {"nan and inf", {1, Inf, 2, NaN, 3, -Inf}, {4, 5, NaN, Inf, 6, 7}, 1, 3, 4, 7,
         {"1", "1.5", "2", "2.5", "3"}},
        {"beyond 1e38", {1e39, 2e39, 5e39}, {-3e40, 0, 3e40}, 0, 5e39, -4e40, 3e40, {"0", "2e+039", "4e+039"}},
        {"below 1e-38", {1e-45, 2e-45, 4e-45}, {1e-300, 3e-300, 2e-300}, 1e-45, 4e-45, 1e-300, 3e-300,
         {"1e-045", "2e-045", "3e-045", "4e-045"}},
    };
    for (const Case& c : cases) {
        document.objects.DeleteAll();
        Trace& trace = AddTrace(c.xs, c.ys, c.what);
        document.Refresh();
        EXPECT_DOUBLE_EQ(trace.xAxis->start, c.xStart) << c.what;
        EXPECT_DOUBLE_EQ(trace.xAxis->end, c.xEnd) << c.what;
        EXPECT_DOUBLE_EQ(trace.yAxis->start, c.yStart) << c.what;
        EXPECT_DOUBLE_EQ(trace.yAxis->end, c.yEnd) << c.what;
        EXPECT_EQ(Labels(*trace.xAxis), c.xLabels) << c.what;
        EXPECT_FALSE(Labels(*trace.yAxis).empty()) << c.what;
    }
}

}
