/*
 * Maps, resizes and unmaps kernel pages, and builds on them a buffer that switches between mapping
 * and heap at FreshPagesMinimum. Nothing records which of the two holds the data: the byte count
 * alone decides, so data and bytes must change together. Sizes are rounded to whole pages only for
 * the kernel calls.
 */
#include "base/FreshPages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace {
constexpr size_t PageBytes = 4096;
}

// Rounds up: 4097 gives 8192, while 4096 and 0 stay as they are.
size_t FreshPagesSize(size_t bytes) { return (bytes + PageBytes - 1) / PageBytes * PageBytes; }

void* MapFreshPages(size_t bytes)
{
    const size_t size = FreshPagesSize(bytes);
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    if (pages == MAP_FAILED)
        return nullptr;
    // Only advice: without huge pages the mapping works as well.
    ::madvise(pages, size, MADV_HUGEPAGE);
    return pages;
}

void* RemapFreshPages(void* pages, size_t oldBytes, size_t newBytes)
{
    void* moved = ::mremap(pages, FreshPagesSize(oldBytes), FreshPagesSize(newBytes), MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

void UnmapFreshPages(void* pages, size_t bytes) { ::munmap(pages, FreshPagesSize(bytes)); }

RawBuffer::RawBuffer(RawBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)), bytes(std::exchange(other.bytes, 0))
{
}

RawBuffer& RawBuffer::operator=(RawBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        data = std::exchange(other.data, nullptr);
        bytes = std::exchange(other.bytes, 0);
    }
    return *this;
}

bool RawBuffer::Allocate(size_t count)
{
    Release();
    if (count == 0)
        return true;
    data = count >= FreshPagesMinimum ? MapFreshPages(count) : std::malloc(count);
    if (!data)
        return false;
    bytes = count;
    return true;
}

bool RawBuffer::Resize(size_t count)
{
    if (count == bytes)
        return true;
    if (count == 0 || bytes == 0)
        return Allocate(count);
    const bool freshNow = bytes >= FreshPagesMinimum;
    const bool freshThen = count >= FreshPagesMinimum;
    void* moved = nullptr;
    if (freshNow && freshThen) {
        moved = RemapFreshPages(data, bytes, count);
    } else if (!freshNow && !freshThen) {
        // A failed realloc leaves the old block valid, so data is replaced only after the null
        // check below.
        moved = std::realloc(data, count);
    } else {
        moved = freshThen ? MapFreshPages(count) : std::malloc(count);
        if (moved) {
            // Crossing the minimum needs both buffers at once; the old one is released only after
            // its bytes are copied.
            std::memcpy(moved, data, std::min(bytes, count));
            Release();
        }
    }
    if (!moved)
        return false;
    data = moved;
    bytes = count;
    return true;
}

void RawBuffer::Release()
{
    // An empty buffer has 0 bytes and reaches free with null, which does nothing.
    if (bytes >= FreshPagesMinimum)
        UnmapFreshPages(data, bytes);
    else
        std::free(data);
    data = nullptr;
    bytes = 0;
}
