#include "data/ValueBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Every resize keeps the values below the smaller count and gives 0.0 beyond it, across the
// change from heap to mapped blocks and back, and after a mapped block was cut within a page
// (the values that stood there must not come back).
TEST(ValueBlock, ResizingKeepsTheValuesAndZeroesTheNewOnes)
{
    constexpr int32_t large = int32_t(ValueBlock::LargeBytes / sizeof(double));
    const int32_t steps[] = {5, 1000, large, large + 3000, large + 10, large + 2000, 3 * large, 700, large + 1, 0, large};
    ValueBlock block;
    int32_t count = 0;
    for (const int32_t step : steps) {
        SCOPED_TRACE(std::to_string(count) + " to " + std::to_string(step));
        ASSERT_TRUE(block.Resize(step));
        ASSERT_EQ(block.Count(), step);
        for (int32_t i = 0; i < step; ++i) {
            const double expected = i < count ? double(i) + 0.5 : 0.0;
            if (block.Data()[i] != expected) {
                ADD_FAILURE() << "value " << i << " is " << block.Data()[i];
                break;
            }
        }
        for (int32_t i = 0; i < step; ++i)
            block.Data()[i] = double(i) + 0.5;
        count = step;
    }
}

TEST(ValueBlock, MovingHandsTheValuesOver)
{
    ValueBlock block;
    ASSERT_TRUE(block.Resize(int32_t(ValueBlock::LargeBytes / sizeof(double)) + 1));
    block.Data()[7] = 3.0;
    ValueBlock moved(std::move(block));
    EXPECT_EQ(block.Count(), 0);
    EXPECT_EQ(moved.Data()[7], 3.0);
    ValueBlock assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Data()[7], 3.0);
    EXPECT_EQ(moved.Data(), nullptr);
}
}
