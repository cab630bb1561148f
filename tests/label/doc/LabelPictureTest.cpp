// The picture a client draws and its size, at the label's angle.
#include <gtest/gtest.h>

#include "label/doc/LabelPicture.h"
#include "support/LabelFixture.h"

using namespace label;

namespace {
// HIMETRIC of a length in pixels of the 96-per-inch screen.
int HiMetric(int pixels) { return MulDiv(pixels, 2540, 96); }
}  // namespace

class LabelPictureTest : public LabelFixture {
protected:
    std::vector<RecordedCall> Picture()
    {
        view.UpdateItemExtent(view.objectsExtent);
        RecordingDC picture(RecordingWindow::Caps(), {400, 300});
        picture.SetMapMode(MapMode::Anisotropic);
        picture.SetViewportExt(400, 300);
        DrawItemPicture(view, picture);
        window_ = picture.GetWindowExt();
        return picture.CallsOf(CallKind::TextOut);
    }
    Size window_;
};

TEST_F(LabelPictureTest, AtAngleZeroTheTextStartsATenthOfAnInchRightAndBelowItsBaseline)
{
    Type("ab");
    const std::vector<RecordedCall> texts = Picture();
    // The lines' extent (18 x 17 pixels) plus 5 mm each way.
    EXPECT_EQ(document.itemBounds, (Rect{0, 0, HiMetric(18) + 500, -(HiMetric(17) + 500)}));
    EXPECT_EQ(window_.height < 0, true);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ab");
    // Baseline 14 pixels down: -145.8 thousandths; then 100 right and 100 lower.
    EXPECT_EQ(texts[0].logical[0], (Point{100, -245}));
    EXPECT_EQ(texts[0].font.description.Escapement(), 0);
    EXPECT_EQ(texts[0].font.description.FaceName(), "Arial");
    EXPECT_EQ(texts[0].font.description.ClipPrecision(), FontDescription::RotationSafeClip);
    EXPECT_EQ(texts[0].bkMode, BackgroundMode::Transparent);
    EXPECT_EQ(texts[0].textAlign, (TextAlign{HAlign::Left, VAlign::Baseline}));
}

TEST_F(LabelPictureTest, RunsOfOneFontAndShiftAreDrawnOneAfterAnother)
{
    Type("ab");
    view.OnArrowKey(ArrowKey::Left, true);
    host.shifts.push_back(7.2);
    view.OnShift(host);
    const std::vector<RecordedCall> texts = Picture();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(texts[1].text, "b");
    // 'b' follows 'a' by its width (83 thousandths) and is raised by its shift; the line is 27
    // pixels high now, its baseline 24 down (-250).
    EXPECT_EQ(texts[0].logical[0], (Point{100, -350}));
    EXPECT_EQ(texts[1].logical[0], (Point{183, -250}));
}

TEST_F(LabelPictureTest, AtAngle90ThePictureIsAsWideAsTheTextIsHighAndTheTextRunsUpwards)
{
    Type("ab");
    host.angles.push_back(90);
    view.OnAngle(host);
    const std::vector<RecordedCall> texts = Picture();
    EXPECT_EQ(document.itemBounds, (Rect{0, 0, HiMetric(17) + 500, -(HiMetric(18) + 500)}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font.description.Escapement(), -900);
    // The start (0, -145.8) turned by 90 degrees: (145.8, 0); the drop of the turned box is
    // 18 pixels (187.5 thousandths).
    EXPECT_EQ(texts[0].logical[0], (Point{245, -287}));
}

TEST_F(LabelPictureTest, TurnedLinesStackAcrossTheirBaselines)
{
    Type("ab");
    view.OnChar(13);
    Type("cd");
    host.angles.push_back(90);
    view.OnAngle(host);
    const std::vector<RecordedCall> texts = Picture();
    ASSERT_EQ(texts.size(), 2u);
    // The second line is 17 pixels lower on the screen: 177 thousandths further along x.
    EXPECT_EQ(texts[1].logical[0].y, texts[0].logical[0].y);
    EXPECT_EQ(texts[1].logical[0].x - texts[0].logical[0].x, 177);
}
