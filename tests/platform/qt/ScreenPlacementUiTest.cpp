// Top-level windows placed whole on a screen.
#include "platform/qt/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/WidgetApplication.h"

namespace {

// The position is moved first where that is enough, and the size is cut only for a window larger
// than the area. Past the bottom right, the left edge becomes 100 + 800 - 480 = 420 and the top 50
// + 600 - 320 = 330.
TEST(ScreenPlacementTest, AWindowIsMovedAndShrunkIntoTheAvailableArea)
{
    const QRect available(100, 50, 800, 600);  // a second screen right of a first, below a panel
    struct Case {
        const char* what;
        QRect window;
        QRect placed;
    };
    for (const Case& c : {
             Case{"inside", {200, 100, 480, 320}, {200, 100, 480, 320}},
             Case{"past the bottom right", {700, 500, 480, 320}, {420, 330, 480, 320}},
             Case{"above and left", {-300, -20, 480, 320}, {100, 50, 480, 320}},
             Case{"larger than the screen", {0, 0, 1000, 900}, {100, 50, 800, 600}},
         }) {
        const QRect placed = WholeOn(c.window, available);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(available.contains(placed)) << c.what;
    }
}

TEST(ScreenPlacementTest, AWindowOpensWholeOnTheScreenUnderThePointer)
{
    // One size fits an ordinary screen and one exceeds it, so both moving and shrinking are met.
    for (const QSize size : {QSize(480, 320), QSize(5000, 4000)}) {
        QWidget window;
        window.resize(size);
        PlaceOnPointerScreen(window, 32);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry().adjusted(32, 32, -32, -32);
        EXPECT_TRUE(available.contains(window.geometry())) << size.width();
        // Besides fitting within the margin of 32, the window is centred; two pixels allow for the
        // rounding of halves in whole-number rectangles.
        EXPECT_LE((window.geometry().center() - available.center()).manhattanLength(), 2) << size.width();
    }
}

}  // namespace
