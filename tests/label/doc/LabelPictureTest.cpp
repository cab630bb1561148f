// The picture a client draws and its size, at the label's angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// The picture holds the whole turned text at every angle the dialog takes: each run's box (its
// width along the baseline, ascent above and descent below it) turned by the angle lies inside the
// picture's window, with the margin at its left and top edges.
TEST_F(LabelPictureTest, ThePictureHoldsTheWholeTurnedTextAtEveryAngle)
{
    Type("abcdefgh");
    view.OnChar(13);
    Type("ij");
    constexpr double Pi = 3.14159265358979;
    // The recording surface's characters: 8 pixels wide, 14 above and 3 below the baseline.
    const double perCharacter = 8 * 1000.0 / 96;
    const double ascent = 14 * 1000.0 / 96;
    const double descent = 3 * 1000.0 / 96;
    for (int angle = -360; angle <= 360; angle += 15) {
        host.angles.push_back(angle);
        view.OnAngle(host);
        const std::vector<RecordedCall> texts = Picture();
        ASSERT_EQ(texts.size(), 2u) << angle;
        const double c = std::cos(angle * Pi / 180);
        const double s = std::sin(angle * Pi / 180);
        double left = 1e9, right = -1e9, top = -1e9, bottom = 1e9;
        for (const RecordedCall& text : texts) {
            const double length = double(text.text.size()) * perCharacter;
            for (const double along : {0.0, length}) {
                for (const double up : {-descent, ascent}) {
                    const double x = text.logical[0].x + along * c - up * s;
                    const double y = text.logical[0].y + along * s + up * c;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                }
            }
        }
        EXPECT_GE(left, 99) << angle;
        EXPECT_LE(top, -99) << angle;
        EXPECT_LE(right, window_.width) << angle;
        EXPECT_GE(bottom, window_.height) << angle;
    }
}
