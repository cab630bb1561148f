#pragma once
// Work shared out over the cores the process may run on.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Progress.h"

// The number of processors in the process's CPU affinity mask (at least 1): the cores this
// process may use, which a container or taskset may keep below the machine's count.
int AffinityCoreCount();

// Fewer cheap items than this (a few nanoseconds each, such as mapping points) are done on the
// calling thread: starting threads would save a millisecond or two, and on a loaded machine they
// wait for a core longer than the work takes.
inline constexpr size_t ParallelCheapItems = size_t(1) << 21;

// How often the calling thread of ParallelFor with progress passes it on to the sink: often
// enough for a progress dialog to follow the person's input.
inline constexpr std::chrono::milliseconds ParallelProgressInterval{20};

namespace parallel_detail {
// ParallelFor below; with progress, the calling thread reports instead of working.
template <class Work>
void Run(int count, int threads, const Work& work, SharedProgress* progress)
{
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex lock;
    std::condition_variable helperEnded;
    int helpersEnded = 0;
    const auto run = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (const std::exception&) {
                const std::lock_guard<std::mutex> guard(lock);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    const int workers = std::max(1, std::min(threads, count));
    const int helperCount = progress ? workers : workers - 1;
    std::vector<std::thread> helpers;
    for (int t = 0; t < helperCount; ++t)
        helpers.emplace_back([&] {
            run();
            const std::lock_guard<std::mutex> guard(lock);
            ++helpersEnded;
            helperEnded.notify_one();
        });
    if (progress) {
        std::unique_lock<std::mutex> guard(lock);
        while (!helperEnded.wait_for(guard, ParallelProgressInterval, [&] { return helpersEnded == helperCount; })) {
            guard.unlock();
            progress->Report();
            guard.lock();
        }
    } else {
        run();
    }
    for (std::thread& helper : helpers)
        helper.join();
    if (progress)
        progress->Report();
    if (failure)
        std::rethrow_exception(failure);
}
}

// Calls work(i) once for every i in 0 ... count - 1, on up to threads threads (the calling one
// among them), in no particular order; returns when all calls have returned. The first exception
// a call raises is raised here once all threads have stopped; the calls not yet started are then
// skipped. Results must not depend on which thread runs which i.
template <class Work>
void ParallelFor(int count, int threads, const Work& work)
{
    parallel_detail::Run(count, threads, work, nullptr);
}

// As above, but the calls run on up to threads other threads while the calling one, which made
// progress, reports it to its sink every ParallelProgressInterval and once more at the end. The
// calls add their units to progress and end early once it has stopped (SharedProgress::Add).
template <class Work>
void ParallelFor(int count, int threads, const Work& work, SharedProgress& progress)
{
    parallel_detail::Run(count, threads, work, &progress);
}
