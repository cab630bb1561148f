#pragma once
// Progress of long work and the person's wish to stop it. The work tells a sink how much of it is
// done, in units of its own choosing (rows, objects), and stops soon after the sink answers that
// it is not to go on; stopped work changes nothing. Sinks show themselves only for work expected
// to last longer than ProgressShowAfter.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <thread>

// Work expected to end sooner than this shows no progress.
inline constexpr std::chrono::milliseconds ProgressShowAfter{500};

class Progress {
public:
    virtual ~Progress() = default;
    // done of total units are finished (0 <= done <= total, total > 0); returns false when the work
    // is to stop. Called from one thread, the one that started the work.
    virtual bool Advance(int64_t done, int64_t total) = 0;
};

// Raised when a sink answered stop to work that cannot hand the outcome back to the one who started
// it (the reads of a graph file being loaded): it unwinds to the command, which then has changed
// nothing and ends without a word (RunCommand).
class WorkStopped final : public std::exception {
public:
    const char* what() const noexcept override { return "the work was stopped"; }
};

// The sink that shows nothing and always goes on.
class NullProgress final : public Progress {
public:
    bool Advance(int64_t, int64_t) override { return true; }
};

// A sink shared by every caller: a NullProgress.
Progress& NoProgress();

// Progress of work shared out over threads (ParallelFor with progress): the threads add the units
// they finish, and the thread that made this object passes the sum on to the sink (Report), so
// that the sink is called from that thread only. Once the sink has answered stop, every thread
// sees it.
class SharedProgress {
public:
    // total > 0 units of work.
    SharedProgress(Progress& sink, int64_t total) : sink(sink), total(total) {}

    // Adds units finished, from any thread; returns whether the work is to go on.
    bool Add(int64_t units)
    {
        done.fetch_add(units, std::memory_order_relaxed);
        return !Stopped();
    }
    bool Stopped() const { return stopped.load(std::memory_order_relaxed); }

    // Tells the sink the units added so far (at most total), unless it already answered stop.
    // Call from the thread that made the object.
    void Report();

private:
    Progress& sink;
    const int64_t total;
    const std::thread::id owner = std::this_thread::get_id();
    std::atomic<int64_t> done{0};
    std::atomic<bool> stopped{false};
};
