/*
 * Runs the fit command on a document held in memory, with a scripted host in place of the user and
 * a log that keeps its lines. A test builds a trace, fills in a request and calls FitTrace, which
 * returns either a new trace or the reason for refusing. The checks then cover the three places
 * where a fit leaves its mark: the log, the document's object list with its modified flag, and the
 * host's messages, progress and wait cursor. Expected parameters come from data constructed so
 * that the answer is known beforehand.
 */
#include "document/FitCommand.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "model/HeadlessPageView.h"
#include "model/Messages.h"
#include "base/NumberFormat.h"
#include "support/MemoryLog.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Lines = std::vector<std::string>;

// A graph holding one trace "1-RUN1.DAT" on fixed axes X 0 ... 10 and Y 0 ... 100, so that the
// zero substitutes are 1e-11 for x and 1e-10 for y.
class FitCommandTest : public testing::Test {
protected:
    // The view keeps to the document and the measuring device context it is given here, so both
    // are declared before it.
    FitCommandTest() : measuring(RecordingDC::ScreenCaps(10, 10), {960, 960}), view(&document, measuring, {960, 960}) {}

    // Replaces whatever the graph held.
    Trace& AddTrace(const std::vector<double>& xs, const std::vector<double>& ys)
    {
        // This destroys the trace and axes of an earlier call, so references from that call must
        // not be used afterwards.
        document.objects.DeleteAll();
        auto xAxis = std::make_unique<XAxis>(&view, 0.0, 10.0, 5.0f, 1.0f, 1.0f);
        auto yAxis = std::make_unique<YAxis>(&view, 0.0, 100.0, 4.0f, 1.0f, 1.0f);
        // With automatic limits on, Refresh would take the limits from the data, and the zero
        // substitutes that depend on the axis ranges would change with every case.
        xAxis->autoLimits = yAxis->autoLimits = 0;
        Trace settings;
        settings.xAxis = xAxis.get();
        settings.yAxis = yAxis.get();
        settings.lineWidth = 0.02f;
        settings.sortOnX = 1;
        auto trace = std::make_unique<MemTrace>(settings, xs, ys);
        trace->name = "1-RUN1.DAT";
        Trace& added = *trace;
        document.objects.AddIfAbsent(std::move(trace));
        // The trace refers to its axes by plain pointers; the document's list owns them, and
        // moving the unique_ptr leaves their addresses unchanged.
        document.objects.AddIfAbsent(std::move(xAxis));
        document.objects.AddIfAbsent(std::move(yAxis));
        document.Refresh();
        // Building the graph must not count as a modification, since the tests read this flag to
        // see whether the fit changed the document.
        document.SetModifiedFlag(false);
        return added;
    }

    // Drops the refusal, for tests that need no more than the trace or its absence.
    MemTrace* Fit(Trace& trace, const FitRequest& request) { return Outcome(trace, request).trace; }
    FitOutcome Outcome(Trace& trace, const FitRequest& request) { return FitTrace(document, trace, request, host, log); }

    static std::vector<double> Values(const DataColumn* column)
    {
        return {column->GetValues().begin(), column->GetValues().end()};
    }

    ScriptedHost host;
    ScriptedDialogs dialogs;
    ProgramState programState;
    MemoryLog log;
    AnzaDoc document{dialogs.With(host), programState};
    RecordingDC measuring;
    HeadlessPageView view;
};

// Sampling and point count are left at their defaults, which the tests below see as 60 even X
// values.
FitRequest Request(FitModel model, double xStart, double xEnd, int order = 1)
{
    FitRequest request;
    request.model = model;
    request.order = order;
    request.xStart = xStart;
    request.xEnd = xEnd;
    return request;
}

// Every model on data whose residuals in the variables fitted are orthogonal to the basis, so that
// the parameters are exact and chi-square is the sum of the residuals' squares.
TEST_F(FitCommandTest, LogsTheParametersAndChiSquareOfEachModel)
{
    const double e = std::exp(1.0);
    // Multiplying y by exp(r) adds r to ln y, so r is the residual in the variable that the
    // logarithmic models fit.
    const auto scaled = [](std::vector<double> ys, const std::vector<double>& r) {
        for (size_t i = 0; i < ys.size(); ++i)
            ys[i] *= std::exp(r[i]);
        return ys;
    };
    struct Case {
        const char* what;
        FitModel model;
        int order;
        std::vector<double> xs, ys;
        Lines lines;
    };
    // For the polynomial, 1 + 0.5 x gives 1.5, 2 and 2.5 against the data 1, 3 and 2. The
    // residuals -0.5, 1 and -0.5 have squares that add up to 1.5. For the Gaussian, the residuals
    // 0.1, -0.3, 0.3 and -0.1 sum to zero when weighted by 1, x and x^2, so they do not shift the
    // parameters, and their squares add up to 0.2.
    const Case cases[] = {
        {"polynomial", FitModel::Polynomial, 1, {1, 2, 3}, {1, 3, 2},
         {"1-RUN1.DAT-- polynomial fit of order 1", "chi square = 1.5", "c[0] = 1", "c[1] = 0.5"}},
        {"power", FitModel::Power, 0, {1, e, e * e}, scaled({3, 3 * e * e, 3 * e * e * e * e}, {0.1, -0.2, 0.1}),
         {"1-RUN1.DAT-- fit to y = a x^n", "a= 3 n= 2", "chi square = 0.06"}},
        {"exponential", FitModel::Exponential, 0, {0, 1, 2},
         scaled({2, 2 * std::exp(0.5), 2 * e}, {0.1, -0.2, 0.1}),
         {"1-RUN1.DAT-- fit to y = a exp(bx)", "a= 2 b= 0.5", "chi square = 0.06"}},
        {"Gaussian", FitModel::Gaussian, 0, {0, 1, 2, 3},
         scaled({2 * std::exp(-4.0), 2, 2 * std::exp(-4.0), 2 * std::exp(-16.0)}, {0.1, -0.3, 0.3, -0.1}),
         {"1-RUN1.DAT-- fit to y = a exp(-b^2 (x-xo)^2)", "a= 2 b^2= 4 xo =1", "chi square = 0.2"}},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        Trace& trace = AddTrace(c.xs, c.ys);
        EXPECT_NE(Fit(trace, Request(c.model, c.xs.front(), c.xs.back(), c.order)), nullptr) << c.what;
        EXPECT_EQ(log.lines, c.lines) << c.what;
        // No question is asked although some cases contain x = 0: the exponential and Gaussian
        // models take the logarithm of y alone.
        EXPECT_TRUE(host.messages.empty()) << c.what;
    }
}

TEST_F(FitCommandTest, AddsTheFittedCopyOfTheSource)
{
    Trace& trace = AddTrace({1, 2, 3}, {2, 4, 6});
    MemTrace* fitted = Fit(trace, Request(FitModel::Polynomial, 1, 3));
    ASSERT_NE(fitted, nullptr);
    EXPECT_TRUE(document.objects.Contains(fitted));
    EXPECT_EQ(fitted->name, "1-RUN1.DAT (fit)");
    EXPECT_EQ(fitted->xAxis, trace.xAxis);
    EXPECT_EQ(fitted->yAxis, trace.yAxis);
    EXPECT_EQ(fitted->pen, trace.pen);
    EXPECT_EQ(fitted->lineWidth, 0.02f);
    EXPECT_EQ(fitted->sortOnX, 1);
    EXPECT_TRUE(document.IsModified());
    // The depth shows that each wait cursor was taken back, the other count that one was shown at
    // all.
    EXPECT_EQ(host.waitCursorDepth, 0);
    EXPECT_GT(host.waitCursorShown, 0);

    // 60 even X values from X start to X end, inclusive; y = 2 x.
    ASSERT_EQ(fitted->GetPointCount(), 60);
    EXPECT_EQ(fitted->xColumn->GetValue(0), 1.0);
    // The last value is reached by steps of 2 / 59, so it may be off by rounding, while the first
    // is X start itself.
    EXPECT_NEAR(fitted->xColumn->GetValue(59), 3.0, 1e-15);
    for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(fitted->yColumn->GetValue(i), 2 * fitted->xColumn->GetValue(i), 1e-13);

    MemTrace* second = Fit(trace, Request(FitModel::Polynomial, 1, 3));
    ASSERT_NE(second, nullptr);
    // The name is already taken by the first fit, so a dot is appended to keep the two apart.
    EXPECT_EQ(second->name, "1-RUN1.DAT (fit).");
}

TEST_F(FitCommandTest, AStoppedFitChangesNothing)
{
    // Many points and a high order give the fit enough work to report its progress, which is where
    // a stop is noticed.
    std::vector<double> xs(40000);
    std::vector<double> ys(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = 10.0 * double(i) / double(xs.size());
        ys[i] = xs[i] * xs[i];
    }
    Trace& trace = AddTrace(xs, ys);
    const size_t objects = document.objects.GetCount();
    // Stopped at the fit's first report, which may be its last (a Cancel as the work ends).
    host.progressStopAfter = 0;
    const FitOutcome stopped = Outcome(trace, Request(FitModel::Polynomial, 0, 10, 20));
    EXPECT_EQ(stopped.trace, nullptr);
    EXPECT_EQ(stopped.refusal, FitRefusal::Stopped);
    EXPECT_EQ(host.progressCaptions, Lines{"Fitting 1-RUN1.DAT..."});
    EXPECT_GT(host.progressReports, 0);
    // Stopping has to come before any effect: no object, no modified flag, no log line and no
    // message.
    EXPECT_EQ(document.objects.GetCount(), objects);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.waitCursorDepth, 0);

    host.progressStopAfter = -1;
    EXPECT_NE(Fit(trace, Request(FitModel::Polynomial, 0, 10, 20)), nullptr);
    // The source survives the stop and can be fitted again. One object is added, not three,
    // because the fitted trace shares the source's axes.
    EXPECT_EQ(document.objects.GetCount(), objects + 1);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(FitCommandTest, OutputAbscissas)
{
    struct Case {
        const char* what;
        FitSampling sampling;
        int pointCount;
        double xStart, xEnd;
        std::vector<double> xs;
    };
    // The source is stored out of order, yet the X data come out ascending, and the point count of
    // 60 plays no part in that mode. Reversed ends are swapped first, which is why the single
    // point of the range 4 to 2 lies at 2.
    const Case cases[] = {
        {"use X data: the points in range, ends included", FitSampling::UseXData, 60, 2, 4, {2, 3, 4}},
        {"even X values", FitSampling::EvenXValues, 5, 0, 10, {0, 2.5, 5, 7.5, 10}},
        {"reversed range", FitSampling::EvenXValues, 3, 10, 0, {0, 5, 10}},
        {"one point: at X start", FitSampling::EvenXValues, 1, 4, 2, {2}},
    };
    for (const Case& c : cases) {
        Trace& trace = AddTrace({5, 1, 4, 2, 3}, {10, 2, 8, 4, 6});
        FitRequest request = Request(FitModel::Polynomial, c.xStart, c.xEnd);
        request.sampling = c.sampling;
        request.pointCount = c.pointCount;
        MemTrace* fitted = Fit(trace, request);
        ASSERT_NE(fitted, nullptr) << c.what;
        EXPECT_EQ(Values(fitted->xColumn), c.xs) << c.what;
        // The data follow y = 2 x, so the fitted curve can be checked at any abscissa, whether or
        // not the source has a point there.
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(fitted->yColumn->GetValue(int32_t(i)), 2 * c.xs[i], 1e-13) << c.what;
    }
}

TEST_F(FitCommandTest, NothingHappensWithoutARangeOrPoints)
{
    struct Case {
        const char* what;
        double xStart, xEnd;
        FitRefusal refusal;
    };
    // The range is judged before the points: equal ends or a NaN end are refused as empty, while
    // 1.2 to 1.8 is a proper range that merely holds none of the points 1, 2 and 3.
    const Case cases[] = {{"equal ends", 2, 2, FitRefusal::EmptyRange},
                          {"NaN end", NaN, 3, FitRefusal::EmptyRange},
                          {"between the points", 1.2, 1.8, FitRefusal::NoPointsToFit}};
    for (const Case& c : cases) {
        Trace& trace = AddTrace({1, 2, 3}, {2, 4, 6});
        const size_t objects = document.objects.GetCount();
        const FitOutcome outcome = Outcome(trace, Request(FitModel::Polynomial, c.xStart, c.xEnd));
        EXPECT_EQ(outcome.trace, nullptr) << c.what;
        EXPECT_EQ(outcome.refusal, c.refusal) << c.what;
        EXPECT_EQ(document.objects.GetCount(), objects) << c.what;
        EXPECT_FALSE(document.IsModified()) << c.what;
        EXPECT_TRUE(log.lines.empty()) << c.what;
    }
}

TEST_F(FitCommandTest, ARangeWithoutAUsablePointIsSaid)
{
    struct Case {
        const char* what;
        FitModel model;
        std::vector<double> xs, ys;
        double xStart, xEnd;
    };
    // Points can be missing because none lies in the range, or because those that do are not
    // finite: in the third case x = 2 and 3 are in range but have NaN for y. All of these give the
    // same refusal and one message.
    const Case cases[] = {
        {"between the points", FitModel::Polynomial, {1, 2, 3}, {2, 4, 6}, 1.2, 1.8},
        {"beyond the points", FitModel::Gaussian, {1, 2, 3}, {2, 4, 6}, 5, 8},
        {"only NaN in range", FitModel::Polynomial, {1, 2, 3, 4}, {2, NaN, NaN, 8}, 1.5, 3.5},
        {"NaN abscissas", FitModel::Exponential, {NaN, NaN}, {1, 2}, 0, 10},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        host.messages.clear();
        Trace& trace = AddTrace(c.xs, c.ys);
        const size_t objects = document.objects.GetCount();
        const FitOutcome outcome = Outcome(trace, Request(c.model, c.xStart, c.xEnd));
        EXPECT_EQ(outcome.trace, nullptr) << c.what;
        EXPECT_EQ(outcome.refusal, FitRefusal::NoPointsToFit) << c.what;
        ASSERT_EQ(host.messages.size(), 1u) << c.what;
        EXPECT_EQ(host.messages[0].text, LoadString(MessageId::NoPointsToFit)) << c.what;
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok) << c.what;
        EXPECT_EQ(host.waitCursorDepth, 0) << c.what;
        EXPECT_EQ(document.objects.GetCount(), objects) << c.what;
        EXPECT_FALSE(document.IsModified()) << c.what;
        EXPECT_TRUE(log.lines.empty()) << c.what;
    }
}

TEST_F(FitCommandTest, LowersTheOrderToThePointCount)
{
    Trace& trace = AddTrace({1, 2, 3}, {1, 4, 9});
    // Order 5 is asked of three points and lowered to 3. The log then holds the heading,
    // chi-square and c[0] to c[3], six lines in all.
    ASSERT_NE(Fit(trace, Request(FitModel::Polynomial, 1, 3, 5)), nullptr);
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.lines[0], "1-RUN1.DAT-- polynomial fit of order 3");
    EXPECT_EQ(log.lines[5].substr(0, 7), "c[3] = ");
}

TEST_F(FitCommandTest, AsksBeforeFittingAbsoluteValues)
{
    struct Case {
        const char* what;
        FitModel model;
        std::vector<double> xs, ys;
        MessageAnswer answer;
        Lines lines;  // what is logged after the answer
    };
    // The zero substitutes: x = 0 becomes 1e-11 (X axis 0 ... 10), y = 0 becomes 1e-10
    // (Y axis 0 ... 100). 2e-22 = 2 (1e-11)^2, and 1e-10 exp(0.5) follows 1e-10 exp(0.5 x).
    const Case cases[] = {
        {"power, x = 0, Yes", FitModel::Power, {0, 1}, {2e-22, 2}, MessageAnswer::Yes,
         {"1-RUN1.DAT-- fit to y = a x^n", "a= 2 n= 2"}},
        {"power, negative x, No", FitModel::Power, {-1, 1, 2}, {3, 3, 12}, MessageAnswer::No, {}},
        {"exponential, y = 0, Yes", FitModel::Exponential, {0, 1}, {0, 1e-10 * std::exp(0.5)}, MessageAnswer::Yes,
         {"1-RUN1.DAT-- fit to y = a exp(bx)", "a= 1e-10 b= 0.5"}},
        {"exponential, negative y, No", FitModel::Exponential, {0, 1, 2}, {1, -2, 3}, MessageAnswer::No, {}},
        {"Gaussian, negative y, Yes", FitModel::Gaussian, {0, 1, 2}, {-2 * std::exp(-4.0), 2, 2 * std::exp(-4.0)},
         MessageAnswer::Yes, {"1-RUN1.DAT-- fit to y = a exp(-b^2 (x-xo)^2)", "a= 2 b^2= 4 xo =1"}},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        host.messages.clear();
        // The answer has to be queued before the fit, which asks its question in the middle of the
        // call.
        host.answers = {c.answer};
        Trace& trace = AddTrace(c.xs, c.ys);
        const size_t objects = document.objects.GetCount();
        const FitOutcome outcome = Outcome(trace, Request(c.model, c.xs.front(), c.xs.back()));
        MemTrace* fitted = outcome.trace;
        // Zero and negative data raise the same question. After Yes the absolute values are
        // fitted: in the Gaussian case -2 exp(-4) becomes 2 exp(-4), which makes the data
        // symmetric about 1 and gives xo = 1 with a = 2.
        EXPECT_EQ(outcome.refusal, c.answer == MessageAnswer::No ? FitRefusal::Declined : FitRefusal::None) << c.what;
        ASSERT_EQ(host.messages.size(), 1u) << c.what;
        EXPECT_EQ(host.messages[0].text, LoadString(MessageId::NegativeData)) << c.what;
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo) << c.what;
        EXPECT_EQ(host.waitCursorDepth, 0) << c.what;
        if (c.answer == MessageAnswer::No) {
            EXPECT_EQ(fitted, nullptr) << c.what;
            EXPECT_EQ(document.objects.GetCount(), objects) << c.what;
            EXPECT_FALSE(document.IsModified()) << c.what;
            EXPECT_TRUE(log.lines.empty()) << c.what;
            continue;
        }
        EXPECT_NE(fitted, nullptr) << c.what;
        ASSERT_EQ(log.lines.size(), 3u) << c.what;
        // The third line, chi-square, is left uncompared: these curves pass through their points,
        // so its value is nothing but rounding error.
        EXPECT_EQ(Lines(log.lines.begin(), log.lines.begin() + 2), c.lines) << c.what;
    }
}

TEST_F(FitCommandTest, LeavesOutWhatIsNotFinite)
{
    // NaN data are not fitted; y = 1 / x at x = 0 is left out of the fitted trace.
    Trace& trace = AddTrace({0.5, 1, 2, 4, 5}, {2, 1, 0.5, NaN, 0.2});
    FitRequest request = Request(FitModel::Power, 0, 5);
    // Eleven values from 0 to 5 are 0.5 apart. The one at 0 is infinite and dropped, so ten remain
    // and the first is 0.5.
    request.pointCount = 11;
    MemTrace* fitted = Fit(trace, request);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(log.lines[1], "a= 1 n= -1");
    ASSERT_EQ(fitted->GetPointCount(), 10);
    EXPECT_EQ(fitted->xColumn->GetValue(0), 0.5);
    EXPECT_NEAR(fitted->yColumn->GetValue(0), 2.0, 1e-12);

    // Nothing finite to draw: logged, no trace.
    log.lines.clear();
    // A single output point lies at X start, here 0, where the curve is infinite. The fit itself
    // succeeds, so its three lines are in the log even though the outcome is a refusal.
    request.pointCount = 1;
    const FitOutcome outcome = Outcome(trace, request);
    EXPECT_EQ(outcome.trace, nullptr);
    EXPECT_EQ(outcome.refusal, FitRefusal::NoFiniteValue);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(FitCommandTest, WritesNumbersWithTheLogsDigits)
{
    // Three points determine a parabola exactly: 1.4 - 0.4 = 1 is the rise to x = 1, and 2.8 - 1.6
    // = 1.2 the rise to x = 2.
    Trace& trace = AddTrace({0, 1, 2}, {1.0 / 3, 1.0 / 3 + 1, 1.0 / 3 + 1.2});
    log.digits = 17;
    ASSERT_NE(Fit(trace, Request(FitModel::Polynomial, 0, 2, 2)), nullptr);
    ASSERT_EQ(log.lines.size(), 5u);
    // c = 1/3, 1.4, -0.4 (up to rounding): each written with 17 significant digits.
    const double expected[] = {1.0 / 3, 1.4, -0.4};
    for (int j = 0; j < 3; ++j) {
        // The coefficients start after the heading and the chi-square line.
        const std::string& line = log.lines[size_t(j) + 2];
        const std::string prefix = "c[" + std::to_string(j) + "] = ";
        ASSERT_EQ(line.substr(0, prefix.size()), prefix);
        const std::string text = line.substr(prefix.size());
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        EXPECT_NEAR(value, expected[j], 1e-14) << line;
        // Seventeen significant digits identify a double uniquely, so reading the text and writing
        // it again must reproduce it. The length check then rules out a short form such as
        // 0.333333, which could pass this comparison for no other digit count.
        EXPECT_EQ(text, FormatG(value, 17)) << line;
        EXPECT_GE(text.size(), 17u) << line;
    }
}

}
