#include "base/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records every report and the thread it came from; answers stop from report stopAt on.
class RecordingProgress final : public Progress {
public:
    explicit RecordingProgress(int stopAt = -1) : stopAt(stopAt) {}

    bool Advance(int64_t done, int64_t total) override
    {
        reports.push_back({done, total, std::this_thread::get_id()});
        ++advanced;
        return stopAt < 0 || int(reports.size()) <= stopAt;
    }

    struct Report {
        int64_t done, total;
        std::thread::id thread;
    };
    std::vector<Report> reports;
    std::atomic<int> advanced{0};  // reports so far, readable from the working threads
    const int stopAt;
};

TEST(ParallelFor, ProgressIsReportedOnTheCallingThreadUpToTheTotal)
{
    for (const int threads : {1, 4}) {
        RecordingProgress sink;
        SharedProgress progress(sink, 40);
        std::atomic<int> calls{0};
        ParallelFor(
            40, threads,
            [&](int i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                // On a loaded machine the reporting thread may first wake when every call is done;
                // one call waits (at most 10 s) for a report made while work is still running.
                if (i == 0) {
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (sink.advanced == 0 && std::chrono::steady_clock::now() < deadline)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                ++calls;
                progress.Add(1);
            },
            progress);
        EXPECT_EQ(calls, 40) << threads;
        ASSERT_GE(sink.reports.size(), 2u) << threads;
        for (size_t r = 0; r < sink.reports.size(); ++r) {
            EXPECT_EQ(sink.reports[r].thread, std::this_thread::get_id()) << threads;
            EXPECT_EQ(sink.reports[r].total, 40) << threads;
            if (r > 0) {
                EXPECT_GE(sink.reports[r].done, sink.reports[r - 1].done) << threads;
            }
        }
        EXPECT_EQ(sink.reports.back().done, 40) << threads;
        EXPECT_FALSE(progress.Stopped()) << threads;
    }
}

TEST(ParallelFor, AStopReachesTheWorkingThreads)
{
    // 400 calls of 5 ms on two threads would take a second; the first report, after
    // ParallelProgressInterval, answers stop.
    RecordingProgress sink(0);
    SharedProgress progress(sink, 400);
    std::atomic<int> finished{0};
    ParallelFor(
        400, 2,
        [&](int) {
            if (!progress.Add(0))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++finished;
            progress.Add(1);
        },
        progress);
    EXPECT_TRUE(progress.Stopped());
    EXPECT_LT(finished, 100);
    EXPECT_EQ(sink.reports.size(), 1u);
}

TEST(ParallelFor, AFailureIsRaisedOnTheCallingThreadWithProgress)
{
    RecordingProgress sink;
    SharedProgress progress(sink, 10);
    EXPECT_THROW(ParallelFor(
                     10, 3,
                     [&](int i) {
                         if (i == 4)
                             throw std::runtime_error("call 4");
                     },
                     progress),
                 std::runtime_error);
}

}
