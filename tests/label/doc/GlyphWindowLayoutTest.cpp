// Measuring, line layout, stacking, scrolling, the caret and painting, on the recording surface.
#include <gtest/gtest.h>

#include "label/doc/LabelMapping.h"
#include "support/LabelFixture.h"

using namespace label;

class GlyphWindowLayoutTest : public LabelFixture {};

TEST_F(GlyphWindowLayoutTest, ANewLabelShowsOneEmptyLineAtTheTopLeft)
{
    ASSERT_EQ(document.lines.lines.size(), 1u);
    ASSERT_EQ(document.objects.GetCount(), 1u);
    // As high as a space of the default font; the marker is 0 wide, the line 2 wider.
    EXPECT_EQ(LineAt(0).bounds, (Rect{0, 0, 2, 17}));
    // With a height of 17, a descent of 3 puts the baseline 14 pixels below the top of the line.
    EXPECT_EQ(LineAt(0).maxDescent, 3);
    EXPECT_EQ(view.caretX, 0);
    EXPECT_EQ(view.caretY, 0);
    EXPECT_TRUE(window.caretCreated);
    EXPECT_EQ(window.caretSize, (Size{CaretWidth, 17}));
    EXPECT_EQ(window.caretPos, (Point{0, 0}));
    // Setting up a new label is not an edit.
    EXPECT_FALSE(document.modified);
}

TEST_F(GlyphWindowLayoutTest, CharactersSitSideBySideWithTheCaretAfterThem)
{
    Type("abc");
    const Line& line = LineAt(0);
    EXPECT_EQ(line.OffsetAt(0), 0);
    EXPECT_EQ(line.OffsetAt(1), 8);
    EXPECT_EQ(line.OffsetAt(2), 16);
    EXPECT_EQ(line.OffsetAt(3), 24);  // the marker
    // Three characters of 8 pixels and the marker of width 0 make 24; the line is 2 pixels wider
    // than its characters.
    EXPECT_EQ(line.bounds, (Rect{0, 0, 24 + 1 + 1, 17}));
    EXPECT_EQ(view.caretX, 24);
    EXPECT_EQ(window.caretPos, (Point{24, 0}));
}

TEST_F(GlyphWindowLayoutTest, ASuperscriptMakesItsLineTallerWithTheTopFixed)
{
    Type("ab");
    view.OnArrowKey(ArrowKey::Left, true);
    // Shifts are given in points, 72 to the inch, so 7.2 / 72 is 0.1 inch.
    host.shifts.push_back(7.2);  // 100 thousandths of an inch
    view.OnShift(host);
    const Line& line = LineAt(0);
    EXPECT_EQ(line.Characters()[1]->shift, 100);
    // 177 + 100 thousandths: 27 pixels, about 0.1 inch taller than 17.
    EXPECT_EQ(line.bounds, (Rect{0, 0, 18, 27}));

    // Painting goes to a surface of its own, so the calls recorded on it are those of OnDraw.
    RecordingDC paint(RecordingWindow::Caps(), {400, 300});
    view.OnDraw(paint);
    const std::vector<RecordedCall> texts = paint.CallsOf(CallKind::TextOut);
    // Both characters have the same font, but a different shift needs a separate call.
    ASSERT_EQ(texts.size(), 2u);
    // The baseline is maxDescent (3) above the bottom: 24 pixels down, -250 thousandths.
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(texts[0].logical[0], (Point{0, -250}));
    EXPECT_EQ(texts[0].device[0], (Point{0, 24}));
    EXPECT_EQ(texts[1].text, "b");
    // 'b' starts after the 8 pixels of 'a', 83 thousandths, and its baseline is 100 above that of
    // 'a': -250 + 100 = -150.
    EXPECT_EQ(texts[1].logical[0], (Point{83, -150}));
    EXPECT_EQ(texts[0].textAlign, (TextAlign{HAlign::Left, VAlign::Baseline}));
}

TEST_F(GlyphWindowLayoutTest, TheSelectionIsInvertedFromAnchorToCaret)
{
    Type("abcd");
    Keys(ArrowKey::Left, 1);
    // The anchor is at 24 and the caret at 8. The inverted rectangle still runs from left to right
    // and covers the full height of the line.
    Keys(ArrowKey::Left, 2, true);
    RecordingDC paint(RecordingWindow::Caps(), {400, 300});
    view.OnDraw(paint);
    const std::vector<RecordedCall> inverted = paint.CallsOf(CallKind::PatBlt);
    ASSERT_EQ(inverted.size(), 1u);
    EXPECT_EQ(inverted[0].pattern, PatternOp::DstInvert);
    EXPECT_EQ(inverted[0].device, (std::vector<Point>{{8, 0}, {24, 17}}));
}

TEST_F(GlyphWindowLayoutTest, LinesStackEdgeToEdgeFromTheTop)
{
    Type("one");
    view.OnChar(13);
    Type("two");
    view.OnChar(13);
    // Enter at the end of "two" adds a line that holds only the marker. It is as high as the
    // others, so the tops are 0, 17 and 34.
    ASSERT_EQ(document.lines.lines.size(), 3u);
    EXPECT_EQ(LineAt(0).bounds.top, 0);
    EXPECT_EQ(LineAt(1).bounds.top, 17);
    EXPECT_EQ(LineAt(2).bounds.top, 34);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(LineAt(i).bounds.left, 0);
    EXPECT_EQ(view.caretY, 34);
    EXPECT_EQ(view.currentLine, &LineAt(2));
}

TEST_F(GlyphWindowLayoutTest, EnlargingTheWindowKeepsTheLinesAtTheTop)
{
    Type("one");
    view.OnChar(13);
    Type("two");
    const Rect first = LineAt(0).bounds;
    const Rect second = LineAt(1).bounds;
    // The recording window and the view are told separately: Resize changes the surface, OnSize
    // makes the view react to it.
    window.Resize({400, 350});
    view.OnSize(400, 350, false);
    EXPECT_EQ(LineAt(0).bounds, first);
    EXPECT_EQ(LineAt(1).bounds, second);
    // The stored y of a line grows upwards from the bottom of the window, so the 50 added pixels
    // have to be added to it or the lines would move. The view keeps the height that the stored
    // positions refer to.
    EXPECT_EQ(view.windowHeight, 350);
}

TEST_F(GlyphWindowLayoutTest, ALabelSmallerThanTheWindowHasNoScrollBars)
{
    Type("small");
    // A maximum of 0 is an empty scroll range.
    EXPECT_EQ(window.horizontal.maximum, 0);
    EXPECT_EQ(window.vertical.maximum, 0);
    EXPECT_EQ(view.hScrollPos, 0);
    EXPECT_EQ(view.vScrollPos, 0);
}

TEST_F(GlyphWindowLayoutTest, TypingPastTheRightEdgeScrollsTheCaretTwoPixelsInside)
{
    window.Resize({100, 300});
    view.OnSize(100, 300, false);
    Type("abcdefghijklmn");  // 14 characters, 112 pixels
    // The caret would be at 112 in a window 100 wide. It is held 2 pixels inside, at 98, so the
    // view scrolls by 112 - 98 = 14 and the line starts at -14.
    EXPECT_EQ(view.caretX, 98);
    EXPECT_EQ(view.hScrollPos, 14);
    EXPECT_EQ(window.horizontal.position, 14);
    EXPECT_EQ(LineAt(0).bounds.left, -14);
    EXPECT_EQ(window.caretPos, (Point{98, 0}));
}

TEST_F(GlyphWindowLayoutTest, ThumbTrackingDoesNotScrollAndReleasingTheThumbDoes)
{
    window.Resize({100, 300});
    view.OnSize(100, 300, false);
    Type("abcdefghijklmn");
    const int scrolled = view.hScrollPos;
    // Position 0 differs from the current 14, so a view that followed the thumb would show it
    // here.
    view.OnScroll(ScrollBar::Horizontal, ScrollCode::ThumbTrack, 0);
    EXPECT_EQ(view.hScrollPos, scrolled);
    view.OnScroll(ScrollBar::Horizontal, ScrollCode::ThumbPosition, 0);
    EXPECT_EQ(view.hScrollPos, 0);
    EXPECT_EQ(LineAt(0).bounds.left, 0);
    // caretX is a window coordinate: scrolling back by 14 moves it to 112, beyond the right edge,
    // and the view does not scroll again to follow it.
    EXPECT_EQ(view.caretX, 98 + scrolled);
}

TEST_F(GlyphWindowLayoutTest, ScrollStepsStayWithinTheRange)
{
    window.Resize({100, 300});
    view.OnSize(100, 300, false);
    Type("abcdefghijklmnopqrst");  // 160 pixels: range 0..62
    // The line is 160 + 2 pixels wide and the window 100, which leaves 62 to scroll.
    ASSERT_EQ(window.horizontal.maximum, 62);
    struct Step {
        ScrollCode code;
        int expected;
    };
    // Each step starts where the one before it ended. A line is 10 pixels, so LineUp goes from 62
    // to 52. The page steps are cut off at the ends of the range, 62 and 0, and EndScroll leaves
    // the position alone.
    for (const Step& step : {Step{ScrollCode::Top, 0}, Step{ScrollCode::LineDown, 10}, Step{ScrollCode::PageDown, 62},
                             Step{ScrollCode::LineUp, 52}, Step{ScrollCode::PageUp, 0}, Step{ScrollCode::Bottom, 62},
                             Step{ScrollCode::EndScroll, 62}}) {
        view.OnScroll(ScrollBar::Horizontal, step.code, 0);
        EXPECT_EQ(view.hScrollPos, step.expected);
    }
}

TEST_F(GlyphWindowLayoutTest, TheFontDescentIsMeasuredOncePerFont)
{
    EXPECT_EQ(document.descentCache.size(), 1u);
    EXPECT_EQ(document.descentCache.begin()->second, 3);
    // A second new label has to find the default font already in the document. Adding it again
    // would make a second font and a second cached descent.
    view.NewLabel();
    EXPECT_EQ(document.fonts.size(), 1u);
    EXPECT_EQ(document.descentCache.size(), 1u);
}

TEST_F(GlyphWindowLayoutTest, TheLabelMappingIsAThousandthOfAnInchUpwards)
{
    RecordingDC dc(RecordingWindow::Caps(), {100, 100});
    // At 96 pixels per inch, 1000 units are 96 pixels. The negative vertical extent makes y grow
    // upwards, so a positive logical y gives a negative device y.
    SetLabelMapping(dc, 96.0);
    EXPECT_EQ(dc.GetMapMode(), MapMode::Isotropic);
    EXPECT_EQ(dc.GetWindowExt(), (Size{10000, -10000}));
    EXPECT_EQ(dc.LPtoDP(Point{1000, 1000}), (Point{96, -96}));
}
