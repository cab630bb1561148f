#pragma once
// Large buffers taken straight from the kernel as fresh pages, which read as zero until written:
// room costs nothing before it is written, the threads that write a buffer share the faulting in
// of its pages, and a mapping can grow or shrink without copying. The pages are asked to be huge
// where the kernel offers it (transparent huge pages, "madvise" or "always"): measured on reading
// 1e7 rows of 3 columns into a graph, a fifth less wall time, mostly in faulting in and freeing.
#include <cstddef>

// Buffers of fewer bytes come from the heap: a mapping of their own would cost a system call and
// at least a page each.
inline constexpr size_t FreshPagesMinimum = size_t(1) << 21;

// The bytes of whole pages holding bytes.
size_t FreshPagesSize(size_t bytes);

// A mapping of FreshPagesSize(bytes) zero bytes (bytes > 0); null when memory is short.
void* MapFreshPages(size_t bytes);

// Grows or shrinks a mapping of FreshPagesSize(oldBytes) to FreshPagesSize(newBytes), moved if
// need be; pages added read as zero. Null, leaving the mapping as it was, when memory is short.
void* RemapFreshPages(void* pages, size_t oldBytes, size_t newBytes);

// Returns a mapping of FreshPagesSize(bytes) to the kernel.
void UnmapFreshPages(void* pages, size_t bytes);

// Bytes for writing before reading: fresh pages from FreshPagesMinimum bytes on, heap memory
// below. Moves, never copies.
class RawBuffer {
public:
    RawBuffer() = default;
    ~RawBuffer() { Release(); }
    RawBuffer(RawBuffer&& other) noexcept;
    RawBuffer& operator=(RawBuffer&& other) noexcept;
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;

    // Replaces the buffer by one of bytes, whose contents are unspecified; false, with no buffer,
    // when memory is short. 0 bytes give a buffer of none.
    bool Allocate(size_t bytes);
    // Makes the buffer bytes long, keeping its first bytes up to the shorter length (fresh pages
    // remapped, heap memory reallocated); false, the buffer as it was, when memory is short.
    bool Resize(size_t bytes);
    void Release();

    void* Data() const { return data; }

private:
    void* data = nullptr;
    size_t bytes = 0;
};
