/*
 * Passes the summed units to the sink, capped at the total, and records its refusal in a flag that
 * is never cleared.
 */
#include "base/Progress.h"

#include <algorithm>
#include <cassert>

Progress& NoProgress()
{
    static NullProgress none;
    return none;
}

void SharedProgress::Report()
{
    assert(std::this_thread::get_id() == owner && "SharedProgress::Report: report from the thread that made it");
    if (!Stopped() && !sink.Advance(std::min(done.load(std::memory_order_relaxed), total), total))
        stopped.store(true, std::memory_order_relaxed);
}
