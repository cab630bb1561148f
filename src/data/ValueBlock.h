#pragma once
// One contiguous, owned block of doubles: the storage of a data column. Growing and shrinking
// re-allocate in place where the allocator can (large blocks are remapped, not copied), and new
// values are 0.0.
#include <cstdint>
#include <cstdlib>
#include <memory>

class ValueBlock {
public:
    ValueBlock() = default;

    // Re-allocates the block to count values (count >= 0); values below the old count are kept,
    // the others are 0.0. Returns false, leaving the block as it was, when memory is short.
    bool Resize(int32_t count);

    int32_t Count() const { return count; }
    double* Data() { return values.get(); }
    const double* Data() const { return values.get(); }

private:
    struct Free {
        void operator()(double* p) const { std::free(p); }
    };
    std::unique_ptr<double[], Free> values;
    int32_t count = 0;
};
