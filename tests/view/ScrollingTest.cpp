// Scrolling, scale, update hints and the View Scale dialog of the graph view.
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "model/CommandIds.h"
#include "view/ViewScaleDialog.h"
#include "view/ViewTestSupport.h"

using ScrollingTest = ViewTest;

// A window smaller than the 864 x 672 pixel page scrolls over the page and every object; the
// vertical position runs from -height (the top) to 0 (the page's bottom at the window's bottom).
TEST_F(ScrollingTest, AWindowSmallerThanThePageScrollsWithTheLineAndPageSteps)
{
    // Both page sizes exceed the 400 x 300 window, so both bars show and take their room from the
    // viewport.
    OpenExample("damped.pnz", 400, 300);
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    ASSERT_TRUE(h->isVisible());
    ASSERT_TRUE(v->isVisible());
    EXPECT_EQ(h->minimum(), 0);
    // The horizontal range is the full page width, not the width less the part in view.
    EXPECT_EQ(h->maximum(), 864);
    EXPECT_EQ(v->minimum(), -672);
    EXPECT_EQ(v->maximum(), 0);
    Trace* trace = Object<Trace>("1-damped.dat");
    const Rect before = trace->bounds;

    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->HScroll(), 10);
    // Object bounds are in client pixels, so they move against the scroll position: 10 further
    // right puts the trace 10 further left.
    EXPECT_EQ(trace->bounds.left, before.left - 10);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The page step is the viewport's width, which is less than 400 because the vertical bar takes
    // part of it.
    EXPECT_EQ(view->HScroll(), 10 + view->viewport()->width());

    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // already at the bottom
    EXPECT_EQ(view->VScroll(), 0);
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view->VScroll(), -10);
    // Client y grows downwards, so going up the page by 10 moves the trace down by 10.
    EXPECT_EQ(trace->bounds.top, before.top + 10);
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view->VScroll(), -672);
}

TEST_F(ScrollingTest, ScrollingClearsTheSelection)
{
    OpenExample("damped.pnz", 400, 300);
    Click({200, 100});
    // Without an object selected here, the last check would pass without testing anything.
    ASSERT_FALSE(view->Selection().empty());
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(view->Selection().empty());
}

TEST_F(ScrollingTest, PagingInAWindowOnlyNinePixelsHighScrollsByTen)
{
    OpenExample("damped.pnz", 400, 300);
    // With no frame, 300 less the viewport height is what the horizontal bar takes; if that were
    // 15, the new height would be 15 + 9 = 24.
    view->resize(400, 300 - view->viewport()->height() + 9);
    QApplication::processEvents();
    ASSERT_EQ(view->viewport()->height(), 9);
    QScrollBar* v = view->verticalScrollBar();
    // Starting from the top leaves room for a step down, as the view opens at the bottom, where
    // the position cannot grow.
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    const int top = view->VScroll();
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A step of the viewport's height would give top + 9; the expected 10 equals the single step.
    EXPECT_EQ(view->VScroll(), top + 10);
}

TEST_F(ScrollingTest, WhenEverythingFitsTheBarsDisappearAndThePositionsReturnToZero)
{
    OpenExample("damped.pnz", 400, 300);
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The vertical position starts at its maximum 0, so only a step up can move it.
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_NE(view->HScroll(), 0);
    view->resize(1000, 800);
    QApplication::processEvents();
    EXPECT_EQ(view->HScroll(), 0);
    EXPECT_EQ(view->VScroll(), 0);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    // The page stands on the window's bottom edge: in a viewport 800 high it runs from 128 to 800.
    EXPECT_EQ(view->PageOutline(), (Rect{0, view->viewport()->height() - 672, 864, view->viewport()->height()}));
}

TEST_F(ScrollingTest, ScaleTwoDoublesEveryObjectAndThePageOutline)
{
    OpenExample("damped.pnz", 900, 700);
    Trace* trace = Object<Trace>("1-damped.dat");
    const Rect before = trace->bounds;
    const int bottom = view->viewport()->height();
    view->SetScale(2.0f);
    EXPECT_EQ(view->PageOutline().Width(), 2 * 864);
    EXPECT_EQ(view->PageOutline().Height(), 2 * 672);
    EXPECT_NEAR(trace->bounds.Width(), 2 * before.Width(), 2);
    // Heights are measured up from the window's bottom, where the page stands: an edge 100 above
    // it should end up 200 above it, within 2 pixels of rounding.
    EXPECT_NEAR(bottom - trace->bounds.bottom, 2 * (bottom - before.bottom), 2);
    EXPECT_EQ(view->PageWidth(), 864);  // the page at scale 1 is unchanged
}

// Hint 10 renders only the object's bounds again: a mark put into the picture elsewhere stays.
TEST_F(ScrollingTest, UpdateHintTenRepaintsOnlyTheObjectsBounds)
{
    // The window is larger than the page, so nothing is scrolled and both points lie on the page.
    OpenExample("damped.pnz", 900, 700);
    Trace* trace = Object<Trace>("1-damped.dat");
    const Point inside{trace->bounds.left + 5, trace->bounds.top + 5};
    const Point outside{800, 100};
    // PixelAt calls Picture() again for each reading, so the marks must survive that call for the
    // checks below to mean anything.
    view->Picture();
    view->WithClientDC([&](DeviceContext& dc) {
        dc.SetPixel(inside.x, inside.y, MakeColor(255, 0, 0));
        dc.SetPixel(outside.x, outside.y, MakeColor(255, 0, 0));
    });
    document->UpdateAllViews(UpdateHint::Object, trace);
    // White means that the trace's area was drawn again over the red mark.
    EXPECT_EQ(PixelAt(inside.x, inside.y), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(outside.x, outside.y), 0xFF0000u);
    // The rectangle reaches 10 pixels to each side of the outside point, so this time that mark
    // must go.
    document->UpdateAllViews(UpdateHint::Rectangle, nullptr, {790, 90, 810, 110});
    EXPECT_EQ(PixelAt(outside.x, outside.y), 0xFFFFFFu);
}

TEST(ViewScaleDialog, AcceptsScalesFromATenthToTenAndRefusesTheRest)
{
    struct Case {
        const char* text;
        bool accepted;
        float scale;
    };
    // Both limits are accepted, and 0.09 and 10.01 fall just outside them; blanks around the
    // number and exponents are allowed, trailing letters are not. The scale of a refused case is
    // not read.
    for (const Case c : {Case{"0.1", true, 0.1f}, Case{"10", true, 10.0f}, Case{" 2.5 ", true, 2.5f},
                         Case{"1e1", true, 10.0f}, Case{"0.09", false, 0}, Case{"10.01", false, 0},
                         Case{"abc", false, 0}, Case{"", false, 0}, Case{"2x", false, 0}}) {
        int refusals = 0;
        // A new dialog for each text keeps an earlier result from leaking in; its result stays
        // Rejected until it is accepted.
        ViewScaleDialog dialog(1.0f, nullptr);
        dialog.show();
        dialog.Edit().setText(c.text);
        // It has to exist before accept(), which does not return until the refusal box is closed.
        // For an accepted text no box comes and the poll ends with this object.
        const WhenShown answer([&](QWidget* box) {
            ++refusals;
            EXPECT_EQ(box->windowTitle(), "Plotanza");
            box->close();
        });
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.text;
        EXPECT_EQ(refusals, c.accepted ? 0 : 1) << c.text;
        if (c.accepted) {
            EXPECT_FLOAT_EQ(dialog.Scale(), c.scale) << c.text;
        }
    }
}

TEST_F(ScrollingTest, TheViewScaleCommandSetsTheScaleOnOkAndNotOnCancel)
{
    OpenExample("damped.pnz", 900, 700);
    // Run() returns only after the dialog closes, so this answer is set up first and acts from the
    // dialog's own event loop.
    const WhenShown confirm([](QWidget* shown) {
        auto* dialog = qobject_cast<ViewScaleDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "View Scale");
        EXPECT_EQ(dialog->Edit().text(), "1");
        dialog->Edit().setText("2");
        dialog->accept();
    });
    view->Commands().Run(CommandId::ViewScale);
    EXPECT_FLOAT_EQ(view->ViewScale(), 2.0f);
    // The first answer has already acted and does not poll again, so only this one meets the
    // second dialog.
    const WhenShown cancel([](QWidget* shown) {
        auto* dialog = qobject_cast<ViewScaleDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit().setText("3");
        dialog->reject();
    });
    view->Commands().Run(CommandId::ViewScale);
    EXPECT_FLOAT_EQ(view->ViewScale(), 2.0f);
    // The scale belongs to the view: even the accepted change to 2 leaves the document unmodified.
    EXPECT_FALSE(document->IsModified());
}
