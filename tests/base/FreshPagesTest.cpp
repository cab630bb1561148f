/*
 * Fills a buffer with a known byte pattern, resizes it and compares what is left, for growing and
 * shrinking pairs of sizes.
 */
#include "base/FreshPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// Resizing keeps the bytes up to the shorter length, from and to heap memory and fresh pages.
TEST(RawBuffer, ResizeKeepsTheBytesBefore)
{
    const size_t large = FreshPagesMinimum * 2;
    for (const std::vector<size_t>& sizes : {std::vector<size_t>{100, 5000}, {100, large}, {large, large * 3},
                                            {large, 100}, {large * 3, large}}) {
        RawBuffer buffer;
        ASSERT_TRUE(buffer.Allocate(sizes[0]));
        auto* bytes = static_cast<uint8_t*>(buffer.Data());
        // The product is cut to eight bits: byte 37 holds 259 - 256 = 3. As 7 is odd, the pattern
        // repeats only after 256 bytes.
        for (size_t i = 0; i < sizes[0]; ++i)
            bytes[i] = uint8_t(i * 7);
        ASSERT_TRUE(buffer.Resize(sizes[1]));
        // Resizing may move the block, so the earlier pointer must not be used again.
        bytes = static_cast<uint8_t*>(buffer.Data());
        for (size_t i = 0; i < std::min(sizes[0], sizes[1]); ++i)
            ASSERT_EQ(bytes[i], uint8_t(i * 7)) << sizes[0] << " to " << sizes[1] << " at " << i;
    }
}
}
