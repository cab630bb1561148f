/*
 * Checks a window's page geometry and scroll state, then counts pixels of a given colour to see
 * that the outline or graph was really painted.
 */
#include "view/AnzaWindow.h"

#include <gtest/gtest.h>

#include "model/CommandIds.h"
#include "view/ViewTestSupport.h"

namespace {
constexpr QRgb Grey = 0x787878;  // the page outline's dots, RGB 120, 120, 120

int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
    // The mask drops the alpha byte, so an opaque 0xFF787878 matches 0x787878.
    return n;
}
}

using AnzaWindowTest = ViewTest;

TEST_F(AnzaWindowTest, ANewGraphShowsTheNineBySevenInchPageWithItsBottomLeftAtTheWindowsBottomLeft)
{
    Open(1000, 800);
    EXPECT_EQ(view->PpiX(), 96.0f);
    // 9 inches at 96 pixels per inch are 864 pixels, and 7 inches are 672. In a window 800 high,
    // the page's top is therefore at row 128.
    EXPECT_EQ(view->PageWidth(), 864);
    EXPECT_EQ(view->PageHeight(), 672);
    EXPECT_EQ(view->PageOutline(), (Rect{0, 800 - 672, 864, 800}));
    // Dots on the outline's edge pixels (right and bottom edges excluded as for every rectangle),
    // nothing inside or outside beside them.
    const auto greyOnRow = [&](int y, int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += PixelAt(x, y) == Grey ? 1 : 0;
        return n;
    };
    const auto greyOnColumn = [&](int x, int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            n += PixelAt(x, y) == Grey ? 1 : 0;
        return n;
    };
    // Every other pixel of an edge is a dot, so 864 pixels hold about 432; the tolerance of 8
    // allows for the corners and the dots' phase.
    EXPECT_NEAR(greyOnRow(799, 0, 1000), 864 / 2, 8);
    EXPECT_NEAR(greyOnRow(800 - 672, 0, 1000), 864 / 2, 8);
    EXPECT_NEAR(greyOnColumn(0, 0, 800), 672 / 2, 8);
    EXPECT_NEAR(greyOnColumn(863, 0, 800), 672 / 2, 8);
    // Columns 0 to 3 and 860 onwards are left out because the side edges have dots of their own
    // there.
    EXPECT_EQ(greyOnRow(798, 4, 860), 0);
    EXPECT_EQ(greyOnRow(800 - 672 - 1, 0, 1000), 0);
    EXPECT_EQ(greyOnColumn(4, 132, 796), 0);
    EXPECT_EQ(greyOnColumn(864, 0, 800), 0);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

TEST_F(AnzaWindowTest, TheExampleGraphPaintsItsAxesAndTrace)
{
    OpenExample("damped.pnz", 900, 700);
    const QImage& picture = view->Picture();
    EXPECT_GT(CountColour(picture, 0x000000), 500);
    EXPECT_EQ(view->HScroll(), 0);
    EXPECT_EQ(view->VScroll(), 0);
}
