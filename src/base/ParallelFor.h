#pragma once
// Work shared out over the cores the process may run on.
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// The number of processors in the process's CPU affinity mask (at least 1): the cores this
// process may use, which a container or taskset may keep below the machine's count.
int AffinityCoreCount();

// Calls work(i) once for every i in 0 ... count - 1, on up to threads threads (the calling one
// among them), in no particular order; returns when all calls have returned. The first exception
// a call raises is raised here once all threads have stopped; the calls not yet started are then
// skipped. Results must not depend on which thread runs which i.
template <class Work>
void ParallelFor(int count, int threads, const Work& work)
{
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (const std::exception&) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> helpers;
    const int helperCount = std::min(threads, count) - 1;
    for (int t = 0; t < helperCount; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}
