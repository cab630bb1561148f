#include "view/FollowSchedule.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
using namespace std::chrono_literals;
using Clock = FollowSchedule::Clock;

const Clock::time_point t0 = Clock::time_point() + 1h;

TEST(FollowSchedule, AChangeAfterAQuietSpellIsReadAtOnceAndTheNextSlotIsASpacingAfterTheLast)
{
    FollowSchedule schedule(100ms);
    EXPECT_EQ(schedule.Due(t0), t0);
    schedule.Took(t0);
    const struct {
        Clock::duration seen;
        Clock::duration due;
    } cases[] = {{0ms, 100ms}, {1ms, 100ms}, {99ms, 100ms}, {100ms, 100ms}, {101ms, 101ms}, {5s, 5s}};
    for (const auto& c : cases)
        EXPECT_EQ(schedule.Due(t0 + c.seen) - t0, c.due) << (c.seen / 1ms);
}

// A file written once a spacing, each change seen 2 ms after its write and each timer firing
// 1 ms late: every write is read within 3 ms, the 300th as the first. Counted from when the
// reads really began, the slots would fall 1 ms later at every write.
TEST(FollowSchedule, LateTimersDoNotPushLaterReadsBack)
{
    FollowSchedule schedule(100ms);
    for (int k = 0; k < 300; ++k) {
        const Clock::time_point written = t0 + k * 100ms;
        const Clock::time_point seen = written + 2ms;
        const Clock::time_point due = schedule.Due(seen);
        const Clock::time_point began = due == seen ? seen : due + 1ms;
        schedule.Took(due);
        ASSERT_LE(began - written, 3ms) << k;
    }
}

// Writes every 10 ms: one read a spacing, none sooner than a spacing after the slot before.
TEST(FollowSchedule, FrequentChangesAreReadOnceASpacing)
{
    FollowSchedule schedule(100ms);
    Clock::time_point pending{};
    int reads = 0;
    for (Clock::time_point now = t0; now < t0 + 1s; now += 10ms) {
        if (pending != Clock::time_point{} && pending <= now) {
            schedule.Took(pending);
            pending = {};
            ++reads;
        }
        if (pending == Clock::time_point{}) {
            const Clock::time_point due = schedule.Due(now);
            if (due == now) {
                schedule.Took(now);
                ++reads;
            } else {
                pending = due;
                EXPECT_EQ(due - now, 100ms - (now - t0) % 100ms);
            }
        }
    }
    EXPECT_EQ(reads, 10);
}
}
