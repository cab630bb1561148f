// Typing, Enter, Backspace, arrows, selection, cut and copy, and the Format commands.
#include <gtest/gtest.h>

#include <functional>

#include "label/doc/GlyphDoc.h"
#include "label/doc/LabelPicture.h"
#include "support/LabelFixture.h"

using namespace label;

class GlyphWindowEditingTest : public LabelFixture {
protected:
    // The y (thousandths of an inch, up) at which the client's picture draws text.
    int PictureY(const std::string& text)
    {
        RecordingDC picture(RecordingWindow::Caps(), {400, 300});
        picture.SetMapMode(MapMode::Anisotropic);
        picture.SetViewportExt(400, 300);
        DrawItemPicture(view, picture);
        for (const RecordedCall& call : picture.CallsOf(CallKind::TextOut))
            if (call.text == text)
                return call.logical[0].y;
        ADD_FAILURE() << "no text " << text;
        return 0;
    }
};

TEST_F(GlyphWindowEditingTest, BackspaceDeletesASelectionInsideTheLine)
{
    Type("abcd");
    Keys(ArrowKey::Left, 1);
    // The caret goes from 32 to 24, then extends left to 8, so the selection covers 8 to 24.
    // Deleting it leaves the caret at 8, between 'a' and 'd'.
    Keys(ArrowKey::Left, 2, true);  // "bc" selected
    EXPECT_TRUE(view.CanCutOrCopy());
    view.OnChar(8);
    EXPECT_EQ(Text(0), "ad");
    EXPECT_EQ(LineAt(0).caretOffset, 8);
    EXPECT_EQ(view.caretX, 8);
    EXPECT_FALSE(view.CanCutOrCopy());
    EXPECT_FALSE(LineAt(0).HasSelection());
}

TEST_F(GlyphWindowEditingTest, BackspaceAtTheStartOfTheFirstLineDoesNothing)
{
    Type("ab");
    // Typing has already marked the document, so the flag is cleared to show what the keys alone
    // do.
    document.modified = false;
    Keys(ArrowKey::Left, 2);
    view.OnChar(8);
    EXPECT_EQ(Text(0), "ab");
    EXPECT_FALSE(document.modified);
}

TEST_F(GlyphWindowEditingTest, BackspaceAtALineStartJoinsItToThePreviousLine)
{
    Type("ab");
    view.OnChar(13);
    Type("cd");
    Keys(ArrowKey::Left, 2);
    view.OnChar(8);
    ASSERT_EQ(document.lines.lines.size(), 1u);
    // The line is held in the objects list as well as in the lines list, and a join has to take it
    // out of both.
    EXPECT_EQ(document.objects.GetCount(), 1u);
    EXPECT_EQ(Text(0), "abcd");
    // The caret stays at the seam, after "ab", and does not go to the end of the joined line.
    EXPECT_EQ(view.caretX, 16);
    EXPECT_EQ(view.caretY, 0);
    EXPECT_TRUE(document.modified);
}

TEST_F(GlyphWindowEditingTest, EnterSplitsTheLineAtTheCaret)
{
    Type("abcd");
    Keys(ArrowKey::Left, 2);
    document.modified = false;
    // The caret is at 16, so "cd" moves to a new line. That line becomes the current one, with the
    // caret at its start and one line height, 17 pixels, further down.
    view.OnChar(13);
    ASSERT_EQ(document.lines.lines.size(), 2u);
    EXPECT_EQ(Text(0), "ab");
    EXPECT_EQ(Text(1), "cd");
    EXPECT_EQ(view.currentLine, &LineAt(1));
    EXPECT_EQ(LineAt(1).caretOffset, 0);
    EXPECT_EQ(view.caretX, 0);
    EXPECT_EQ(view.caretY, 17);
    EXPECT_TRUE(document.modified);
}

TEST_F(GlyphWindowEditingTest, ControlCodesAreCharacters)
{
    view.OnChar(9);
    view.OnChar(27);
    // Two typed characters and the end marker. Unlike 8 and 13, the codes 9 and 27 have no editing
    // action and are stored.
    ASSERT_EQ(LineAt(0).Characters().size(), 3u);
    EXPECT_EQ(LineAt(0).Characters()[0]->character, 9);
    EXPECT_EQ(LineAt(0).Characters()[1]->character, 27);
}

// Ctrl+Space, Ctrl+2 and Ctrl+@ give character 0: typed, it would end the line in the middle and
// the stored label would no longer read.
TEST_F(GlyphWindowEditingTest, CharacterZeroIsNeverTyped)
{
    Type("ab");
    document.modified = false;
    view.OnChar(0);
    EXPECT_EQ(Text(0), "ab");
    ASSERT_EQ(LineAt(0).Characters().size(), 3u);
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(view.caretX, 16);
    Keys(ArrowKey::Left, 1, true);
    view.OnChar(0);  // a selection stays as it was
    EXPECT_EQ(view.SelectedText(), "b\r\n");
    const std::vector<uint8_t> stored = view.NativeData();
    EXPECT_NO_THROW(GlyphDoc::Read(stored));
}

TEST_F(GlyphWindowEditingTest, ShiftDownAndCutTakeTheEndOfOneLineAndTheStartOfTheNext)
{
    Type("abcd");
    view.OnChar(13);
    Type("efgh");
    Keys(ArrowKey::Up, 1);  // line 1 at x 32: its end
    Keys(ArrowKey::Left, 2);
    // Down keeps x 16, so the selection runs from after "ab" to after "ef".
    Keys(ArrowKey::Down, 1, true);
    EXPECT_EQ(view.currentLine, &LineAt(1));
    // The part taken from each line ends in CR LF, even the last one, which stops in the middle of
    // its line.
    EXPECT_EQ(view.SelectedText(), "cd\r\nef\r\n");
    view.OnCut();
    EXPECT_EQ(window.clipboard, "cd\r\nef\r\n");
    ASSERT_EQ(document.lines.lines.size(), 1u);
    // What is left of both lines, "ab" and "gh", becomes one line, with the caret at the seam.
    EXPECT_EQ(Text(0), "abgh");
    EXPECT_EQ(view.caretX, 16);
    EXPECT_FALSE(view.CanCutOrCopy());
}

TEST_F(GlyphWindowEditingTest, ShiftUpSelectsBackwardsIntoThePreviousLine)
{
    Type("abcd");
    view.OnChar(13);
    Type("efgh");
    Keys(ArrowKey::Left, 1);
    Keys(ArrowKey::Up, 1, true);  // from "efg|h" up to "abc|d"
    EXPECT_EQ(view.SelectedText(), "d\r\nefg\r\n");
    view.OnCopy();
    EXPECT_EQ(window.clipboard, "d\r\nefg\r\n");
    // Typing replaces the selection: "d" and "efg" go, the lines join, and 'X' lands between "abc"
    // and "h".
    view.OnChar('X');
    ASSERT_EQ(document.lines.lines.size(), 1u);
    EXPECT_EQ(Text(0), "abcXh");
}

TEST_F(GlyphWindowEditingTest, CutKeepsTheTextWhenTheClipboardCannotBeOpened)
{
    Type("abcd");
    Keys(ArrowKey::Left, 2, true);
    window.clipboardFails = true;
    // Cut may delete only after the clipboard has taken the text; otherwise a clipboard that
    // cannot be opened would lose it.
    view.OnCut();
    EXPECT_EQ(Text(0), "abcd");
    EXPECT_TRUE(view.CanCutOrCopy());
}

TEST_F(GlyphWindowEditingTest, ArrowsCrossLineEdgesAndKeepTheColumn)
{
    Type("abcd");
    view.OnChar(13);
    Type("ef");
    Keys(ArrowKey::Left, 3);  // past the start of line 2: the end of line 1
    EXPECT_EQ(view.currentLine, &LineAt(0));
    EXPECT_EQ(view.caretX, 32);
    Keys(ArrowKey::Left, 1);
    Keys(ArrowKey::Down, 1);  // x 24 is past "ef": its end
    EXPECT_EQ(view.currentLine, &LineAt(1));
    EXPECT_EQ(view.caretX, 16);
    EXPECT_EQ(view.caretY, 17);
    Keys(ArrowKey::Right, 1);  // at the end with no next line: stays
    EXPECT_EQ(view.caretX, 16);
    // Back on the first line at x 16, between 'b' and 'c': the column carried over is that of the
    // end of "ef", not the earlier 24.
    Keys(ArrowKey::Up, 1);
    EXPECT_EQ(view.caretX, 16);
    Keys(ArrowKey::Up, 1);  // no previous line
    EXPECT_EQ(view.currentLine, &LineAt(0));
}

TEST_F(GlyphWindowEditingTest, AClickPutsTheCaretBeforeTheCharacterUnderIt)
{
    Type("abcd");
    view.OnLButtonDown({13, 5});  // inside 'b' (8..16)
    EXPECT_EQ(view.caretX, 8);
    // The caret is hidden from button down until button up.
    EXPECT_FALSE(window.CaretVisible());
    // x 30 lies in 'd' (24..32), and the caret goes before the character, to 24. The selection is
    // then 8 to 24, which leaves 'd' out.
    view.OnMouseMove({30, 5}, true);  // to 'd'
    view.OnLButtonUp();
    EXPECT_TRUE(window.CaretVisible());
    EXPECT_EQ(view.SelectedText(), "bc\r\n");
    view.OnLButtonDown({200, 200});  // below every line: nothing happens
    EXPECT_EQ(view.SelectedText(), "bc\r\n");
    // A click on a line drops the old selection and starts from the new place.
    view.OnLButtonDown({1, 1});
    EXPECT_EQ(view.SelectedText(), "");
    EXPECT_EQ(view.caretX, 0);
}

TEST_F(GlyphWindowEditingTest, TypedCharactersTakeTheFontLeftOfAPlacedCaret)
{
    Type("a");
    host.fonts.push_back(FontChoice{FontDescription::Make(-24, "Courier New"), 180, 0});
    // Nothing is selected, so the choice applies to what is typed next and 'a' keeps its font.
    view.OnFont(host);
    Type("b");
    const saveablefont* arial = document.fonts[0].get();
    const saveablefont* courier = document.fonts[1].get();
    EXPECT_EQ(LineAt(0).Characters()[0]->font, arial);
    EXPECT_EQ(LineAt(0).Characters()[1]->font, courier);
    view.OnLButtonDown({9, 5});  // after 'a'
    // x 9 is inside 'b', so the caret stands between the two fonts, and the character on its left
    // decides.
    EXPECT_EQ(view.currentFont, arial);
    Keys(ArrowKey::Right, 1);  // the font right of the caret: the marker's
    EXPECT_EQ(view.currentFont, courier);
}

TEST_F(GlyphWindowEditingTest, TheFontDialogWorksInPixelsOfTheScreen)
{
    Type("ab");
    Keys(ArrowKey::Left, 2, true);
    host.fonts.push_back(FontChoice{FontDescription::Make(-24, "Courier New"), 180, 0});
    view.OnFont(host);
    ASSERT_EQ(host.fontRequests.size(), 1u);
    // -181 thousandths are 17 pixels at 96 per inch; 24 pixels are 250 thousandths.
    EXPECT_EQ(host.fontRequests[0].font.Height(), -17);
    EXPECT_EQ(host.fontRequests[0].font.FaceName(), "Arial");
    ASSERT_EQ(document.fonts.size(), 2u);
    EXPECT_EQ(document.fonts[1]->description.Height(), -250);
    // With a selection, the chosen font goes to the selected characters themselves.
    EXPECT_EQ(LineAt(0).Characters()[0]->font, document.fonts[1].get());
    EXPECT_EQ(LineAt(0).Characters()[1]->font, document.fonts[1].get());
    EXPECT_TRUE(document.modified);
}

// The chooser answering with the height it was shown (17 pixels) keeps the stored -181: through
// whole pixels and back it would become -177, another font.
TEST_F(GlyphWindowEditingTest, AFontHeightLeftAsShownKeepsItsThousandths)
{
    Type("ab");
    Keys(ArrowKey::Left, 2, true);
    host.fonts.push_back(FontChoice{FontDescription::Make(-17, "Arial"), 128, 0});
    view.OnFont(host);
    ASSERT_EQ(document.fonts.size(), 1u);
    EXPECT_EQ(document.fonts[0]->description.Height(), -181);
    EXPECT_EQ(LineAt(0).Characters()[0]->font, document.fonts[0].get());
}

TEST_F(GlyphWindowEditingTest, ACancelledFontDialogChangesNothing)
{
    Type("ab");
    document.modified = false;
    // No font choice is queued in the host, which acts as a cancelled dialog.
    view.OnFont(host);
    EXPECT_EQ(document.fonts.size(), 1u);
    EXPECT_FALSE(document.modified);
}

TEST_F(GlyphWindowEditingTest, SixPointsOfShiftAre83Thousandths)
{
    Type("ab");
    Keys(ArrowKey::Left, 1, true);
    // Six points are 6 / 72 inch, 83.3 thousandths, kept as the whole number 83.
    host.shifts.push_back(6.0);
    view.OnShift(host);
    EXPECT_EQ(host.shiftRequests, std::vector<double>{0.0});
    EXPECT_EQ(LineAt(0).Characters()[0]->shift, 0);
    EXPECT_EQ(LineAt(0).Characters()[1]->shift, 83);
    Type("c");  // replaces the selection; typed characters have no shift
    EXPECT_EQ(LineAt(0).Characters()[1]->shift, 0);
}

TEST_F(GlyphWindowEditingTest, AnAngleOf30IsStoredAsMinus30AndShownAs30)
{
    host.angles.push_back(30);
    view.OnAngle(host);
    EXPECT_EQ(document.labelAngle, -30);
    EXPECT_TRUE(document.modified);
    // No second angle is queued, so this call is cancelled. It still records the value offered,
    // which shows that the stored -30 is negated back to 30.
    view.OnAngle(host);
    EXPECT_EQ(host.angleRequests, (std::vector<int>{0, 30}));
    EXPECT_EQ(document.labelAngle, -30);
}

TEST_F(GlyphWindowEditingTest, TheTextHasEveryLineAndALineFeedEach)
{
    Type("ab");
    view.OnChar(13);
    Type("cd");
    // The item text ends each line with a line feed alone, whereas the selected text uses CR LF.
    EXPECT_EQ(ItemText(document), "ab\ncd\n");
}

// A line that grows (a taller character, a superscript) moves the lines below down by as much,
// and back when it shrinks; the picture's lines follow. Line 1 "ab" over line 2 "cd", 17 pixels
// each, the caret at the end of line 1.
TEST_F(GlyphWindowEditingTest, LinesBelowALineThatGrowsOrShrinksKeepTheirSpacing)
{
    struct Case {
        const char* what;
        std::function<void()> grow;
        std::function<void()> shrink;
        int grown;  // pixels
    };
    const saveablefont* tall = nullptr;
    const std::vector<Case> cases = {
        {"a taller character typed and deleted",
         [&] {
             tall = document.FindOrAddFont(FontDescription::Make(-400, "Arial"));  // 38 pixels
             view.currentFont = tall;
             Type("X");
         },
         [&] { view.OnChar(8); }, 38 - 17},
        {"a superscript and its removal",
         [&] {
             Keys(ArrowKey::Left, 1, true);
             host.shifts.push_back(7.2);  // 100 thousandths: 10 pixels
             view.OnShift(host);
         },
         [&] {
             Keys(ArrowKey::Right, 1);  // the selection cleared, the caret at the end again
             Keys(ArrowKey::Left, 1, true);
             host.shifts.push_back(0.0);
             view.OnShift(host);
         },
         10},
        {"a taller selection cut",
         [&] {
             tall = document.FindOrAddFont(FontDescription::Make(-400, "Arial"));
             view.currentFont = tall;
             Type("XY");
             Keys(ArrowKey::Left, 2, true);
         },
         [&] { view.OnCut(); }, 38 - 17},
    };
    for (const Case& c : cases) {
        view.NewLabel();
        Type("ab");
        view.OnChar(13);
        Type("cd");
        Keys(ArrowKey::Up, 1);
        ASSERT_EQ(LineAt(1).bounds.top, 17) << c.what;
        const int pictureY = [&] {
            view.UpdateItemExtent(view.objectsExtent);
            return PictureY("cd");
        }();
        c.grow();
        EXPECT_EQ(LineAt(0).bounds.Height(), 17 + c.grown) << c.what;
        EXPECT_EQ(LineAt(1).bounds.top, LineAt(0).bounds.bottom) << c.what;
        EXPECT_EQ(view.caretY, LineAt(0).bounds.top) << c.what;
        // Update: the second line's text lies lower in the picture by as much (thousandths).
        view.UpdateItemExtent(view.objectsExtent);
        EXPECT_NEAR(PictureY("cd"), pictureY - c.grown * 1000 / 96, 2) << c.what;
        c.shrink();
        EXPECT_EQ(LineAt(0).bounds.Height(), 17) << c.what;
        EXPECT_EQ(LineAt(1).bounds.top, 17) << c.what;
        EXPECT_EQ(Text(1), "cd") << c.what;
    }
}
