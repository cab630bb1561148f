#pragma once
// When a graph window reads its followed files again: at most one read every spacing, the first
// change after a quiet spell read at once. Slots are counted from the slot of the last read, not
// from when it really began, so a timer that fires late does not push every later read back (a
// file written once a spacing would otherwise be read later and later after each write).
#include <algorithm>
#include <chrono>

class FollowSchedule {
public:
    using Clock = std::chrono::steady_clock;

    explicit FollowSchedule(Clock::duration spacing) : spacing(spacing) {}

    // For a change seen at now: when to read, never before now.
    Clock::time_point Due(Clock::time_point now) const { return std::max(now, next); }
    // A read made for slot (what Due gave, or the time of a read made at once).
    void Took(Clock::time_point slot) { next = slot + spacing; }

private:
    Clock::duration spacing;
    Clock::time_point next = Clock::time_point::min();  // the first slot free
};
