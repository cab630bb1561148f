/*
 * Keeps one buffer of doubles in either of two kinds of storage, chosen by size in bytes: mapped
 * pages from LargeBytes up, malloc below. A nonzero mappedBytes marks the mapped kind, and Release
 * and Resize rely on it to free or remap values the matching way. Resize changes no member until
 * the new storage is obtained, so a failed request leaves the old block usable.
 */
#include "data/ValueBlock.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

ValueBlock::~ValueBlock() { Release(); }

ValueBlock::ValueBlock(ValueBlock&& other) noexcept
    : values(std::exchange(other.values, nullptr)), count(std::exchange(other.count, 0)),
      mappedBytes(std::exchange(other.mappedBytes, 0))
{
}

ValueBlock& ValueBlock::operator=(ValueBlock&& other) noexcept
{
    // Without this test, moving a block onto itself would free its values and leave it empty.
    if (this != &other) {
        Release();
        values = std::exchange(other.values, nullptr);
        count = std::exchange(other.count, 0);
        mappedBytes = std::exchange(other.mappedBytes, 0);
    }
    return *this;
}

void ValueBlock::Release()
{
    if (mappedBytes)
        UnmapFreshPages(values, mappedBytes);
    else
        std::free(values);
    values = nullptr;
    count = 0;
    mappedBytes = 0;
}

bool ValueBlock::Resize(int32_t newCount)
{
    assert(newCount >= 0 && "ValueBlock::Resize: pass a count of at least 0");
    if (newCount == count)
        return true;
    if (newCount == 0) {
        Release();
        return true;
    }
    const size_t bytes = size_t(newCount) * sizeof(double);
    const size_t kept = size_t(std::min(count, newCount)) * sizeof(double);
    if (bytes >= LargeBytes) {
        const size_t newMapped = FreshPagesSize(bytes);
        double* moved = nullptr;
        if (mappedBytes) {
            moved = static_cast<double*>(RemapFreshPages(values, mappedBytes, newMapped));
            if (!moved)
                return false;
            // Pages added by the remap are zero; values left beyond the count in the old last
            // page are not.
            const size_t stale = std::min(mappedBytes, bytes);
            // Growing with kept 8000000, mappedBytes 8003584 and bytes 8800000 clears the 3584
            // bytes after kept. When shrinking, kept equals bytes and nothing is cleared.
            if (stale > kept)
                std::memset(reinterpret_cast<char*>(moved) + kept, 0, stale - kept);
        } else {
            moved = static_cast<double*>(MapFreshPages(newMapped));
            if (!moved)
                return false;
            if (kept)
                std::memcpy(moved, values, kept);
            // The old values came from malloc, or are null for an empty block, which free accepts.
            std::free(values);
        }
        values = moved;
        mappedBytes = newMapped;
    } else {
        auto* fresh = static_cast<double*>(std::malloc(bytes));
        if (!fresh)
            return false;
        if (kept)
            std::memcpy(fresh, values, kept);
        std::memset(reinterpret_cast<char*>(fresh) + kept, 0, bytes - kept);
        // Must follow the copy, which reads the old values. It also unmaps a large block that
        // shrinks below LargeBytes.
        Release();
        values = fresh;
        mappedBytes = 0;
    }
    count = newCount;
    return true;
}
