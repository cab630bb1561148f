/*
 * Draws through a QtDeviceContext onto in-memory images, and onto PDF, SVG and printer painters,
 * then checks the pixels, the output bytes or the device figures reported. Paint opens a painter
 * and a context over an image, runs a callable on it and closes both; only then do InkBox, IsBlack
 * and CountNotBlackOrWhite read the image. Tests in page units call SetPageMapping first, while
 * the others rely on the starting mapping of one unit to a pixel with y down. Scaled images are
 * compared with the same drawing at ratio 1 or with a reference stroked by Qt. The text tests
 * share fonts registered once for their suite.
 */
#include "platform/qt/QtDeviceContext.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegion>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <random>
#include <span>
#include <vector>
#include <gtest/gtest.h>

#include "support/GuiApplication.h"
#include "platform/DashWalk.h"
#include "platform/qt/QtFonts.h"

namespace {

constexpr Color Black = MakeColor(0, 0, 0);
constexpr Color WhiteColor = MakeColor(255, 255, 255);

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Qt stores the resolution per metre, so 96 per inch can only be approximated: 3780 * 0.0254 =
    // 96.012, which counts as 96.
    image.setDotsPerMeterX(3780);  // 96 per inch
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// The page mapping: 1000 logical units per inch, y up, origin at the bottom-left pixel row.
void SetPageMapping(DeviceContext& dc)
{
    const int ppiX = dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    const int ppiY = dc.GetDeviceCaps(DeviceCap::LogPixelsY);
    dc.SetMapMode(MapMode::Anisotropic);
    // The negative window height against a positive viewport height is what turns y upwards. With
    // the origin at the bottom, x lands on x * ppi / 1000 and y on VertRes - y * ppi / 1000: at 96
    // per inch on a 300-row image, (1000, 1000) becomes pixel (96, 204).
    dc.SetWindowExt(5000, -5000);
    dc.SetViewportExt(int(5.0 * ppiX), int(5.0 * ppiY));
    dc.SetViewportOrg(0, dc.GetDeviceCaps(DeviceCap::VertRes));
}

// The smallest rectangle holding every pixel darker than light grey.
QRect InkBox(const QImage& image)
{
    // A default QRect is null and uniting it with another gives the other, so the first dark pixel
    // sets the box. An image without ink returns the null box, whose width and height are 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 192)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Zero for a drawing in black on white proves that no edge was smoothed, since smoothing would
// leave greys. The mask drops the alpha byte, which an RGB32 image keeps at 0xFF.
int CountNotBlackOrWhite(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            n += (p != 0 && p != 0xFFFFFF) ? 1 : 0;
        }
    return n;
}

// Only exact black counts, unlike InkBox, which takes anything with a grey value below 192. The
// position must lie inside the image.
bool IsBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; }

// A picture with every channel varying, so that a raster operation that does not undo itself shows.
QImage ColourfulImage(int width, int height)
{
    QImage image = WhiteImage(width, height);
    // The three channels run at different rates, so neighbouring pixels differ and a mark left
    // behind or shifted by one pixel changes the comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

// Each call starts from a fresh context, so pens, clips and mappings do not carry over and the
// callable must set what it needs. The context is declared after the painter and is therefore
// destroyed first, while its painter is still alive; the painter then ends, so the image can be
// read or compared on return.
template <typename Draw> void Paint(QImage& image, Draw draw)
{
    QPainter painter(&image);
    QtDeviceContext dc(painter);
    draw(dc);
}

// The sizes in millimetres must follow from the whole 96 per inch: 720 / 96 * 25.4 = 190.5 rounds
// up to 191, whereas 720 pixels at 3780 per metre are 190.48 mm and would give 190.
TEST(QtDeviceContext, CapsComeFromTheImage)
{
    QImage image = WhiteImage(864, 720);
    Paint(image, [](DeviceContext& dc) {
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::HorzRes), 864);
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::VertRes), 720);
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsX), 96);
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsY), 96);
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::HorzSize), 229);  // 228.6 mm
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::VertSize), 191);  // 190.5 mm
    });
}

TEST(QtDeviceContext, PageLinesLandOnTheirPixelsCrispAndWithoutTheirEndPoint)
{
    QImage image = WhiteImage(400, 300);
    Paint(image, [](DeviceContext& dc) {
        SetPageMapping(dc);
        dc.MoveTo(1000, 1000);  // one inch right and up: pixel (96, 300 - 96)
        // Ends at x 192 but leaves that pixel out, so this line covers 96 to 191. The next segment
        // starts on the corner and fills it.
        dc.LineTo(2000, 1000);
        dc.LineTo(2000, 2000);
        dc.MoveTo(500, 2500);
        dc.LineTo(3500, 2900);  // a slanted line must stay free of grey as well
    });
    EXPECT_TRUE(IsBlack(image, 96, 204));
    EXPECT_TRUE(IsBlack(image, 191, 204));
    // The neighbours to the left, above and below must stay white: the line starts exactly on its
    // point and is one pixel thick.
    EXPECT_FALSE(IsBlack(image, 95, 204));
    EXPECT_FALSE(IsBlack(image, 96, 203));
    EXPECT_FALSE(IsBlack(image, 96, 205));
    EXPECT_TRUE(IsBlack(image, 192, 204));  // the corner, drawn by the second segment
    EXPECT_TRUE(IsBlack(image, 192, 109));
    EXPECT_FALSE(IsBlack(image, 192, 108));  // the run's last point is left out
    EXPECT_TRUE(IsBlack(image, 48, 60));
    EXPECT_EQ(CountNotBlackOrWhite(image), 0);
    // The slanted line runs from (48, 60) towards x 336 and y 300 - 278.4 = 21.6, which is row 22.
    // Its end pixel is left out, so the box stops at column 335; the bottom row 204 comes from the
    // first line.
    EXPECT_EQ(InkBox(image), QRect(QPoint(48, 22), QPoint(335, 204)));
}

// A dense trace is drawn with fewer device points than it has, yet must reach exactly the pixels
// Qt's one-pixel polyline through all its points reaches (less the last point).
TEST(QtDeviceContext, DenseSolidTracesDrawThePixelsOfAllTheirPoints)
{
    // Forty successive points share a column (x = i / 40, 0 to 99), with y scattered over 64 rows
    // that sink by 3 every 300 points. The generator is plain wrapping unsigned arithmetic from a
    // fixed seed, so every run and platform gets the same trace.
    std::vector<QPoint> trace;
    uint32_t seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const QPoint p(i / 40, 50 + int(seed >> 26) + (i / 300) * 3);
        // Successive equal points are dropped, so every segment of the trace has a length and a
        // direction.
        if (trace.empty() || trace.back() != p)
            trace.push_back(p);
    }
    QImage drawn = WhiteImage(120, 150);
    Paint(drawn, [&](DeviceContext& dc) {
        dc.MoveTo(trace[0].x(), trace[0].y());
        for (const QPoint& p : trace)
            dc.LineTo(p.x(), p.y());
    });
    QImage expected = WhiteImage(120, 150);
    {
        QPainter painter(&expected);
        QPen pen(Qt::black, 0);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        // Qt's square cap would paint the last point, which the context leaves out. Clipping that
        // pixel away removes it from the reference even where an earlier segment passes through
        // it, so the context has to treat it the same way.
        painter.setClipRegion(QRegion(expected.rect()).subtracted(QRegion(QRect(trace.back(), QSize(1, 1)))));
        painter.drawPolyline(trace.data(), int(trace.size()));
    }
    EXPECT_EQ(drawn, expected);
}

// A horizontal line's ink height is its pen's thickness in pixels. At 96 per inch, 100 units are
// 9.6 pixels and round to 10, 52 units are 4.99 and give 5, 10 units are 0.96 and give 1, and
// width 0 still draws one pixel.
TEST(QtDeviceContext, PenWidthsFollowTheMapping)
{
    struct Case {
        int16_t width;
        int pixels;
    };
    for (const Case c : {Case{0, 1}, Case{10, 1}, Case{100, 10}, Case{52, 5}}) {
        QImage image = WhiteImage(300, 200);
        Paint(image, [&](DeviceContext& dc) {
            SetPageMapping(dc);
            dc.SelectPen(PenDescription::Make(PenStyle::Solid, c.width, Black));
            dc.MoveTo(500, 1000);
            dc.LineTo(2500, 1000);
        });
        const QRect ink = InkBox(image);
        EXPECT_EQ(ink.height(), c.pixels) << c.width;
        EXPECT_EQ(CountNotBlackOrWhite(image), 0) << c.width;
    }
}

// Focus rectangles and cursor marks are erased by drawing them again.
TEST(QtDeviceContext, XorAndNotXorDrawnTwiceRestoreThePicture)
{
    // Each of these operations undoes itself when repeated on the same pixels: d ^ p ^ p = d,
    // inverting d ^ p twice gives d, and so does inverting d twice. The second drawing must
    // therefore reach exactly the pixels of the first.
    for (RasterOp op : {RasterOp::XorPen, RasterOp::NotXorPen, RasterOp::Not}) {
        // In opaque mode the gaps of a dashed pen are drawn too, with the background colour and
        // the same operation, so they have to be undone as well.
        for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
            const QImage original = ColourfulImage(200, 150);
            QImage image = original;
            const auto draw = [&](DeviceContext& dc) {
                dc.SetROP2(op);
                dc.SetBkMode(mode);
                dc.SelectBrush(Stock::NullBrush());
                dc.SelectPen(PenDescription::Make(PenStyle::DashDot, 0, MakeColor(10, 200, 30)));
                dc.Rectangle(10, 10, 190, 140);
                dc.SelectPen(PenDescription::Make(PenStyle::Solid, 0, MakeColor(200, 30, 90)));
                dc.MoveTo(0, 0);
                dc.LineTo(199, 149);
                dc.LineTo(0, 149);
                dc.SelectPen(PenDescription::Make(PenStyle::Dot, 0, MakeColor(0, 128, 128)));
                dc.MoveTo(50, 140);
                dc.LineTo(50, 20);
            };
            Paint(image, draw);
            // Without this check an operation that drew nothing would pass the comparison below.
            EXPECT_NE(image, original);
            Paint(image, draw);
            EXPECT_EQ(image, original) << int(op) << " " << int(mode);
        }
    }
}

// Drawing twice cannot show a pixel hit twice within one outline, because that cancels out in both
// drawings. Here it shows: white XOR white is black after one hit, and a second hit on a corner
// where two edges meet would turn it white again.
TEST(QtDeviceContext, XorRectangleShowsAllFourCorners)
{
    QImage image = WhiteImage(40, 30);
    Paint(image, [](DeviceContext& dc) {
        dc.SetROP2(RasterOp::XorPen);
        dc.SelectBrush(Stock::NullBrush());
        dc.SelectPen(PenDescription::Make(PenStyle::Solid, 0, WhiteColor));
        dc.Rectangle(5, 5, 30, 20);
    });
    for (const QPoint corner : {QPoint(5, 5), QPoint(29, 5), QPoint(29, 19), QPoint(5, 19)})
        EXPECT_TRUE(IsBlack(image, corner.x(), corner.y())) << corner.x() << "," << corner.y();
    // Right and bottom are exclusive: a rectangle to (30, 20) has its last column at 29 and its
    // last row at 19.
    EXPECT_EQ(InkBox(image), QRect(QPoint(5, 5), QPoint(29, 19)));
    EXPECT_FALSE(IsBlack(image, 6, 6));
}

// With the starting black pen the outline takes the outermost pixels, columns 10 to 29 and rows 10
// to 19, and the brush fills from (11, 11) to (28, 18). With the null pen the brush reaches the
// edge itself, so (34, 11) is red while the exclusive corner (35, 12) stays white.
TEST(QtDeviceContext, RectanglesOutlineTheirEdgePixelsAndFillInside)
{
    QImage image = WhiteImage(40, 30);
    Paint(image, [](DeviceContext& dc) {
        dc.SelectBrush({BrushStyle::Solid, MakeColor(255, 0, 0)});
        dc.Rectangle(10, 10, 30, 20);
        dc.SelectPen(Stock::NullPen());
        dc.Rectangle(32, 10, 35, 12);
    });
    EXPECT_TRUE(IsBlack(image, 10, 10));
    EXPECT_TRUE(IsBlack(image, 29, 19));
    EXPECT_EQ(image.pixel(11, 11) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(28, 18) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(30, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(34, 11) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(35, 12) & 0xFFFFFF, 0xFFFFFFu);
}

// A black dash-dot pen XORs nothing; the opaque background's white gaps invert the picture.
TEST(QtDeviceContext, XorWithOpaqueBackgroundInvertsTheGapsOfABlackPen)
{
    QImage image = WhiteImage(60, 5);
    Paint(image, [](DeviceContext& dc) {
        // Neither the background mode nor its colour is set, so the test also relies on a new
        // context starting opaque and white. Black leaves a pixel as it is (d ^ 0 = d) and white
        // inverts it, so only the gaps show, in a pattern that repeats every 24 pixels.
        dc.SetROP2(RasterOp::XorPen);
        dc.SelectPen(PenDescription::Make(PenStyle::Dash, 0, Black));
        dc.MoveTo(0, 2);
        dc.LineTo(60, 2);
    });
    EXPECT_FALSE(IsBlack(image, 0, 2));   // dash 0..17
    EXPECT_TRUE(IsBlack(image, 18, 2));   // gap 18..23
    EXPECT_TRUE(IsBlack(image, 23, 2));
    EXPECT_FALSE(IsBlack(image, 24, 2));
}

TEST(QtDeviceContext, NotCopyPenDrawsTheInverseOfThePen)
{
    QImage image = WhiteImage(40, 10);
    Paint(image, [](DeviceContext& dc) {
        dc.SetROP2(RasterOp::NotCopyPen);
        dc.SelectPen(PenDescription::Make(PenStyle::Solid, 0, MakeColor(0, 0, 255)));
        dc.MoveTo(0, 5);
        dc.LineTo(40, 5);
    });
    // The inverse of blue (0, 0, 255) is yellow (255, 255, 0). The page's own colour plays no
    // part, as the operation copies instead of combining.
    EXPECT_EQ(image.pixel(20, 5) & 0xFFFFFF, 0xFFFF00u);
}

class QtTextTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so that Arial, Wingdings and Symbol can be
    // resolved in all of them. Registration must return an empty result.
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterDocumentFonts().isEmpty()); }
    // A 24-point Arial in logical units of the page mapping.
    static FontDescription Arial(int16_t escapement = 0)
    {
        // The negative height asks for the character height, not the cell height. 24 * 1000 / 72
        // is 333 in whole numbers, which the page mapping turns into 31.97, about 32 pixels. The
        // escapement is in tenths of a degree, so 900 is a quarter turn.
        FontDescription font = FontDescription::Make(-(24 * 1000 / 72), "Arial");
        font.SetEscapement(escapement);
        return font;
    }
};

TEST_F(QtTextTest, TopLeftAlignmentHangsTextBelowThePointAndBaselineSitsOnIt)
{
    QImage top = WhiteImage(300, 200);
    QImage baseline = WhiteImage(300, 200);
    int ascent = 0;
    for (QImage* image : {&top, &baseline}) {
        Paint(*image, [&](DeviceContext& dc) {
            SetPageMapping(dc);
            dc.SelectFont(Arial());
            // The first pass keeps the starting alignment and so tests that it is top left; only
            // the second pass asks for the baseline.
            if (image == &baseline)
                dc.SetTextAlign({HAlign::Left, VAlign::Baseline});
            dc.TextOut(1000, 1000, "HIH");  // device (96, 104)
            // The metrics are in logical units, but the checks below count pixels, so the ascent
            // goes through the mapping. Both passes store the same value, as alignment does not
            // change the font.
            ascent = dc.GetMapping().HeightToDevice(dc.GetTextMetrics().ascent);
        });
    }
    const QRect hanging = InkBox(top);
    const QRect sitting = InkBox(baseline);
    EXPECT_NEAR(hanging.left(), 98, 3);
    EXPECT_GT(hanging.top(), 104);
    EXPECT_NEAR(hanging.bottom(), 104 + ascent - 1, 1);
    EXPECT_NEAR(sitting.bottom(), 103, 1);
    // The two alignments may differ only by the ascent in whole pixels; a baseline at a fraction
    // of a pixel could change the shapes and break the equality.
    EXPECT_EQ(sitting.translated(0, ascent), hanging);
}

TEST_F(QtTextTest, DrawTextCentresInTheRectangleAndRightAlignmentEndsAtThePoint)
{
    QImage image = WhiteImage(400, 200);
    Size extent;
    Paint(image, [&](DeviceContext& dc) {
        SetPageMapping(dc);
        dc.SelectFont(Arial());
        dc.SetBkMode(BackgroundMode::Transparent);
        extent = dc.GetTextExtent("HOH");
        // With y up, the top (1500) is greater than the bottom (500). The rectangle covers x 96 to
        // 288 and y 56 to 152 in pixels, so its centre is (192, 104). The ink may miss it by a
        // little, because centring goes by the text cell and capitals do not fill that evenly.
        dc.DrawText("HOH", Rect{1000, 1500, 3000, 500}, {HAlign::Center, BoxVAlign::Center});
    });
    const QRect ink = InkBox(image);
    EXPECT_NEAR(ink.center().x(), 96 * 2, 2);
    EXPECT_NEAR(ink.center().y(), 200 - 96, 3);
    EXPECT_NEAR(ink.width(), extent.width * 96 / 1000, 6);
}

TEST_F(QtTextTest, EscapementMinusNineHundredRunsUpwardsOnThePage)
{
    // On the page mapping (y up) the escapement turns clockwise as seen, as in MM_TEXT (y down)
    // it turns counter-clockwise: -900 reads upwards, as an axis title expects.
    QImage image = WhiteImage(200, 300);
    Size extent;
    Paint(image, [&](DeviceContext& dc) {
        SetPageMapping(dc);
        dc.SelectFont(Arial(-900));
        extent = dc.GetTextExtent("HHHH");
        dc.TextOut(1000, 500, "HHHH");  // device (96, 252)
    });
    const QRect ink = InkBox(image);
    const int widthPixels = extent.width * 96 / 1000;
    const int heightPixels = extent.height * 96 / 1000;
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_NEAR(ink.bottom(), 252, 3);
    // The text's length now runs up the page: the extent is still measured along the text, so its
    // width gives the height of the ink.
    EXPECT_NEAR(ink.top(), 252 - widthPixels, 4);
    // The point is the top left of the text cell. Turned to read upwards, the cell's top becomes
    // its left side, so the ink starts at or right of x 96 and stays within one line height of it.
    EXPECT_GE(ink.left(), 96);
    EXPECT_LE(ink.right(), 96 + heightPixels);
}

TEST_F(QtTextTest, EscapementNineHundredRunsUpwardsInPlainPixels)
{
    QImage image = WhiteImage(200, 300);
    Paint(image, [&](DeviceContext& dc) {
        // 32 pixels is the size the page mapping gives the 24-point font. With y down the sign of
        // the escapement is reversed, so 900 here reads the same way as -900 on the page.
        FontDescription font = FontDescription::Make(-32, "Arial");
        font.SetEscapement(900);
        dc.SelectFont(font);
        dc.TextOut(96, 252, "HHHH");
    });
    const QRect ink = InkBox(image);
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_NEAR(ink.bottom(), 252, 3);
    EXPECT_GE(ink.left(), 96);
}

// A positive height sets the whole cell, ascent plus descent. A negative one sets the character
// height, which is the cell less its internal leading, so at -40 the cell comes out taller than
// 40.
TEST_F(QtTextTest, CellAndCharacterHeightsGiveTheirPixelSizes)
{
    QImage image = WhiteImage(100, 100);
    Paint(image, [](DeviceContext& dc) {
        dc.SelectFont(FontDescription::Make(40, "Arial"));
        const TextMetrics cell = dc.GetTextMetrics();
        EXPECT_NEAR(cell.height, 40, 1);
        dc.SelectFont(FontDescription::Make(-40, "Arial"));
        const TextMetrics em = dc.GetTextMetrics();
        EXPECT_NEAR(em.height - em.internalLeading, 40, 1);
        EXPECT_GT(em.internalLeading, 0);
        EXPECT_EQ(em.ascent + em.descent, em.height);
    });
}

TEST_F(QtTextTest, DocumentFacesAreKnownAndUnknownFacesFallBack)
{
    EXPECT_TRUE(QFontDatabase::hasFamily("Wingdings"));
    EXPECT_TRUE(QFontDatabase::hasFamily("Symbol"));
    QImage image = WhiteImage(10, 10);
    const Font arial = FontDescription::Make(-20, "Arial");
    const Font unknown = FontDescription::Make(-20, "No Such Face");
    FontCache fonts;
    // QFontInfo reports the family really used, while QFont::family only repeats the one asked
    // for. The check therefore passes only if Arial ends up at an installed face with Sans in its
    // name.
    EXPECT_TRUE(QFontInfo(fonts.Resolve(arial, -20, image).font).family().contains("Sans"));
    EXPECT_EQ(fonts.Resolve(unknown, -20, image).font.family(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // The suite has already registered the fonts, so this checks that registering them again also
    // gives an empty result.
    EXPECT_TRUE(RegisterDocumentFonts().isEmpty());
}

TEST_F(QtTextTest, WingdingsLowercaseLIsAFilledDisc)
{
    QImage image = WhiteImage(100, 100);
    Paint(image, [](DeviceContext& dc) {
        FontDescription wingdings = FontDescription::Make(-60, "Wingdings");
        wingdings.SetCharSet(FontDescription::SymbolCharSet);
        dc.SelectFont(wingdings);
        dc.TextOut(20, 10, "l");
    });
    const QRect ink = InkBox(image);
    // Stops the test if nothing was drawn, since the ratio below divides by the area of the box.
    ASSERT_GT(ink.width(), 20);
    EXPECT_NEAR(ink.width(), ink.height(), 2);
    int dark = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    // A disc fills pi / 4, about 0.785, of its bounding square, whereas a filled square would give
    // 1. The black centre checked next rules out a ring.
    EXPECT_NEAR(double(dark) / (ink.width() * ink.height()), 3.14159 / 4, 0.06);
    EXPECT_TRUE(IsBlack(image, ink.center().x(), ink.center().y()));
}

// The operation keeps only the bits set in both source and page. White is all ones and leaves the
// red page alone, black clears it, and green and red share no bits, so they give black.
TEST(QtDeviceContext, SrcAndLeavesWhiteTransparent)
{
    QImage image = WhiteImage(60, 60);
    image.fill(QColor(255, 0, 0));
    Paint(image, [](DeviceContext& dc) {
        std::unique_ptr<DeviceContext> bitmap = dc.CreateCompatibleDC(20, 20);
        // A new compatible bitmap must start out white; any other colour would darken the page
        // wherever the bitmap was not drawn on.
        EXPECT_EQ(bitmap->GetPixel(19, 19), WhiteColor);
        bitmap->PatBlt(5, 5, 10, 10, PatternOp::Blackness);
        bitmap->SetPixel(0, 0, MakeColor(0, 255, 0));
        EXPECT_EQ(bitmap->GetPixel(0, 0), MakeColor(0, 255, 0));
        // Bitmap pixel (x, y) lands on (30 + x, 30 + y), so the black block at 5 to 14 covers 35
        // to 44, and (40, 40) is inside it.
        dc.BitBlt(30, 30, 20, 20, *bitmap, 0, 0, BlitOp::SrcAnd);
    });
    EXPECT_EQ(image.pixel(31, 31) & 0xFFFFFF, 0xFF0000u);  // white source
    EXPECT_EQ(image.pixel(40, 40) & 0xFFFFFF, 0x000000u);  // black source
    EXPECT_EQ(image.pixel(30, 30) & 0xFFFFFF, 0x000000u);  // green & red
    EXPECT_EQ(image.pixel(29, 29) & 0xFFFFFF, 0xFF0000u);  // outside
}

TEST(QtDeviceContext, ClipKeepsDrawingInside)
{
    QImage image = WhiteImage(50, 50);
    Paint(image, [](DeviceContext& dc) {
        dc.IntersectClipRect(10, 10, 20, 20);
        dc.PatBlt(0, 0, 50, 50, PatternOp::Blackness);
        // Reading outside the clip gives InvalidColor, although the image has a pixel there.
        EXPECT_EQ(dc.GetPixel(5, 5), InvalidColor);
        dc.SaveDC();
        // The two clips do not overlap, so the result is empty, and that must block all drawing
        // rather than count as no clip. The line and text below lie outside the first clip too, so
        // they would show only if clipping were dropped altogether.
        dc.IntersectClipRect(30, 30, 40, 40);  // nothing left
        dc.MoveTo(0, 25);
        dc.LineTo(50, 25);
        dc.TextOut(25, 25, "x");
        dc.RestoreDC(-1);
        dc.SelectPen(Stock::NullPen());
        // Proves that RestoreDC brought the first clip back: under the empty one this rectangle
        // would not be drawn and (15, 15) would stay black. The null pen keeps its edge from
        // adding black.
        dc.Rectangle(12, 12, 18, 18);  // the white brush, inside the clip
    });
    EXPECT_EQ(InkBox(image), QRect(10, 10, 10, 10));
    EXPECT_EQ(image.pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
}

void DrawSample(DeviceContext& dc)
{
    // Works for any resolution, since the mapping is taken from the target. The 10-unit pen is 6
    // pixels wide at 600 per inch and about 1 at 96, and the 167-unit font is 12 points. The XOR
    // operation is set last so that it applies to the rectangle alone.
    SetPageMapping(dc);
    dc.SelectPen(PenDescription::Make(PenStyle::DashDot, 10, MakeColor(0, 0, 255)));
    dc.MoveTo(500, 500);
    dc.LineTo(3000, 2000);
    dc.SelectFont(FontDescription::Make(-167, "Arial"));
    dc.TextOut(500, 2500, "Sample");
    dc.SetROP2(RasterOp::XorPen);
    dc.Rectangle(100, 100, 900, 900);
}

TEST(QtDeviceContext, PdfAndSvgTargetsProduceOutput)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block ends the context, the painter and the writer in that order, so the
        // document is complete before the buffer is read. The SVG block below needs the same.
        QPdfWriter writer(&pdf);
        writer.setResolution(600);
        QPainter painter(&writer);
        QtDeviceContext dc(painter);
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsX), 600);
        EXPECT_GT(dc.GetDeviceCaps(DeviceCap::HorzSize), 100);
        DrawSample(dc);
    }
    EXPECT_TRUE(pdf.data().startsWith("%PDF"));
    EXPECT_GT(pdf.data().size(), 1000);

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(QSize(600, 400));
        generator.setResolution(96);
        QPainter painter(&generator);
        QtDeviceContext dc(painter);
        DrawSample(dc);
    }
    const QByteArray text = svg.data();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Sample"));
    // The dash-dot line over its opaque background; the XOR rectangle is left out.
    EXPECT_EQ(text.count("<polyline"), 2);
}

TEST(QtDeviceContext, PrinterCapsGiveThePrintersResolution)
{
    // Declared before the printer and the painter, so the folder is removed only after both have
    // finished with the file.
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("page.pdf"));
    QPainter painter(&printer);
    QtDeviceContext dc(painter);
    // Resolution worked out from pixels and millimetres must agree with the one reported. The size
    // is in whole millimetres, and half a millimetre on a 200 mm width is 0.25 %, well inside the
    // 1 % allowed.
    const double ppiX = dc.GetDeviceCaps(DeviceCap::HorzRes) * 25.4 / dc.GetDeviceCaps(DeviceCap::HorzSize);
    const double ppiY = dc.GetDeviceCaps(DeviceCap::VertRes) * 25.4 / dc.GetDeviceCaps(DeviceCap::VertSize);
    EXPECT_NEAR(ppiX, dc.GetDeviceCaps(DeviceCap::LogPixelsX), 0.01 * ppiX);
    EXPECT_NEAR(ppiY, dc.GetDeviceCaps(DeviceCap::LogPixelsY), 0.01 * ppiY);
    EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsX), printer.resolution());
}

}

// A white image of width x height device-independent pixels at a device-pixel ratio, 96 per inch.
QImage WhiteImageAt(double ratio, int width, int height)
{
    // The image holds width * ratio real pixels, so 200 at 1.5 gives 300, while a painter on it
    // still works in the unscaled coordinates. A product that is not whole is cut down.
    QImage image = WhiteImage(int(width * ratio), int(height * ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

// The colour of device-independent pixel (x, y): every image pixel under it must have it.
std::optional<QRgb> BlockColour(const QImage& image, int ratio, int x, int y)
{
    // Takes whole ratios only, as at 1.5 a device-independent pixel does not cover whole image
    // pixels. A block of mixed colours returns nullopt, which never equals a colour and so fails
    // the comparison.
    const QRgb first = image.pixel(x * ratio, y * ratio);
    for (int dy = 0; dy < ratio; ++dy)
        for (int dx = 0; dx < ratio; ++dx)
            if (image.pixel(x * ratio + dx, y * ratio + dy) != first)
                return std::nullopt;
    return first;
}

// A screen back buffer at 200 % is drawn in device-independent pixels: lines, rectangles, clips
// and pixels cover exactly the image pixels of the device-independent pixels they cover at 100 %.
// (Dash patterns are alike but not pixel for pixel: Qt's one-pixel dashes include both ends.)
TEST(QtDeviceContext, PixelRatioKeepsLinesClipsAndPixelsOnTheirDeviceIndependentPixels)
{
    // Runs unchanged on both images, so the expected size stays 60 x 40 even where the image has
    // 120 x 80 pixels. The clip leaves columns 5 to 54 and rows 5 to 34.
    const auto draw = [](DeviceContext& dc) {
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::HorzRes), 60);
        EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::VertRes), 40);
        dc.IntersectClipRect(5, 5, 55, 35);
        dc.MoveTo(0, 10);
        dc.LineTo(60, 10);
        dc.LineTo(60, 30);
        dc.MoveTo(20, 0);
        dc.LineTo(20, 39);  // clipped at row 34
        dc.MoveTo(24, 25);
        dc.LineTo(44, 25);  // its last point left out
        dc.SelectBrush(Stock::NullBrush());
        dc.SelectPen(PenDescription::Make(PenStyle::Solid, 0, MakeColor(0, 0, 255)));
        dc.Rectangle(8, 12, 50, 33);
        dc.PatBlt(40, 2, 10, 6, PatternOp::Blackness);  // clipped to rows 5 .. 7
        dc.SetPixel(30, 20, MakeColor(255, 0, 0));
        // Reads must be scaled like writes: on the doubled image this pixel starts at image pixel
        // (60, 40).
        EXPECT_EQ(dc.GetPixel(30, 20), MakeColor(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(31, 20), WhiteColor);
        EXPECT_EQ(dc.GetPixel(2, 2), InvalidColor);
        EXPECT_EQ(dc.GetPixel(20, 34), Black);
    };
    QImage reference = WhiteImageAt(1, 60, 40);
    Paint(reference, draw);
    // The unscaled drawing is pinned to known pixels first. It then serves as the expected result
    // for the doubled one, and a mistake common to both would otherwise go unseen.
    EXPECT_TRUE(IsBlack(reference, 5, 10));
    EXPECT_FALSE(IsBlack(reference, 4, 10));
    EXPECT_TRUE(IsBlack(reference, 20, 34));
    EXPECT_FALSE(IsBlack(reference, 20, 35));
    EXPECT_EQ(reference.pixel(8, 12) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(IsBlack(reference, 43, 25));
    EXPECT_FALSE(IsBlack(reference, 44, 25));
    EXPECT_TRUE(IsBlack(reference, 45, 5));
    EXPECT_FALSE(IsBlack(reference, 45, 4));

    QImage doubled = WhiteImageAt(2, 60, 40);
    Paint(doubled, draw);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(BlockColour(doubled, 2, x, y), reference.pixel(x, y)) << x << "," << y;
}

// Each dash of path walked with pattern (pixels), as its own centred path with its ends half a
// pixel longer (a dash of one point, a pixel long along x).
std::vector<std::vector<QPointF>> CentredDashes(std::span<const Point> path, std::span<const int> pattern)
{
    DashWalker walker(pattern, 0.0, 0, 150);
    for (size_t i = 1; i < path.size(); ++i)
        walker.Add(path[i - 1], path[i], false);
    // The walk has to be finished before its pieces are read. Each entry of ends is one past the
    // last point of a dash, so a dash runs from the previous end up to its own, and the code needs
    // every dash to hold at least one point.
    walker.Finish();
    const DashPieces& pieces = walker.Pieces();
    std::vector<std::vector<QPointF>> dashes;
    size_t start = 0;
    for (const uint32_t end : pieces.ends) {
        std::vector<QPointF> dash;
        // Repeated points are dropped so that the end directions below come from real segments.
        // The empty() test keeps a dash's first point from being compared with the last point of
        // the dash before it.
        for (size_t i = start; i < end; ++i)
            if (dash.empty() || pieces.points[i] != pieces.points[i - 1])
                dash.emplace_back(pieces.points[i].x + 0.5, pieces.points[i].y + 0.5);
        start = end;
        // A one-point dash is doubled so that it has two ends to lengthen. Its length is 0, so
        // step goes half a pixel along x: point (7, 4) has its centre at (7.5, 4.5) and becomes a
        // stroke from (7, 4.5) to (8, 4.5).
        if (dash.size() == 1)
            dash.push_back(dash.front());
        const auto step = [](QPointF from, QPointF to) {
            const QPointF d = to - from;
            const double length = std::hypot(d.x(), d.y());
            return length > 0 ? d * (0.5 / length) : QPointF(0.5, 0);
        };
        const QPointF first = step(dash[0], dash[1]);
        const QPointF last = step(dash[dash.size() - 2], dash.back());
        dash.front() -= first;
        dash.back() += last;
        dashes.push_back(std::move(dash));
    }
    return dashes;
}

// A long one-pixel line on a 200 % or 150 % screen gets exactly the pixels of one stroke of Qt's
// along the middle of its pixels (its ends half a pixel longer, its last pixel left out), however
// it is split into pieces; a patterned one those of each of its dashes stroked so: a random path
// of a thousand points crosses itself at every angle.
TEST(QtDeviceContext, LongScaledLinesGetThePixelsOfOneStroke)
{
    // The seed is fixed, but the standard leaves the method of uniform_int_distribution open, so
    // the path repeats with the same library and may differ with another.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> across(0, 199);
    std::uniform_int_distribution<int> down(0, 149);
    std::vector<Point> path(1000);
    for (Point& p : path)
        p = {across(random), down(random)};
    std::vector<QPointF> centred;
    for (Point p : path)
        centred.emplace_back(p.x + 0.5, p.y + 0.5);
    // Divides by the distance, so the first two points and the last two must differ, unlike in
    // CentredDashes, which handles a zero length.
    const auto halfStep = [](QPointF from, QPointF to) {
        const QPointF d = to - from;
        return d * (0.5 / std::hypot(d.x(), d.y()));
    };
    centred.front() -= halfStep(centred[0], centred[1]);
    centred.back() += halfStep(centred[centred.size() - 2], centred.back());

    const struct {
        PenStyle style;
        std::vector<int> pattern;  // on, off, ... in pixels; none: solid
    } styles[] = {{PenStyle::Solid, {}}, {PenStyle::Dash, {18, 6}}, {PenStyle::DashDot, {9, 6, 3, 6}}};
    const QRgb colour = qRgb(200, 30, 90);
    for (const auto& style : styles) {
        for (double ratio : {2.0, 1.5}) {
            QImage image = WhiteImageAt(ratio, 200, 150);
            Paint(image, [&](DeviceContext& dc) {
                dc.SelectPen(PenDescription::Make(style.style, 0, MakeColor(200, 30, 90)));
                dc.Polyline(path);
            });

            QImage reference = WhiteImageAt(ratio, 200, 150);
            QPainter painter(&reference);
            // Takes the path's last pixel out of the reference, even where another part of the
            // path crosses it.
            painter.setClipRegion(QRegion(0, 0, 200, 150).subtracted(QRegion(path.back().x, path.back().y, 1, 1)));
            // The pen is 1 wide in painter units, so it scales with the image to 2 image pixels at
            // ratio 2. The caps are flat because the ends have already been lengthened by half a
            // pixel.
            painter.setPen(QPen(QColor(colour), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            if (style.pattern.empty())
                painter.drawPolyline(centred.data(), int(centred.size()));
            else
                for (const std::vector<QPointF>& dash : CentredDashes(path, style.pattern))
                    painter.drawPolyline(dash.data(), int(dash.size()));
            // This painter is still in scope, so it is ended by hand before the image is compared.
            painter.end();
            EXPECT_EQ(image, reference) << int(style.style) << " at " << ratio;
        }
    }
}

// The focus rectangle, selection outlines and cursor marks are erased by drawing them again, also
// on a 200 % back buffer, also for slanted lines and dashes.
TEST(QtDeviceContext, XorDrawnTwiceRestoresThePictureAtEveryPixelRatio)
{
    for (double ratio : {1.0, 2.0, 1.5}) {
        QImage original = ColourfulImage(int(200 * ratio), int(150 * ratio));
        // Set before the copy is taken, so that both images carry the ratio and the copy is drawn
        // at that scale.
        original.setDevicePixelRatio(ratio);
        QImage image = original;
        const auto draw = [&](DeviceContext& dc) {
            dc.SetROP2(RasterOp::XorPen);
            dc.SelectBrush(Stock::NullBrush());
            dc.SelectPen(PenDescription::Make(PenStyle::DashDot, 0, Black));
            dc.Rectangle(10, 10, 190, 140);
            dc.SelectPen(PenDescription::Make(PenStyle::Solid, 0, MakeColor(200, 30, 90)));
            dc.MoveTo(0, 0);
            dc.LineTo(199, 149);
            dc.LineTo(0, 149);
            // Applies only to the thick line that follows. Its slanted edges and the cut at the
            // clip must fall on the same image pixels both times, even at 1.5, where clip edges
            // can be moved by rounding.
            dc.IntersectClipRect(30, 30, 120, 100);
            dc.SelectPen(PenDescription::Make(PenStyle::Solid, 30, MakeColor(0, 128, 128)));
            dc.MoveTo(20, 40);
            dc.LineTo(140, 90);
        };
        Paint(image, draw);
        EXPECT_NE(image, original) << ratio;
        Paint(image, draw);
        EXPECT_EQ(image, original) << ratio;
    }
}

// A compatible bitmap of a 200 % context has the same ratio, and copies back pixel for pixel.
TEST(QtDeviceContext, CompatibleBitmapsKeepThePixelRatio)
{
    QImage image = WhiteImageAt(2, 40, 30);
    Paint(image, [](DeviceContext& dc) {
        // Ten device-independent pixels a side are 20 image pixels here. The block at 2 to 4 is
        // copied to columns 22 to 24 and rows 12 to 14, so 21 and 25 must stay white; a bitmap at
        // ratio 1 would have no pixels of its own for half of them.
        std::unique_ptr<DeviceContext> bitmap = dc.CreateCompatibleDC(10, 10);
        bitmap->PatBlt(2, 2, 3, 3, PatternOp::Blackness);
        dc.BitBlt(20, 10, 10, 10, *bitmap, 0, 0, BlitOp::SrcCopy);
        EXPECT_EQ(dc.GetPixel(22, 12), Black);
        EXPECT_EQ(dc.GetPixel(25, 12), WhiteColor);
    });
    EXPECT_EQ(BlockColour(image, 2, 22, 12), qRgb(0, 0, 0));
    EXPECT_EQ(BlockColour(image, 2, 24, 14), qRgb(0, 0, 0));
    EXPECT_EQ(BlockColour(image, 2, 25, 14), qRgb(255, 255, 255));
    EXPECT_EQ(BlockColour(image, 2, 21, 12), qRgb(255, 255, 255));
}
