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
    return n;
}
}

using AnzaWindowTest = ViewTest;

TEST_F(AnzaWindowTest, ANewGraphShowsTheNineBySevenInchPageWithItsBottomLeftAtTheWindowsBottomLeft)
{
    Open(1000, 800);
    EXPECT_EQ(view->PpiX(), 96.0f);
    EXPECT_EQ(view->PageWidth(), 864);
    EXPECT_EQ(view->PageHeight(), 672);
    EXPECT_EQ(view->PageOutline(), (Rect{0, 800 - 672, 864, 800}));
    EXPECT_EQ(PixelAt(0, 799), Grey);
    EXPECT_EQ(PixelAt(0, 800 - 672), Grey);
    EXPECT_EQ(PixelAt(1, 700), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(870, 700), 0xFFFFFFu);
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
