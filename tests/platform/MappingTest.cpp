/*
 * Checks the integer arithmetic that turns logical coordinates into device pixels and back, from
 * the rounding in MulDiv up to whole mappings. A mapping is set up by mode, extents and origins,
 * and the expected pixels are written out, so a rounding or sign error shows as an off-by-one
 * result. The mode comes first, because a mapping in its starting mode keeps its 1 x 1 extents.
 * The last test works differently: it takes Mapping as the reference and demands that PointMapper
 * agree with it on over 100,000 values for each set of extents.
 */
#include "platform/Mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// 8.5 x 11 inches at 96 pixels per inch; sizes in whole millimetres as devices report them.
DeviceCaps LetterScreen() { return {816, 1056, 216, 279, 96, 96}; }

// The page mapping: 1000 logical units per inch, y up, origin at the bottom-left corner.
Mapping PageMapping(int ppi, Point origin)
{
    // Five inches are 5000 units and 5 * ppi pixels, so at 96 ppi 1000 units span 96 pixels. The
    // minus sign on the window height alone turns y upwards.
    Mapping m(LetterScreen());
    m.SetMode(MapMode::Anisotropic);
    m.SetWindowExt({5000, -5000});
    m.SetViewportExt({5 * ppi, 5 * ppi});
    m.SetViewportOrg(origin);
    return m;
}

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    // A zero divisor and a quotient outside int both give -1, which is also an ordinary result: -2
    // * 1 / 3 is -0.67 and rounds to -1. So the value alone does not tell a failure. Halves are
    // judged on the final quotient: -7 * 3 / -2 is 10.5 and gives 11.
    const Case cases[] = {
        {10, 1, 3, 3},      {2, 1, 3, 1},      {1, 1, 3, 0},     {3, 1, 2, 2},     {-3, 1, 2, -2},
        {3, -1, 2, -2},     {-3, -1, 2, 2},    {3, 1, -2, -2},   {-7, 3, -2, 11},  {-1, 1, 3, 0},
        {-2, 1, 3, -1},     {1, 1, 0, -1},     {-5, 7, 0, -1},   {0, 5, 0, -1},
        {100000, 100000, 100000, 100000},      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 2, 1, -1},                   {INT_MIN, 1, 1, INT_MIN},
        {134217729, 67108864, 134217728, 67108865},    // (2^53 + 2^26) / 2^27, exact half
        {-134217729, 67108864, 134217728, -67108865},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Mapping, PageMappingPutsInchesOnPixelsWithYUp)
{
    const Mapping m = PageMapping(96, {10, 700});
    struct Case {
        Point logical, device;
    };
    // Scaled by 480 / 5000: 5 units are 0.48 pixel and stay on the origin, 6 are 0.576 and move
    // one pixel. For (9000, 7000) that is 10 + 864 and 700 - 672.
    const Case cases[] = {
        {{0, 0}, {10, 700}},     {{1000, 1000}, {106, 604}}, {{5, 0}, {10, 700}},   {{6, 6}, {11, 699}},
        {{-6, -6}, {9, 701}},    {{-5, 0}, {10, 700}},       {{9000, 7000}, {874, 28}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.ToDevice(c.logical), c.device) << c.logical.x << "," << c.logical.y;
    }
    EXPECT_EQ(m.ToLogical(Point{106, 604}), (Point{1000, 1000}));
    // One pixel is 10.4 units, so the way back does not restore the start: logical 6 lands on
    // pixel 11 and returns as 10.
    EXPECT_EQ(m.ToLogical(Point{11, 699}), (Point{10, 10}));
    EXPECT_TRUE(m.YUp());
    EXPECT_EQ(m.ToDevice(Rect{0, 1000, 1000, 0}), (Rect{10, 604, 106, 700}));
}

TEST(Mapping, ExactHalvesRoundAwayFromZeroInBothDirections)
{
    Mapping m(LetterScreen());
    m.SetMode(MapMode::Anisotropic);
    m.SetWindowExt({2, 2});
    m.SetViewportExt({1, 1});
    EXPECT_EQ(m.ToDevice(Point{1, -1}), (Point{1, -1}));
    EXPECT_EQ(m.ToDevice(Point{3, -3}), (Point{2, -2}));
    // The window origin is subtracted before scaling, so point 0 becomes 1 in x and -1 in y, both
    // exact halves again.
    m.SetWindowOrg({-1, 1});
    EXPECT_EQ(m.ToDevice(Point{0, 0}), (Point{1, -1}));
}

TEST(Mapping, LengthsIgnoreOriginAndSign)
{
    const Mapping m = PageMapping(96, {10, 700});
    EXPECT_EQ(m.WidthToDevice(100), 10);  // 9.6
    EXPECT_EQ(m.HeightToDevice(138), 13);
    EXPECT_EQ(m.HeightToDevice(-138), 13);
    EXPECT_EQ(m.WidthToLogical(13), 135);
    EXPECT_EQ(m.HeightToLogical(1), 10);  // 10.4
}

TEST(Mapping, TextModeIgnoresExtentsButKeepsOrigins)
{
    Mapping m(LetterScreen());
    EXPECT_EQ(m.SetWindowExt({5000, -5000}), (Size{1, 1}));
    EXPECT_EQ(m.WindowExt(), (Size{1, 1}));
    m.SetViewportOrg({10, 20});
    m.SetWindowOrg({1, 2});
    EXPECT_EQ(m.ToDevice(Point{5, 5}), (Point{14, 23}));
    EXPECT_FALSE(m.YUp());
}

TEST(Mapping, ZeroExtentsAreRefused)
{
    Mapping m = PageMapping(96, {});
    m.SetWindowExt({0, 7});
    m.SetViewportExt({7, 0});
    EXPECT_EQ(m.WindowExt(), (Size{5000, -5000}));
    EXPECT_EQ(m.ViewportExt(), (Size{480, 480}));
}

TEST(Mapping, HiMetricIsHundredthsOfAMillimetreWithYUp)
{
    Mapping m(LetterScreen());
    m.SetMode(MapMode::HiMetric);
    EXPECT_EQ(m.ToDevice(Point{21600, -27900}), (Point{816, 1056}));
    EXPECT_EQ(m.ToDevice(Point{2540, -2540}), (Point{96, 96}));  // 96.1, 96.1
    EXPECT_EQ(m.ToDevice(Point{0, 100}), (Point{0, -4}));       // -3.78
    EXPECT_TRUE(m.YUp());
    m.SetWindowExt({1, 1});  // fixed in this mode
    // The device size in hundredths of a millimetre, from 216 and 279 mm. Both are positive, so
    // the upward y of this mode comes from the viewport side.
    EXPECT_EQ(m.WindowExt(), (Size{21600, 27900}));
    m.SetMode(MapMode::Anisotropic);  // keeps the extents in force
    EXPECT_EQ(m.ToDevice(Point{21600, -27900}), (Point{816, 1056}));
}

TEST(Mapping, IsotropicShrinksTheLargerViewportExtent)
{
    struct Case {
        DeviceCaps caps;
        Size window, viewport, expected;
    };
    const DeviceCaps square{1000, 1000, 100, 100, 254, 254};
    const DeviceCaps tallPixels{1000, 500, 100, 100, 254, 127};  // pixels 0.1 mm wide, 0.2 mm high
    // The axis with the larger scale is cut down to the other and keeps its sign: 400 x 200 over a
    // 100 x 100 window becomes 200 x 200. The result stops at 1, where a 1000 x 1 window would
    // otherwise shrink the height to 0.001. With tall pixels, 100 pixels are 10 mm across but 20
    // mm down, so the height drops to 50.
    const Case cases[] = {
        {square, {100, 100}, {400, 200}, {200, 200}},
        {square, {100, 100}, {-400, 200}, {-200, 200}},
        {square, {100, -100}, {200, 400}, {200, 200}},
        {square, {300, 100}, {300, 300}, {300, 100}},
        {square, {1000, 1}, {1, 1}, {1, 1}},
        {square, {1, 1000}, {1, 1}, {1, 1}},
        {tallPixels, {100, 100}, {100, 100}, {100, 50}},
    };
    for (const Case& c : cases) {
        Mapping m(c.caps);
        m.SetMode(MapMode::Isotropic);
        m.SetWindowExt(c.window);
        m.SetViewportExt(c.viewport);
        EXPECT_EQ(m.ViewportExt(), c.expected) << c.viewport.width << "x" << c.viewport.height;
    }
}

}

// The point mapper gives every coordinate Mapping gives: page mappings at several resolutions and
// zooms, mirrored and odd extents, extents whose products leave the fast range; values around
// the exact halves of each extent, near the 2^50 product bound and spread over the whole range.
TEST(PointMapper, MapsEveryPointAsTheMappingDoes)
{
    struct Extents {
        Size window, viewport;
        Point windowOrg, viewportOrg;
    };
    const Extents mappings[] = {
        {{5000, -5000}, {480, 480}, {0, 0}, {12, 900}},
        {{5000, -5000}, {960, 960}, {-37, 41}, {-3, 1700}},
        {{3, 7}, {-11, 13}, {5, -5}, {0, 0}},
        {{-1000, -999}, {1001, -97}, {1, 2}, {-8, 9}},
        {{1, 1}, {1, 1}, {0, 0}, {0, 0}},
        {{1, -1}, {65536, 40000}, {0, 0}, {100, -100}},
        {{INT_MAX, INT_MIN + 1}, {INT_MAX, 3}, {0, 0}, {0, 0}},
        {{2, 3}, {INT_MIN, INT_MIN}, {0, 0}, {0, 0}},
        {{7, 1 << 20}, {1 << 30, (1 << 30) + 5}, {0, 0}, {0, 0}},
    };
    // An xorshift generator with a fixed seed, so every run tries the same values. The state must
    // not be zero, or it would stay zero. Results lie from -2^30 to 2^30 - 1.
    uint64_t random = 88172645463325252ULL;
    const auto next = [&] {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        return int(int64_t(random % (uint64_t(1) << 31)) - (int64_t(1) << 30));
    };
    for (const Extents& e : mappings) {
        Mapping m(LetterScreen());
        m.SetMode(MapMode::Anisotropic);
        m.SetWindowExt(e.window);
        m.SetViewportExt(e.viewport);
        m.SetWindowOrg(e.windowOrg);
        m.SetViewportOrg(e.viewportOrg);
        const PointMapper mapper(m);
        std::vector<int> values;
        // Half multiples of each extent and two steps to either side: for 5000 and k = 1 that is
        // 2498 to 2502. The product needs 64 bits, as INT_MAX * 3 does not fit in int, and the
        // clamp leaves room to add the window origin below.
        for (const Size ext : {e.window, e.viewport})
            for (const int base : {ext.width, ext.height})
                for (int k = -3; k <= 3; ++k)
                    for (int d = -2; d <= 2; ++d)
                        values.push_back(int(std::clamp<int64_t>(int64_t(base) * k / 2 + d, -(1 << 30), 1 << 30)));
        // Values whose product with the viewport extent is close to 2^50 or 2^49: for 1 << 30 they
        // lie around 2^20 and 2^19.
        for (const int64_t bound : {int64_t(1) << 50, int64_t(1) << 49})
            for (const int ext : {e.viewport.width, e.viewport.height})
                for (int d = -2; d <= 2; ++d)
                    values.push_back(int(std::clamp<int64_t>(bound / std::max<int64_t>(1, std::llabs(int64_t(ext))) + d, -(1 << 30), 1 << 30)));
        for (int k = 0; k < 100000; ++k)
            values.push_back(next());
        for (int k = -2000; k <= 2000; ++k)
            values.push_back(k);
        for (const int v : values) {
            // Adding the window origin makes v the distance that gets scaled, so the chosen halves
            // and bounds also hold for shifted origins.
            const Point p{v + e.windowOrg.x, v + e.windowOrg.y};
            ASSERT_EQ(mapper.ToDevice(p), m.ToDevice(p)) << v << " with window " << e.window.width << " x "
                                                         << e.window.height << ", viewport " << e.viewport.width
                                                         << " x " << e.viewport.height;
        }
    }
}
