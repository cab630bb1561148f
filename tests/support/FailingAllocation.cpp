/*
 * Replaces the global operator new and delete so that one chosen allocation of a thread throws
 * std::bad_alloc while the others go to malloc. FailingAllocation only arms and disarms two
 * per-thread variables, which Allocate consults on each request. FailEveryAllocation builds on it,
 * moving the failure one allocation further with each run.
 */
#include "support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {
// The allocations of this thread still to be served before one fails; 0 while none is to fail.
thread_local long countdown = 0;
thread_local bool fired = false;

void* Allocate(std::size_t size)
{
    if (countdown > 0 && --countdown == 0) {
        fired = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
}

FailingAllocation::FailingAllocation(long k)
{
    countdown = k;
    fired = false;
}

FailingAllocation::~FailingAllocation() { countdown = 0; }

bool FailingAllocation::Fired() const { return fired; }

long FailEveryAllocation(const std::function<void()>& setUp, const std::function<void()>& step,
                         const std::function<void(long k)>& check)
{
    for (long k = 1;; ++k) {
        setUp();
        bool failed = false;
        {
            const FailingAllocation failing(k);
            try {
                step();
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            // A nothrow new, or a catch inside step, hides the exception, so Fired() also marks
            // the run as failed. If step makes 3 allocations, k = 1, 2 and 3 fail and k = 4
            // completes, giving 3.
            failed = failed || failing.Fired();
        }
        if (!failed)
            return k - 1;
        check(k);
    }
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
