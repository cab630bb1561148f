// The fit options of the fit dialogs: statistics in the log, weights from the error bars, least
// squares on y, residuals and the confidence band, on traces of data files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/FitStatistics.h"
#include "data/ErrorTrace.h"
#include "data/MemTrace.h"
#include "document/FitCommand.h"
#include "support/TraceAnalysisFixture.h"

namespace {

using Lines = std::vector<std::string>;

class FitOptionsTest : public TraceAnalysisTest {
protected:
    // A trace "1-RUN1.DAT" of the rows (x, y, sigma) of a new file, with error bars from the
    // third column when errorBars.
    Trace& AddRows(const std::vector<std::array<double, 3>>& rows, bool errorBars)
    {
        std::string text;
        for (const auto& row : rows)
            text += FormatRoundTrip(row[0], 17) + " " + FormatRoundTrip(row[1], 17) + " " +
                    FormatRoundTrip(row[2], 17) + "\n";
        ColumnFile& file = AddFile("rows" + std::to_string(++files) + ".dat", text);
        Trace* trace = &Append(Trace::MakeWithNewAxes(&view, file));
        if (errorBars) {
            auto withBars = std::make_unique<ErrorTrace>(*trace);
            std::unique_ptr<visibleobject> old = document.objects.Remove(trace);
            trace = withBars.get();
            document.objects.AddIfAbsent(std::move(withBars));
        }
        trace->name = "1-RUN1.DAT";
        return *trace;
    }

    FitOutcome Fit(Trace& trace, FitModel model, double xStart, double xEnd, const FitOptions& options,
                   FitSampling sampling = FitSampling::UseXData)
    {
        FitRequest request;
        request.model = model;
        request.xStart = xStart;
        request.xEnd = xEnd;
        request.sampling = sampling;
        request.options = options;
        return FitTrace(document, trace, request, host, log);
    }

    // The trace of the document named name, or null.
    MemTrace* Named(const std::string& name)
    {
        for (const auto& object : document.objects)
            if (auto* trace = dynamic_cast<MemTrace*>(object.get()); trace && trace->name == name)
                return trace;
        return nullptr;
    }

    MemoryLog log;
};

FitOptions Statistics()
{
    FitOptions options;
    options.statistics = true;
    return options;
}

// y = 1, 3, 2 at x = 1, 2, 3: c = (1, 0.5), chi-square 1.5 on 1 degree of freedom; Sxx = 2, so
// s(c1) = sqrt(1.5 / 2), s(c0) = sqrt(1.5 (1/3 + 2^2 / 2)); R^2 = 1 - 1.5 / 2.
TEST_F(FitOptionsTest, StatisticsFollowTheFitsLines)
{
    Trace& trace = AddRows({{{1, 1, 1}, {2, 3, 1}, {3, 2, 1}}}, false);
    ASSERT_NE(Fit(trace, FitModel::Polynomial, 1, 3, Statistics()).trace, nullptr);
    EXPECT_EQ(log.lines, (Lines{"1-RUN1.DAT-- polynomial fit of order 1", "chi square = 1.5", "c[0] = 1",
                                "c[1] = 0.5", "s(c[0]) = 1.87083", "s(c[1]) = 0.866025", "degrees of freedom = 1",
                                "reduced chi square = 1.5", "R squared = 0.25",
                                "errors scaled by reduced chi square"}));
}

// The same points with sigma 2 and a fourth row of sigma 0: that row is left out, chi-square is
// the weighted one and the errors are sigma sqrt(diag (A^T A)^-1), not rescaled.
TEST_F(FitOptionsTest, WeightsComeFromTheErrorBars)
{
    FitOptions options = Statistics();
    options.weights = true;
    Trace& trace = AddRows({{{1, 1, 2}, {2, 3, 2}, {3, 2, 2}, {3.5, 100, 0}}}, true);
    ASSERT_NE(Fit(trace, FitModel::Polynomial, 1, 3.5, options).trace, nullptr);
    EXPECT_EQ(log.lines, (Lines{"1-RUN1.DAT-- polynomial fit of order 1", "chi square = 0.375", "c[0] = 1",
                                "c[1] = 0.5",
                                "weighted by 1/error^2, 1 point left out (error not a finite number above 0)",
                                "s(c[0]) = 3.05505", "s(c[1]) = 1.41421", "degrees of freedom = 1",
                                "reduced chi square = 0.375", "R squared = 0.25"}));

    Trace& plain = AddRows({{{1, 1, 2}, {2, 3, 2}, {3, 2, 2}}}, false);
    log.lines.clear();
    const size_t objects = document.objects.GetCount();
    EXPECT_EQ(Fit(plain, FitModel::Polynomial, 1, 3, options).refusal, FitRefusal::NoErrorBars);
    EXPECT_EQ(document.objects.GetCount(), objects);
    EXPECT_TRUE(log.lines.empty());
}

// A Gaussian peak of height 3 with noise that dips below 0: the fit of ln |y| is far off, least
// squares on y finds the peak.
TEST_F(FitOptionsTest, LeastSquaresOnYRefinesTheLogarithmicFit)
{
    std::vector<std::array<double, 3>> rows;
    for (int i = 0; i <= 40; ++i) {
        const double x = -4.0 + 0.2 * i;
        const double noise = 0.3 * std::sin(12.9898 * i) * std::cos(78.233 * i);
        rows.push_back({x, 3.0 * std::exp(-0.5 * x * x) + noise, 1.0});
    }
    Trace& trace = AddRows(rows, false);
    host.answers.push_back(MessageAnswer::Yes);  // the negative data: absolute values
    FitOptions options;
    options.leastSquares = true;
    const FitOutcome outcome = Fit(trace, FitModel::Gaussian, -4, 4, options);
    ASSERT_NE(outcome.trace, nullptr);
    EXPECT_FALSE(outcome.notConverged);
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.lines[0], "1-RUN1.DAT-- fit to y = a exp(-b^2 (x-xo)^2)");
    EXPECT_TRUE(log.lines[3].starts_with("least squares on y: converged in ")) << log.lines[3];
    EXPECT_TRUE(log.lines[4].starts_with("a= 3.")) << log.lines[4];
    EXPECT_TRUE(log.lines[5].starts_with("chi square = ")) << log.lines[5];
    // The curve drawn is the refined one: near 3 at the peak.
    ASSERT_GT(outcome.trace->GetPointCount(), 20);
    EXPECT_NEAR(outcome.trace->yColumn->GetValue(20), 3.0, 0.2);
}

TEST_F(FitOptionsTest, LeastSquaresThatDoNotConvergeKeepTheLogarithmicFit)
{
    // A point at x = 0 under a falling power: a x^n with n < 0 is infinite there.
    Trace& trace = AddRows({{{0, 5, 1}, {1, 1, 1}, {2, 0.25, 1}, {3, 0.11, 1}, {4, 0.0625, 1}}}, false);
    host.answers.push_back(MessageAnswer::Yes);
    FitOptions options;
    options.leastSquares = true;
    const FitOutcome outcome = Fit(trace, FitModel::Power, 0, 4, options, FitSampling::EvenXValues);
    ASSERT_NE(outcome.trace, nullptr);
    EXPECT_TRUE(outcome.notConverged);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[3], "least squares on y: did not converge");
}

// y = 1, 3, 2 at x = 1, 2, 3: the residuals -0.5, 1, -0.5 on a Y axis of their own; the band at
// x = 2 (the mean) is 1 + 0.5 2 -/+ t(0.975, 1) sqrt(1.5 / 3).
TEST_F(FitOptionsTest, ResidualsAndBandsAreTracesAppendedAfterTheFit)
{
    Trace& trace = AddRows({{{1, 1, 1}, {2, 3, 1}, {3, 2, 1}}}, false);
    FitOptions options;
    options.residuals = true;
    options.bands = true;
    const size_t objects = document.objects.GetCount();
    MemTrace* fitted = Fit(trace, FitModel::Polynomial, 1, 3, options).trace;
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(log.lines.size(), 4u);
    ASSERT_EQ(document.objects.GetCount(), objects + 5);
    MemTrace* residuals = Named("1-RUN1.DAT (res)");
    MemTrace* low = Named("1-RUN1.DAT (lo95)");
    MemTrace* high = Named("1-RUN1.DAT (hi95)");
    ASSERT_TRUE(residuals && low && high);
    const std::vector<visibleobject*> order{fitted, residuals->yAxis, residuals, low, high};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(document.objects.GetAt(objects + 1 + i), order[i]) << i;  // 1-based
    EXPECT_NE(residuals->yAxis, trace.yAxis);
    EXPECT_EQ(residuals->yAxis->x, trace.xAxis->x + trace.xAxis->length);  // at the X axis's right end
    EXPECT_EQ(residuals->xAxis, trace.xAxis);
    for (const MemTrace* bound : {low, high}) {
        ASSERT_TRUE(bound->pen);
        EXPECT_EQ(bound->pen->Style(), int16_t(PenStyle::Dash));
        EXPECT_FALSE(bound->symbolFont);
    }
    ASSERT_EQ(residuals->GetPointCount(), 3);
    const double expected[] = {-0.5, 1.0, -0.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(residuals->xColumn->GetValue(i), i + 1.0);
        EXPECT_NEAR(residuals->yColumn->GetValue(i), expected[i], 1e-12);
    }
    ASSERT_EQ(low->GetPointCount(), 3);
    ASSERT_EQ(high->GetPointCount(), 3);
    const double half = StudentQuantile975(1) * std::sqrt(1.5 / 3.0);
    EXPECT_NEAR(low->yColumn->GetValue(1), 2.0 - half, 1e-12);
    EXPECT_NEAR(high->yColumn->GetValue(1), 2.0 + half, 1e-12);
    EXPECT_GT(high->yColumn->GetValue(0) - low->yColumn->GetValue(0), 2.0 * half);
}

}
