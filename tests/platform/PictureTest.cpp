/*
 * Checks recorded drawings from end to end: calls on a MetafileDC become a list of records, the
 * list is stored as bytes and read back, and Play draws it into a rectangle of another context.
 * The reference context supplies text measurements and device figures while recording. A
 * RecordingDC page keeps the calls that playing makes, so positions, fonts and pens can be
 * compared in page units. The limits on fonts, drawn characters and drawn points are tried on both
 * ways into a picture, by drawing and by reading bytes.
 */
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/Failure.h"
#include "platform/MetafileDC.h"
#include "support/RecordBytes.h"
#include "support/RecordingDC.h"
#include "support/EveryCut.h"

namespace {

namespace R = PictureRecord;

// A measuring context in thousandths of an inch at 96 pixels per inch, y up, as a label measures.
class PictureTest : public ::testing::Test {
protected:
    PictureTest()
    {
        reference.SetMapMode(MapMode::Anisotropic);
        reference.SetWindowExt(1000, -1000);
        reference.SetViewportExt(96, 96);
    }

    // A picture as a label draws it: 2 by 1 inches, y up from the top edge, one rotated font.
    Picture LabelPicture(int16_t escapement = 0)
    {
        // The system font is selected between the two texts so that the same font is chosen twice
        // with another in between; this lets a test see that it is created once. The picture is
        // returned by value and outlives the recorder.
        MetafileDC dc(reference);
        dc.SetMapMode(MapMode::Anisotropic);
        dc.SetWindowOrg(0, 0);
        dc.SetWindowExt(2000, -1000);
        dc.SetTextAlign({HAlign::Left, VAlign::Baseline});
        dc.SelectFont(Stock::SystemFont());
        dc.SetBkMode(BackgroundMode::Transparent);
        FontDescription font = FontDescription::Make(-200, "Arial");
        font.SetEscapement(escapement);
        font.SetClipPrecision(FontDescription::RotationSafeClip);
        dc.SelectFont(font);
        dc.TextOut(100, -500, "Ab");
        dc.SelectFont(Stock::SystemFont());
        dc.SelectFont(font);
        dc.TextOut(300, -500, "c");
        dc.SelectFont(Stock::SystemFont());
        return dc.GetPicture();
    }

    RecordingDC reference{RecordingDC::ScreenCaps(8.5, 11), {816, 1056}};
};

TEST_F(PictureTest, RecordsTheLabelCallsAndCreatesEachFontOnce)
{
    const Picture picture = LabelPicture(300);
    FontDescription font = FontDescription::Make(-200, "Arial");
    font.SetEscapement(300);
    font.SetClipPrecision(16);
    // Two selections of the same description give one CreateFont and two SelectFont records with
    // number 0. Created fonts are numbered from 0, while the system font has a number of its own,
    // needs no CreateFont and is not part of FontCount.
    const std::vector<PictureRecordVariant> expected{
        R::MapMode{MapMode::Anisotropic},
        R::WindowOrg{{0, 0}},
        R::WindowExt{{2000, -1000}},
        R::TextAlign{{HAlign::Left, VAlign::Baseline}},
        R::SelectFont{Picture::SystemFontNumber},
        R::BkMode{BackgroundMode::Transparent},
        R::CreateFont{font},
        R::SelectFont{0},
        R::TextOut{{100, -500}, "Ab"},
        R::SelectFont{Picture::SystemFontNumber},
        R::SelectFont{0},
        R::TextOut{{300, -500}, "c"},
        R::SelectFont{Picture::SystemFontNumber},
    };
    EXPECT_EQ(picture.Records(), expected);
    EXPECT_EQ(picture.FontCount(), 1u);
}

TEST_F(PictureTest, MeasuresTextOnTheReferenceWithItsOwnFont)
{
    MetafileDC dc(reference);
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(2000, -1000);
    const FontDescription font = FontDescription::Make(-250, "Arial");
    dc.SelectFont(font);
    const Font before = reference.GetFont();
    // Measured with the recorder's font but in the reference's units: the expected value below
    // comes from the reference itself, under its 1000 units per inch and not the recorder's 2000
    // by -1000 window.
    const Size measured = dc.GetTextExtent("Hello");
    reference.SelectFont(font);
    EXPECT_EQ(measured, reference.GetTextExtent("Hello"));
    EXPECT_EQ(dc.GetTextMetrics(), reference.GetTextMetrics());
    // Without this the last font check would fail, as the reference would still hold the font
    // selected here.
    reference.SelectFont(before);
    // The recording context's font is left as the reference had it.
    MetafileDC other(reference);
    other.GetTextExtent("x");
    EXPECT_EQ(reference.GetFont(), before);
    EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsX), 96);
}

// What a picture cannot hold is refused with the limit, and nothing of it is recorded.
TEST_F(PictureTest, FontsAndTextsBeyondTheLimitsAreRefused)
{
    MetafileDC dc(reference);
    // Heights -100 to -1123 make 1024 different fonts, which is exactly the limit.
    for (size_t i = 0; i < Picture::MaxFonts; ++i)
        dc.SelectFont(FontDescription::Make(int16_t(-100 - int(i)), "Arial"));
    dc.SelectFont(FontDescription::Make(-100, "Arial"));  // a font the picture has
    // Counted after the repeated font, which adds a selection but no new font. The two refusals
    // below must leave this number unchanged.
    const size_t records = dc.GetPicture().Records().size();
    try {
        dc.SelectFont(FontDescription::Make(-99, "Arial"));
        ADD_FAILURE() << "font 1025 was recorded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
        EXPECT_EQ(failure.Detail(), "a picture holds at most 1024 fonts");
    }
    try {
        dc.TextOut(0, 0, std::string(Picture::MaxTextLength + 1, 'a'));
        ADD_FAILURE() << "a text of 32768 characters was recorded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Detail(), "a picture holds texts of at most 32767 characters, not 32768");
    }
    EXPECT_EQ(dc.GetPicture().Records().size(), records);
    dc.TextOut(0, 0, std::string(Picture::MaxTextLength, 'a'));
    EXPECT_EQ(dc.GetPicture().Records().size(), records + 1);
}

// The work a picture may take is refused by what records it, with the limit.
TEST_F(PictureTest, DrawingBeyondTheReplayLimitsIsRefused)
{
    MetafileDC dc(reference);
    // Eight texts of 32767 characters make 262136, and a ninth brings the last 8. Nine full texts
    // would go over the limit.
    for (size_t drawn = 0; drawn < Picture::MaxDrawnCharacters; drawn += Picture::MaxTextLength)
        dc.TextOut(0, 0, std::string(std::min(Picture::MaxTextLength, Picture::MaxDrawnCharacters - drawn), 'a'));
    EXPECT_EQ(dc.GetPicture().DrawnCharacters(), Picture::MaxDrawnCharacters);
    try {
        dc.TextOut(0, 0, "a");
        ADD_FAILURE() << "a character beyond the limit was recorded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
        EXPECT_EQ(failure.Detail(), "a picture draws at most 262144 characters");
    }
    dc.Polyline(std::vector<Point>(15 * 16384));  // 16 records, each after the first repeating a point
    EXPECT_EQ(dc.GetPicture().DrawnPoints(), 15 * 16384 + 15);
    // 245760 points and 15 repeated ones make 245775, which leaves 16369. One more than that still
    // fits a single record of 16384 points, so it is the total that refuses it.
    const size_t left = Picture::MaxDrawnPoints - dc.GetPicture().DrawnPoints();
    const size_t records = dc.GetPicture().Records().size();
    try {
        dc.Polyline(std::vector<Point>(left + 1));
        ADD_FAILURE() << "points beyond the limit were recorded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Detail(), "a picture draws lines through at most 262144 points");
    }
    EXPECT_EQ(dc.GetPicture().Records().size(), records);
    dc.Polyline(std::vector<Point>(left));
    EXPECT_EQ(dc.GetPicture().DrawnPoints(), Picture::MaxDrawnPoints);
}

TEST_F(PictureTest, StoredBytesFieldByField)
{
    MetafileDC dc(reference);
    dc.SetWindowExt(2000, -1000);
    dc.SelectFont(FontDescription::Make(-200, "Arial"));
    dc.TextOut(100, -500, "Ab");
    dc.MoveTo(1, 2);
    const std::vector<Point> line{{0, 0}, {10, -10}};
    dc.Polyline(line);
    // Numbers are little-endian and each record starts with a one-byte code; -1000 is 18 FC FF FF.
    // Five calls give six records because the first use of a font writes both a creation and a
    // selection. A short text carries its length in one byte. With the bytes written out here, a
    // mistake made alike in storing and in reading would still show.
    RecordBytes expected;
    expected({'P', 'Z', 'P', 'C'})({1, 0})({6, 0, 0, 0})               // magic, version 1, 6 records
        ({3})({0xD0, 0x07, 0, 0})({0x18, 0xFC, 0xFF, 0xFF})          // window extent 2000, -1000
        ({8})({0x38, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0})({0, 0, 0, 0, 0, 0, 0, 0})  // create font: height -200
        .Padded("Arial", 32)                                         // face name
        ({9})({0, 0})                                                // select font 0
        ({14})({100, 0, 0, 0})({0x0C, 0xFE, 0xFF, 0xFF})({2, 'A', 'b'})  // text out at 100, -500
        ({11})({1, 0, 0, 0})({2, 0, 0, 0})                           // move to 1, 2
        ({13})({2, 0})({0, 0, 0, 0, 0, 0, 0, 0})({10, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF});  // polyline
    EXPECT_EQ(dc.GetPicture().Bytes(), expected.bytes);
    EXPECT_EQ(Picture::Read(expected.bytes), dc.GetPicture());
}

TEST_F(PictureTest, EveryRecordSurvivesStoreAndRead)
{
    MetafileDC dc(reference);
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowOrg(-5, 7);
    dc.OffsetWindowOrg(5, -7);
    dc.SetWindowExt(300, -200);
    dc.SetTextAlign({HAlign::Right, VAlign::Bottom});
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetBkColor(MakeColor(1, 2, 3));
    dc.SetTextColor(MakeColor(200, 100, 50));
    dc.SelectFont(Stock::SystemFixedFont());
    dc.SelectPen(PenDescription::Make(PenStyle::Dot, 3, MakeColor(9, 8, 7)));
    dc.MoveTo(-1, -2);
    dc.LineTo(100, -150);
    // 300 characters do not fit a one-byte length, so this takes the longer form: 0xFF and then
    // two bytes, here 2C 01.
    dc.TextOut(0, 0, std::string(300, 'x'));
    std::vector<Point> many(Picture::MaxPolylinePoints + 10);
    // Neighbouring points differ, so the check of the seam below can tell the right shared point
    // from the one beside it.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {int(i), int(i % 7)};
    dc.Polyline(many);
    const Picture& picture = dc.GetPicture();
    // The long polyline is split where it ends and starts again.
    const auto& last = std::get<R::Polyline>(picture.Records().back()).points;
    // 16394 points become a record of 16384 and one of 11: the shared point and the remaining 10.
    const auto& first = std::get<R::Polyline>(picture.Records()[picture.Records().size() - 2]).points;
    EXPECT_EQ(first.size(), Picture::MaxPolylinePoints);
    EXPECT_EQ(last.front(), first.back());
    EXPECT_EQ(last.back(), many.back());
    EXPECT_EQ(Picture::Read(picture.Bytes()), picture);
}

// Replaying onto a page: into is 2 by 1 inches at (1, 3) inches, in thousandths of an inch, y up.
class PicturePlayTest : public PictureTest {
protected:
    PicturePlayTest()
    {
        // With the viewport origin at pixel 1056, logical (0, 0) is the bottom-left corner of the
        // page and y = 4000 lies 4 inches above it. That is why the top of a rectangle such as
        // into has the larger y.
        page.SetMapMode(MapMode::Anisotropic);
        page.SetWindowExt(1000, -1000);
        page.SetViewportExt(96, 96);
        page.SetViewportOrg(0, 1056);
    }
    RecordingDC page{RecordingDC::ScreenCaps(8.5, 11), {816, 1056}};
    const Rect into{1000, 4000, 3000, 3000};
};

TEST_F(PicturePlayTest, UnturnedPictureLandsInTheRectangleWithItsFonts)
{
    const Picture picture = LabelPicture(300);
    // A font unlike the picture's, selected before playing, so that the check at the end can tell
    // whether Play put it back.
    page.SelectFont(FontDescription::Make(-999, "Courier"));
    picture.Play(page, into);
    const auto texts = page.CallsOf(CallKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // Picture (100, -500) of a 2000 x -1000 window maps to (1000 + 100, 4000 - 500).
    EXPECT_EQ(texts[0].logical[0], (Point{1100, 3500}));
    EXPECT_EQ(texts[1].logical[0], (Point{1300, 3500}));
    EXPECT_EQ(texts[0].text, "Ab");
    FontDescription font = FontDescription::Make(-200, "Arial");
    font.SetEscapement(300);
    font.SetClipPrecision(16);
    EXPECT_EQ(texts[0].font, Font(font));
    EXPECT_EQ(texts[0].bkMode, BackgroundMode::Transparent);
    EXPECT_EQ(texts[0].textAlign, (TextAlign{HAlign::Left, VAlign::Baseline}));
    // The page's own state is back.
    EXPECT_EQ(page.GetFont(), Font(FontDescription::Make(-999, "Courier")));
    EXPECT_EQ(page.GetTextAlign(), TextAlign{});
}

TEST_F(PicturePlayTest, StretchScalesPositionsAndFontHeights)
{
    const Picture picture = LabelPicture();
    // 4000 by 2000 units for a 2000 by 1000 picture: (100, -500) becomes (1000 + 200, 5000 -
    // 1000).
    const Rect twice{1000, 5000, 5000, 3000};
    picture.Play(page, twice);
    const auto texts = page.CallsOf(CallKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].logical[0], (Point{1200, 4000}));
    EXPECT_EQ(texts[0].font.description.Height(), -400);
}

TEST_F(PicturePlayTest, TurnRotatesPointsAboutTheCentreAndAddsToTheTextAngle)
{
    const Picture picture = LabelPicture(0);
    picture.Play(page, into, 900);
    const auto texts = page.CallsOf(CallKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // Centre (2000, 3500); (1100, 3500) is 900 left of it, a quarter turn counter-clockwise puts
    // it 900 below.
    EXPECT_EQ(texts[0].logical[0], (Point{2000, 2600}));
    // The second text starts 700 left of the centre, so it ends up 700 below it. The height
    // checked further down stays at -200, as a quarter turn does not change the scale.
    EXPECT_EQ(texts[1].logical[0], (Point{2000, 2800}));
    // On a y-up page text reads upwards at escapement -900 (see DeviceContext::TextOut).
    EXPECT_EQ(texts[0].font.description.Escapement(), -900);
    EXPECT_EQ(texts[0].font.description.Height(), -200);
}

TEST_F(PicturePlayTest, TextAngleOfTheServerAndTurnOfTheClientAdd)
{
    const Picture picture = LabelPicture(-300);  // reads 30 degrees upwards on a y-up picture
    picture.Play(page, into, 300);
    const auto texts = page.CallsOf(CallKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].font.description.Escapement(), -600);
    const Point a = texts[0].logical[0];
    const Point b = texts[1].logical[0];
    // The two starting points turn by the 30 degrees given to Play, while the letters, with 30 of
    // their own, stand at 60. Rounding to whole units over a distance of 200 can tilt the line by
    // about 0.3 degree, hence the tolerance.
    EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265, 30.0, 0.5);
}

TEST_F(PicturePlayTest, LinesAndPensFollowTheMapping)
{
    MetafileDC dc(reference);
    dc.SetWindowExt(2000, -1000);
    dc.SelectPen(PenDescription::Make(PenStyle::Solid, 10, MakeColor(255, 0, 0)));
    dc.MoveTo(0, 0);
    dc.LineTo(2000, -1000);
    const std::vector<Point> line{{0, -1000}, {2000, 0}};
    dc.Polyline(line);
    // Twice the recorded size in both directions, so the pen width goes from 10 to 20. Picture y =
    // 0 is the top at 2000 and y = -1000 the bottom at 0, which turns the polyline's (0, -1000)
    // into (0, 0).
    dc.GetPicture().Play(page, Rect{0, 2000, 4000, 0});
    const auto moves = page.CallsOf(CallKind::MoveTo);
    const auto lines = page.CallsOf(CallKind::LineTo);
    const auto polylines = page.CallsOf(CallKind::Polyline);
    ASSERT_EQ(moves.size(), 2u);  // the player's start and the picture's
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(moves[1].logical[0], (Point{0, 2000}));
    EXPECT_EQ(lines[0].logical[0], (Point{4000, 0}));
    EXPECT_EQ(lines[0].pen.Width(), 20);
    EXPECT_EQ(lines[0].pen.GetColor(), MakeColor(255, 0, 0));
    EXPECT_EQ(polylines[0].logical, (std::vector<Point>{{0, 0}, {4000, 2000}}));
}

// Refused input must throw a Failure of kind Archive with the given cause. The detail is printed
// when the cause differs but is not compared, so its wording can change without touching the
// cases.
void ExpectRefused(const std::vector<uint8_t>& bytes, ArchiveCause cause, const std::string& why)
{
    try {
        Picture::Read(bytes);
        ADD_FAILURE() << why << ": read";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::Archive) << why;
        EXPECT_EQ(failure.GetArchiveCause(), cause) << why << ": " << failure.Detail();
    }
}

TEST_F(PictureTest, CutAtEveryLengthIsEndOfFile)
{
    MetafileDC dc(reference);
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(2000, -1000);
    dc.SetTextAlign({HAlign::Center, VAlign::Baseline});
    dc.SelectFont(FontDescription::Make(-200, "Arial"));
    dc.SelectPen(Stock::BlackPen());
    dc.TextOut(1, 2, "text");
    const std::vector<Point> line{{0, 0}, {1, 1}, {2, 0}};
    dc.Polyline(line);
    const std::vector<uint8_t> bytes = dc.GetPicture().Bytes();
    // Each cut is copied into a vector of its own, so the data really ends there for the reader.
    // The drawing above mixes fixed-size records with a text and a polyline, so cuts also fall
    // inside counted data.
    ExpectEveryCutRefused(bytes, [](std::span<const uint8_t> cut) { Picture::Read({cut.begin(), cut.end()}); });
}

TEST_F(PictureTest, HostileBytesAreRefused)
{
    const auto header = [](uint32_t count) {
        RecordBytes b;
        b({'P', 'Z', 'P', 'C'})({1, 0})({uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)});
        return b;
    };
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        ArchiveCause cause;
    };
    // EndOfFile stands for bytes that run out, Generic for a value that breaks a rule. The two
    // polyline counts show the order of the checks: 65535 is refused as a count although its
    // points are absent too, while 0x4000 is an allowed count and then runs out of bytes. Records
    // with a bad value are otherwise complete, so that value is what gets them refused.
    const std::vector<Case> cases{
        {"wrong magic", RecordBytes()({'P', 'Z', 'P', 'X', 1, 0, 0, 0, 0, 0}).bytes, ArchiveCause::Generic},
        {"unknown version", RecordBytes()({'P', 'Z', 'P', 'C', 2, 0, 0, 0, 0, 0}).bytes, ArchiveCause::Generic},
        {"huge record count", header(0xFFFFFFFF)({5, 0}).bytes, ArchiveCause::EndOfFile},
        {"record code 0", header(1)({0, 0}).bytes, ArchiveCause::Generic},
        {"record code 15", header(1)({15, 0}).bytes, ArchiveCause::Generic},
        {"map mode 2", header(1)({1, 2}).bytes, ArchiveCause::Generic},
        {"zero extent", header(1)({3, 0, 0, 0, 0, 1, 0, 0, 0}).bytes, ArchiveCause::Generic},
        {"alignment 3", header(1)({4, 0, 3}).bytes, ArchiveCause::Generic},
        {"background mode 2", header(1)({5, 2}).bytes, ArchiveCause::Generic},
        {"colour high byte", header(1)({6, 0, 0, 0, 1}).bytes, ArchiveCause::Generic},
        {"font not created", header(1)({9, 0, 0}).bytes, ArchiveCause::Generic},
        {"pen style 6", header(1)({10, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes, ArchiveCause::Generic},
        {"polyline of one point", header(1)({13, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes, ArchiveCause::Generic},
        {"polyline of 65535 points", header(1)({13, 0xFF, 0xFF}).bytes, ArchiveCause::Generic},
        {"polyline beyond the end", header(1)({13, 0x00, 0x40, 0, 0}).bytes, ArchiveCause::EndOfFile},
        {"text longer than its bytes", header(1)({14, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x7F, 'a'}).bytes,
         ArchiveCause::EndOfFile},
        {"bytes after the last record", header(1)({5, 0, 5}).bytes, ArchiveCause::Generic},
    };
    for (const Case& c : cases)
        ExpectRefused(c.bytes, c.cause, c.why);

    // One creation record more than the limit. The descriptions are all zeros and alike; when
    // drawing, alike fonts share one entry.
    RecordBytes fonts = header(Picture::MaxFonts + 1);
    for (size_t i = 0; i <= Picture::MaxFonts; ++i)
        fonts({8}).Padded("", FontDescription::Size);
    ExpectRefused(fonts.bytes, ArchiveCause::Generic, "too many fonts");

    // Within every other limit, the work of replaying: 9 texts of 32767 characters, 17 polylines of
    // 16384 points.
    const auto texts = [&](uint32_t count) {
        RecordBytes b = header(count);
        for (uint32_t i = 0; i < count; ++i)
            b({14, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x7F}).Padded(std::string(0x7FFF, 'a'), 0x7FFF);
        return b.bytes;
    };
    // 8 * 32767 is 262136 and stays under 262144; a ninth text makes 294903.
    EXPECT_NO_THROW(Picture::Read(texts(8)));
    ExpectRefused(texts(9), ArchiveCause::Generic, "more characters than a picture draws");
    const auto lines = [&](uint32_t count) {
        RecordBytes b = header(count);
        for (uint32_t i = 0; i < count; ++i)
            b({13, 0x00, 0x40}).Padded("", 16384 * 8);
        return b.bytes;
    };
    // 16 * 16384 is exactly the limit of 262144 points, so reaching it is allowed. Each point
    // takes 8 bytes, two 32-bit coordinates.
    EXPECT_NO_THROW(Picture::Read(lines(16)));
    ExpectRefused(lines(17), ArchiveCause::Generic, "more points than a picture draws");
    ExpectRefused(std::vector<uint8_t>(Picture::MaxBytes + 1, 0), ArchiveCause::Generic, "too large");
}

}  // namespace
