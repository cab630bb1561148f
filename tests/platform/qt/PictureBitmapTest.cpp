// A picture shown through its kept pixels looks as when replayed on white, and a repaint copies
// the pixels instead of replaying the picture.
#include "platform/PictureBitmap.h"

#include <QImage>
#include <memory>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/qt/QtDeviceContext.h"
#include "support/GuiApplication.h"

namespace {

Picture TextPicture(const std::string& text)
{
    Picture p;
    p.Append(PictureRecord::MapMode{});
    p.Append(PictureRecord::WindowExt{{2000, -1000}});
    p.Append(PictureRecord::CreateFont{FontDescription::Make(-300, "Liberation Sans")});
    p.Append(PictureRecord::SelectFont{0});
    p.Append(PictureRecord::TextOut{{100, -200}, text});
    p.Append(PictureRecord::MoveTo{{0, -900}});
    p.Append(PictureRecord::LineTo{{1900, -900}});
    return p;
}

// A white 300 x 200 pixel page at 96 per inch, 1000 logical units per inch, y up; with band, a
// grey row across the picture's box at y 100.
QImage Page(bool band)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    for (int x = 0; band && x < 300; ++x)
        image.setPixel(x, 100, qRgb(128, 128, 128));
    return image;
}

void PageMapping(DeviceContext& dc)
{
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(1000, -1000);
    dc.SetViewportExt(96, 96);
    dc.SetViewportOrg(0, 200);
}

const Rect Into{500, 1500, 2500, 500};  // 2 x 1 inch from (0.5, 0.5)

template <class Draw> QImage Drawn(Draw draw, bool band = false)
{
    QImage image = Page(band);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter);
        PageMapping(dc);
        draw(dc);
    }
    return image;
}

TEST(PictureBitmap, LooksAsTheReplayAndARepaintDoesNotReplay)
{
    const Picture first = TextPicture("Kept");
    const Picture second = TextPicture("Other");
    const QImage replayed = Drawn([&](DeviceContext& dc) { first.Play(dc, Into); });
    const QImage replayedSecond = Drawn([&](DeviceContext& dc) { second.Play(dc, Into); });
    ASSERT_NE(replayed, replayedSecond);

    const auto one = std::make_shared<int>(1);
    const auto two = std::make_shared<int>(2);
    PictureBitmap shown;
    EXPECT_EQ(Drawn([&](DeviceContext& dc) { shown.Draw(dc, first, one, Into, Into, 0); }), replayed);
    // The same holder: the kept pixels, whatever picture is handed over.
    EXPECT_EQ(Drawn([&](DeviceContext& dc) { shown.Draw(dc, second, one, Into, Into, 0); }), replayed);
    // A new holder, or a new place, is replayed.
    EXPECT_EQ(Drawn([&](DeviceContext& dc) { shown.Draw(dc, second, two, Into, Into, 0); }), replayedSecond);
    const Rect moved{600, 1500, 2600, 500};
    EXPECT_EQ(Drawn([&](DeviceContext& dc) { shown.Draw(dc, first, two, moved, moved, 0); }),
              Drawn([&](DeviceContext& dc) { first.Play(dc, moved); }));
}

// What the picture leaves white shows what lies below, as on white paper.
TEST(PictureBitmap, ThePicturesWhiteLeavesThePageBelow)
{
    const Picture picture = TextPicture("Kept");
    PictureBitmap shown;
    const QImage image =
        Drawn([&](DeviceContext& dc) { shown.Draw(dc, picture, std::make_shared<int>(1), Into, Into, 0); }, true);
    EXPECT_EQ(image.pixel(250, 100), qRgb(128, 128, 128));  // inside the box, right of the text
    int black = 0;  // the picture's line, 0.9 inch down the box: y 142
    for (int y = 138; y < 147; ++y)
        black += image.pixel(100, y) == qRgb(0, 0, 0) ? 1 : 0;
    EXPECT_EQ(black, 1);
}

TEST(PictureBitmap, ATurnIsPartOfWhatIsKept)
{
    const Picture picture = TextPicture("Turned");
    const Rect box{500, 2000, 2500, 0};
    const auto holder = std::make_shared<int>(1);
    PictureBitmap shown;
    Drawn([&](DeviceContext& dc) { shown.Draw(dc, picture, holder, Into, box, 0); });
    EXPECT_EQ(Drawn([&](DeviceContext& dc) { shown.Draw(dc, picture, holder, Into, box, 150); }),
              Drawn([&](DeviceContext& dc) {
                  dc.IntersectClipRect(box.left, box.top, box.right, box.bottom);
                  picture.Play(dc, Into, 150);
              }));
}

}  // namespace
