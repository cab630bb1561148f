/*
 * Checks the moving average on its own and then as a command on a document. Smooth returns a new
 * trace in X order or nothing, and SmoothWindowLimit gives the largest window that the command
 * accepts. SmoothCommand ties these together: it checks the window, asks about an even one,
 * smooths, and adds the trace to the document. The scripted host supplies the answers and records
 * the messages, so the tests can tell a silent refusal from a question that was declined.
 */
#include "analysis/Smooth.h"
#include "document/SmoothCommand.h"

#include <cmath>
#include <limits>

#include "support/TraceAnalysisFixture.h"
#include "data/DataColumn.h"
#include "data/MemTrace.h"
#include "model/Messages.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Copies the values, so that they can be compared as a vector independent of the column.
std::vector<double> Values(const DataColumn* column)
{
    const std::span<const double> values = column->GetValues();
    return {values.begin(), values.end()};
}

// Equal, with NaN equal to NaN.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    // A failed ASSERT leaves only this function, which protects the indexing below; the calling
    // test goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << what << " at " << i;
        else
            EXPECT_DOUBLE_EQ(actual[i], expected[i]) << what << " at " << i;
    }
}

TEST_F(TraceAnalysisTest, SmoothAveragesInXOrder)
{
    const std::vector<double> oneToEight = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> oneToTen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Near an end the window loses the points that do not exist, and the mean is over those left:
    // with window 5 the values 5, 0, 0, ... give 5/3, 5/4, 5/5 and then 0. The cases with NaN,
    // infinities and 1e20 rule out a plain running sum: 1e20 + 1 + 1 rounds to 1e20, so taking
    // 1e20 away again and adding the next 1 would give a third mean of 1/3 instead of 1.
    struct Case {
        const char* what;
        std::vector<double> xs, ys;
        int window;
        std::vector<double> expectedX, expectedY;
    };
    const Case cases[] = {
        {"fewer points at the ends", oneToEight, oneToEight, 3, oneToEight, {1.5, 2, 3, 4, 5, 6, 7, 7.5}},
        {"window 5", oneToTen, {5, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 5, oneToTen,
         {5.0 / 3, 1.25, 1, 0, 0, 0, 0, 1, 1.25, 5.0 / 3}},
        {"rows out of X order", {6, 1, 5, 2, 4, 3}, {60, 10, 50, 20, 40, 30}, 3, {1, 2, 3, 4, 5, 6},
         {15, 20, 30, 40, 50, 55}},
        {"NaN spoils only its windows", oneToEight, {1, 2, NaN, 4, 5, 6, 7, 8}, 3, oneToEight,
         {1.5, NaN, NaN, NaN, 5, 6, 7, 7.5}},
        {"infinities", oneToEight, {Inf, 1, -Inf, 1, 1, 1, 1, 1}, 3, oneToEight, {Inf, NaN, -Inf, -Inf, 1, 1, 1, 1}},
        {"a huge value leaves no trace", oneToEight, {1e20, 1, 1, 1, 1, 1, 1, 1}, 3, oneToEight,
         {5e19, 1e20 / 3, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Trace& trace = AddTrace(c.xs, c.ys, c.what);
        const std::unique_ptr<MemTrace> smoothed = Smooth(trace, c.window, host);
        ASSERT_TRUE(smoothed) << c.what;
        EXPECT_EQ(smoothed->name, std::string(c.what) + " (sm)");
        ExpectValues(Values(smoothed->xColumn), c.expectedX, c.what);
        ExpectValues(Values(smoothed->yColumn), c.expectedY, c.what);
    }
    // The wait cursor was shown, and each showing was ended, so the depth is back at 0.
    EXPECT_GT(host.waitCursorShown, 0);
    EXPECT_EQ(host.waitCursorDepth, 0);

    // Window 3 needs at least six points; with five, Smooth returns null.
    Trace& five = AddTrace({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, "five points");
    EXPECT_FALSE(Smooth(five, 3, host));
}

TEST_F(TraceAnalysisTest, SmoothWindowLimitIsHalfThePointsLessOne)
{
    // The halving drops the remainder: 11 points give 5 - 1 = 4. The limit is capped at 32000, so
    // 64004 points do not get 32001. One point would give -1, and the result is 32000 instead.
    const struct {
        int points, limit;
    } cases[] = {{1, 32000}, {3, 0}, {8, 3}, {11, 4}, {64002, 32000}, {64004, 32000}};
    for (const auto& c : cases) {
        std::vector<double> xs(size_t(c.points));
        for (int i = 0; i < c.points; ++i)
            xs[size_t(i)] = i;
        EXPECT_EQ(SmoothWindowLimit(AddTrace(xs, xs, "t")), c.limit) << c.points << " points";
    }
}

TEST_F(TraceAnalysisTest, SmoothCommandAsksForAnOddWindowAndAddsTheTrace)
{
    std::vector<double> xs;
    for (int i = 1; i <= 10; ++i)
        xs.push_back(i);
    Trace& trace = AddTrace(xs, xs, "1-RUN1.DAT");  // window limit 4
    const size_t objects = document.objects.GetCount();

    // Refused by the dialog's limits: nothing asked, nothing made.
    for (int window : {2, 5}) {
        const SmoothOutcome refused = SmoothCommand(document, trace, window, host);
        EXPECT_EQ(refused.trace, nullptr) << window;
        EXPECT_EQ(refused.refusal, SmoothRefusal::WindowOutOfRange) << window;
    }
    EXPECT_TRUE(host.messages.empty());

    // An even window within the limits leads to a question; Cancel must leave the document as it
    // was, both in its object count and in its modified flag.
    host.answers = {MessageAnswer::Cancel};
    const SmoothOutcome cancelled = SmoothCommand(document, trace, 4, host);
    EXPECT_EQ(cancelled.trace, nullptr);
    EXPECT_EQ(cancelled.refusal, SmoothRefusal::Declined);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LoadString(MessageId::SmoothOddWindow));
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(document.objects.GetCount(), objects);
    EXPECT_FALSE(document.IsModified());

    host.answers = {MessageAnswer::Ok};
    // After Ok the even window 4 becomes 3, the next smaller odd number. The document owns the new
    // trace, and the returned pointer only refers to it.
    MemTrace* smoothed = SmoothCommand(document, trace, 4, host).trace;
    ASSERT_NE(smoothed, nullptr);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(document.objects.Contains(smoothed));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(smoothed->name, "1-RUN1.DAT (sm)");
    // Window 3: the first mean is of the first two points.
    EXPECT_DOUBLE_EQ(smoothed->yColumn->GetValue(0), 1.5);
    EXPECT_DOUBLE_EQ(smoothed->yColumn->GetValue(1), 2.0);

    MemTrace* again = SmoothCommand(document, trace, 3, host).trace;
    ASSERT_NE(again, nullptr);
    // The name is already taken by the first result, so a dot is appended to tell the two apart.
    EXPECT_EQ(again->name, "1-RUN1.DAT (sm).");
}

TEST_F(TraceAnalysisTest, SmoothCommandSaysWhenATraceIsTooShort)
{
    // One point: the dialog's limit is 32000, but a window of 3 needs 6 points.
    Trace& trace = AddTrace({1}, {1}, "one");
    const size_t objects = document.objects.GetCount();
    // The window passes the limit check here, and the refusal comes from the smoothing itself,
    // hence a different reason and still no message.
    const SmoothOutcome refused = SmoothCommand(document, trace, 3, host);
    EXPECT_EQ(refused.trace, nullptr);
    EXPECT_EQ(refused.refusal, SmoothRefusal::TooFewPoints);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(document.objects.GetCount(), objects);
}

}
