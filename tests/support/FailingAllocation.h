#pragma once
// A test seam for memory failures: while a FailingAllocation lives, the k-th allocation through
// operator new of the thread that made it (counting from 1 at construction) throws
// std::bad_alloc; the others are served. Needs FailingAllocation.cpp, which replaces the global
// operator new and delete, linked into the test program (see tests/CMakeLists.txt).
#include <functional>

class FailingAllocation {
public:
    explicit FailingAllocation(long k);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // True once the k-th allocation has been refused.
    bool Fired() const;
};

// Runs setUp, then step with the 1st, 2nd, ... allocation of step failing, until a run of step
// makes fewer allocations than the one refused and so completes; after each run that met the
// failure, check(k) is called. setUp and check run without failing allocations. Returns the
// number of allocations of the complete run.
long FailEveryAllocation(const std::function<void()>& setUp, const std::function<void()>& step,
                         const std::function<void(long k)>& check);
