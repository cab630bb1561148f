#pragma once
// A vector of doubles in one contiguous block (no allocation per value). Counts and indices are
// 32-bit signed, as stored data files count their rows.
#include <cstdint>
#include <span>

#include "data/ValueBlock.h"

class DataVector {
public:
    // No values.
    DataVector() = default;
    // count values, all 0.0. Raises a memory failure when the block cannot be allocated.
    explicit DataVector(int32_t count);
    // A copy of source. Raises a memory failure when the block cannot be allocated.
    explicit DataVector(std::span<const double> source);
    // Takes over the values of block.
    explicit DataVector(ValueBlock&& block) : block(std::move(block)) {}

    virtual ~DataVector() = default;
    DataVector(const DataVector&) = delete;
    DataVector& operator=(const DataVector&) = delete;

    // Modifiers; a derived class overrides them to drop what it caches about the values.
    // Re-allocates to count values (new values 0.0); false, unchanged, when memory is short.
    virtual bool Resize(int32_t count);
    // Overwrites values from position on with source; values that would fall beyond the count
    // are not written (no growth). position must lie in 0 ... count.
    virtual void SetValues(int32_t position, std::span<const double> source);
    // Overwrites the value at index, which must lie below the count.
    virtual void SetValue(int32_t index, double value);

    // The value at index; 0.0 for an index outside 0 ... count - 1.
    double GetValue(int32_t index) const
    {
        return index >= 0 && index < block.Count() ? block.Data()[index] : 0.0;
    }
    int32_t GetCount() const { return block.Count(); }
    // The memory the values take.
    size_t GetBytes() const { return sizeof(double) * size_t(block.Count()); }
    std::span<const double> GetValues() const { return {block.Data(), size_t(block.Count())}; }

private:
    ValueBlock block;
};
