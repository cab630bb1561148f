// The resolution objects measure at: another device's while it draws, the previous one after,
// whether drawing ends or fails.
#include "model/PageView.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
TEST(DeviceResolution, PutsTheResolutionBackWhenDrawingEndsOrFails)
{
    currentPpiX = 96.0f;
    currentPpiY = 120.0f;
    {
        const DeviceResolution printer(600.0f, 300.0f);
        EXPECT_EQ(currentPpiX, 600.0f);
        EXPECT_EQ(currentPpiY, 300.0f);
        {
            const DeviceResolution picture(1200.0f, 1200.0f);
            EXPECT_EQ(currentPpiX, 1200.0f);
        }
        EXPECT_EQ(currentPpiX, 600.0f);
        EXPECT_EQ(currentPpiY, 300.0f);
    }
    EXPECT_EQ(currentPpiX, 96.0f);
    EXPECT_EQ(currentPpiY, 120.0f);

    try {
        const DeviceResolution failing(300.0f, 300.0f);
        throw std::runtime_error("a drawing that failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(currentPpiX, 96.0f);
    EXPECT_EQ(currentPpiY, 120.0f);
}
}
