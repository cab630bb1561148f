// Zooming the graph view with Ctrl and the wheel, Ctrl++ / Ctrl+- and Ctrl+0.
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "view/ViewScaleDialog.h"
#include "view/ViewTestSupport.h"

using ViewZoomTest = ViewTest;

namespace {
// The page point (inches from its bottom-left corner) under client point p of view.
QPointF PageInchesAt(AnzaWindow& view, QPoint p)
{
    const Rect page = view.PageOutline();
    const double pixelsPerInch = view.ViewScale() * view.PpiX();
    return {(p.x() - page.left) / pixelsPerInch, (page.bottom - p.y()) / (view.ViewScale() * view.PpiY())};
}

void Wheel(AnzaWindow& view, QPoint at, int eighthsOfDegrees, Qt::KeyboardModifiers modifiers)
{
    const QPointF global = view.viewport()->mapToGlobal(QPointF(at));
    QWheelEvent event(QPointF(at), global, QPoint(), QPoint(0, eighthsOfDegrees), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}
}

// A notch of Ctrl+wheel multiplies the scale by 1.25 (back by 1/1.25) and keeps the page point under
// the pointer where it was (to the pixel), wherever the pointer is; the limits of the View Scale
// dialog hold; the wheel alone scrolls and keeps the scale.
TEST_F(ViewZoomTest, CtrlWheelZoomsAroundThePointerWithinTheViewScaleLimits)
{
    OpenExample("damped.pnz", 600, 450);
    for (const QPoint at : {QPoint(300, 225), QPoint(500, 100), QPoint(40, 400)}) {
        view->SetScaleAndScroll(1.0f, 0, 0);
        const QPointF under = PageInchesAt(*view, at);
        Wheel(*view, at, 120, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(view->ViewScale(), 1.25f);
        const QPointF after = PageInchesAt(*view, at);
        const double pixel = 1.0 / (view->ViewScale() * view->PpiX());
        EXPECT_NEAR(after.x(), under.x(), pixel) << at.x() << "," << at.y();
        EXPECT_NEAR(after.y(), under.y(), pixel) << at.x() << "," << at.y();
        Wheel(*view, at, -120, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(view->ViewScale(), 1.0f);
    }
    view->SetScale(9.0f);
    Wheel(*view, {300, 225}, 120, Qt::ControlModifier);
    EXPECT_EQ(view->ViewScale(), ViewScaleDialog::MaximumScale);
    view->SetScale(0.11f);
    Wheel(*view, {300, 225}, -240, Qt::ControlModifier);
    EXPECT_EQ(view->ViewScale(), ViewScaleDialog::MinimumScale);

    view->SetScaleAndScroll(2.0f, 0, 0);
    const int before = view->VScroll();
    Wheel(*view, {300, 225}, 120, Qt::NoModifier);
    EXPECT_EQ(view->ViewScale(), 2.0f);
    EXPECT_NE(view->VScroll(), before);
    EXPECT_TRUE(host.messages.empty());
}

// Ctrl++ and Ctrl+= zoom in, Ctrl+- out; Ctrl+0 shows the whole 9 x 7 inch page, filling the
// window's width or height.
TEST_F(ViewZoomTest, CtrlPlusMinusAndZeroZoomAndFitThePage)
{
    OpenExample("damped.pnz", 600, 300);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(view->ViewScale(), 1.25f);
    QTest::keyClick(view.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view->ViewScale(), 1.5625f);
    QTest::keyClick(view.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view->ViewScale(), 1.0f);

    QTest::keyClick(view.get(), Qt::Key_0, Qt::ControlModifier);
    const Rect page = view->PageOutline();
    const QRect client = view->viewport()->rect();
    EXPECT_TRUE(client.contains(QRect(page.left, page.top, page.right - page.left, page.bottom - page.top)))
        << page.left << " " << page.top << " " << page.right << " " << page.bottom;
    EXPECT_GE(page.bottom - page.top, client.height() - 2);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible() && view->verticalScrollBar()->maximum() > 0);
    EXPECT_TRUE(host.messages.empty());
}
