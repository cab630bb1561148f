#pragma once
// One contiguous, owned block of doubles: the storage of a data column. New values are 0.0.
//
// Large blocks (LargeBytes and more) are fresh pages (base/FreshPages.h): growing and shrinking
// remap them without copying, and room reserved for rows costs nothing until rows are written.
// Small blocks come from the heap.
#include <cstddef>
#include <cstdint>

#include "base/FreshPages.h"

class ValueBlock {
public:
    static constexpr size_t LargeBytes = FreshPagesMinimum;

    ValueBlock() = default;
    ~ValueBlock();
    ValueBlock(ValueBlock&& other) noexcept;
    ValueBlock& operator=(ValueBlock&& other) noexcept;
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;

    // Re-allocates the block to count values (count >= 0); values below the old count are kept,
    // the others are 0.0. Returns false, leaving the block as it was, when memory is short.
    bool Resize(int32_t count);

    int32_t Count() const { return count; }
    double* Data() { return values; }
    const double* Data() const { return values; }

private:
    void Release();

    double* values = nullptr;
    int32_t count = 0;
    size_t mappedBytes = 0;  // of a large block; 0 for a block from the heap
};
