// The stored form of a label, byte for byte, its round trip and hostile streams.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "base/Failure.h"
#include "label/doc/GlyphDoc.h"
#include "support/LabelFixture.h"
#include "support/RecordBytes.h"
#include "support/EveryCut.h"

using namespace label;

namespace {

// The default font: height -181, face "Arial", every other field 0.
RecordBytes& DefaultFont(RecordBytes& r)
{
    return r.Word(uint16_t(-181)).Padded("", 16).Padded("Arial", 32);
}

RecordBytes& ClassDescription(RecordBytes& r, uint16_t schema, const std::string& name)
{
    r({0xFF, 0xFF}).Word(schema).Word(uint16_t(name.size()));
    r.bytes.insert(r.bytes.end(), name.begin(), name.end());
    return r;
}

// The first line's record up to its phraselets: x 0.0, y 300 / 96 inches, empty name.
RecordBytes& FirstLineStart(RecordBytes& r)
{
    ClassDescription(r, 1, "Line");  // index 3; the line is index 4
    return r.Float(0.0f).Float(float(300 / 96.0f))({0x00});
}

std::vector<uint8_t> Bytes(const RecordBytes& r) { return r.bytes; }

}  // namespace

class GlyphDocTest : public LabelFixture {};

TEST_F(GlyphDocTest, NewLabelStoresOneFontAndOneLineWithOnlyTheMarker)
{
    RecordBytes r;
    r.Word(1);                                // fonts: one
    ClassDescription(r, 1, "saveablefont");  // index 1; the font is index 2
    DefaultFont(r);
    r.Word(1);                                // lines: one
    FirstLineStart(r);
    r.Word(1);                                // phraselets: the marker
    ClassDescription(r, 1, "phraselet");     // index 5; the marker is index 6
    r({0x00}).Word(0).Word(0);                // character 0, reserved 0, shift 0
    r.Word(2).Word(0).Word(0);                // fontRuns (0, 0)
    r.Word(0);                                // labelAngle
    r.Word(1).Word(4);                        // objects: a back reference to the line
    r.Word(300);                              // windowHeight
    r.Word(4);                                // currentLine
    EXPECT_EQ(view.NativeData(), Bytes(r));
}

TEST_F(GlyphDocTest, TwoCharactersInOneFontStoreThreePhraseletsAndOneRun)
{
    Type("ab");
    RecordBytes r;
    r.Word(1);
    ClassDescription(r, 1, "saveablefont");
    DefaultFont(r);
    r.Word(1);
    FirstLineStart(r);
    r.Word(3);
    ClassDescription(r, 1, "phraselet");  // index 5
    r({'a'}).Word(0).Word(0);
    r.Word(0x8005)({'b'}).Word(0).Word(0);
    r.Word(0x8005)({0x00}).Word(0).Word(0);
    r.Word(2).Word(0).Word(0);
    r.Word(0).Word(1).Word(4).Word(300).Word(4);
    EXPECT_EQ(view.NativeData(), Bytes(r));
}

TEST_F(GlyphDocTest, AChangeOfFontStartsARun)
{
    Type("a");
    host.fonts.push_back(FontChoice{FontDescription::Make(-24, "Courier New"), 180, 0});
    view.OnFont(host);
    Type("b");
    // 'a' in font 0; 'b' and the marker in font 1.
    const std::vector<uint8_t> bytes = view.NativeData();
    ASSERT_EQ(document.fonts.size(), 2u);
    // The run pairs are the last 4 + 2 WORDs of the line's record, before labelAngle, objects,
    // windowHeight and currentLine (5 WORDs).
    const size_t end = bytes.size() - 10;
    const std::vector<uint8_t> runs(bytes.begin() + std::ptrdiff_t(end - 10), bytes.begin() + std::ptrdiff_t(end));
    EXPECT_EQ(runs, Bytes(RecordBytes().Word(4).Word(0).Word(0).Word(1).Word(1)));
}

TEST_F(GlyphDocTest, TheSameFontTwiceIsAddedOnce)
{
    const FontDescription courier = FontDescription::Make(-250, "Courier New");
    const saveablefont* first = document.FindOrAddFont(courier);
    const saveablefont* second = document.FindOrAddFont(courier);
    EXPECT_EQ(first, second);
    EXPECT_EQ(document.fonts.size(), 2u);  // the default font and Courier New
    // 24 pixels of the screen are 250 thousandths of an inch: the same font again.
    host.fonts.push_back(FontChoice{FontDescription::Make(-24, "Courier New"), 180, 0});
    host.fonts.push_back(FontChoice{FontDescription::Make(-24, "Courier New"), 180, 0});
    view.OnFont(host);
    view.OnFont(host);
    EXPECT_EQ(document.fonts.size(), 2u);
    EXPECT_EQ(view.currentFont, first);
}

TEST_F(GlyphDocTest, StoreAndLoadGiveTheSameBytes)
{
    Type("x2");
    view.OnArrowKey(ArrowKey::Left, true);
    host.shifts.push_back(6.0);
    view.OnShift(host);
    view.OnArrowKey(ArrowKey::Right, false);
    view.OnChar(13);
    Type("second");
    host.angles.push_back(30);
    view.OnAngle(host);
    const std::vector<uint8_t> stored = view.NativeData();

    RecordingWindow otherWindow({400, 300});
    GlyphDoc other;
    GlyphWindow otherView(otherWindow, other);
    otherView.OnInitialUpdate();
    otherView.Load(stored);
    EXPECT_EQ(otherView.NativeData(), stored);
    EXPECT_EQ(other.labelAngle, -30);
    ASSERT_EQ(other.lines.lines.size(), 2u);
    EXPECT_EQ(other.lines.lines[0]->Characters()[1]->shift, 83);
    EXPECT_EQ(otherView.currentLine, other.lines.lines[1]);
    EXPECT_EQ(other.lines.lines[1]->bounds, document.lines.lines[1]->bounds);
}

TEST_F(GlyphDocTest, ALabelOpenedInATallerWindowKeepsItsDistanceFromTheTop)
{
    Type("top");
    view.OnChar(13);
    Type("next");
    const std::vector<uint8_t> stored = view.NativeData();
    const Rect first = LineAt(0).bounds;
    const Rect second = LineAt(1).bounds;

    RecordingWindow taller({400, 360});
    GlyphDoc other;
    GlyphWindow otherView(taller, other);
    otherView.OnInitialUpdate();
    otherView.Load(stored);
    EXPECT_EQ(other.lines.lines[0]->bounds, first);
    EXPECT_EQ(other.lines.lines[1]->bounds, second);
    EXPECT_NEAR(other.lines.lines[0]->y - document.lines.lines[0]->y, 60 / 96.0, 1e-5);
    // The caret is at the end of the current line, on its top.
    EXPECT_EQ(otherView.caretX, second.left + 4 * 8);
    EXPECT_EQ(otherView.caretY, second.top);
}

TEST_F(GlyphDocTest, EveryCutOfAStoredLabelIsTheEndOfTheStream)
{
    Type("ab");
    view.OnChar(13);
    Type("c");
    const std::vector<uint8_t> stored = view.NativeData();
    ExpectEveryCutRefused(stored, [](std::span<const uint8_t> cut) { GlyphDoc::Read(cut); },
                          {"saveablefont", "Line", "phraselet"});
}

namespace {
// The cause a read raises; nothing when the label is read.
std::optional<ArchiveCause> ReadCause(const std::vector<uint8_t>& bytes)
{
    try {
        GlyphDoc::Read(bytes);
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::Archive);
        return failure.GetArchiveCause();
    }
    return std::nullopt;
}

// A label of one line, with the given phraselet characters, lines list tags and current line tag.
std::vector<uint8_t> OneLineLabel(const std::vector<uint8_t>& characters, uint16_t objectsCount,
                                  uint16_t currentTag)
{
    RecordBytes r;
    r.Word(0);  // no fonts
    r.Word(1);
    ClassDescription(r, 1, "Line");  // index 1, the line 2
    r.Float(0).Float(1)({0x00});
    r.Word(uint16_t(characters.size()));
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i == 0)
            ClassDescription(r, 1, "phraselet");  // index 3
        else
            r.Word(0x8003);
        r({characters[i]}).Word(0).Word(0);
    }
    r.Word(0);      // no runs
    r.Word(0);      // angle
    r.Word(objectsCount);
    for (uint16_t i = 0; i < objectsCount; ++i)
        r.Word(2);
    r.Word(100).Word(currentTag);
    return r.bytes;
}
}  // namespace

TEST(GlyphDocRead, HostileLabelsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<ArchiveCause> cause;
    };
    const std::vector<Case> cases = {
        {"a well-formed line", OneLineLabel({'a', 0}, 1, 2), std::nullopt},
        {"a line without its marker", OneLineLabel({'a'}, 1, 2), ArchiveCause::Generic},
        {"a marker inside the line", OneLineLabel({'a', 0, 'b', 0}, 1, 2), ArchiveCause::Generic},
        {"a line with no characters", OneLineLabel({}, 1, 2), ArchiveCause::Generic},
        {"a line that is not an object", OneLineLabel({'a', 0}, 0, 2), ArchiveCause::BadIndex},
        {"a line owned twice", OneLineLabel({'a', 0}, 2, 2), ArchiveCause::BadIndex},
        {"no current line", OneLineLabel({'a', 0}, 1, 0), ArchiveCause::BadIndex},
        {"a current line that is a character", OneLineLabel({'a', 0}, 1, 4), ArchiveCause::BadClass},
        {"a huge font count", Bytes(RecordBytes().Word(0xFFFF)), ArchiveCause::EndOfFile},
        {"no lines", Bytes(RecordBytes().Word(0).Word(0).Word(0).Word(0).Word(100).Word(0)), ArchiveCause::Generic},
        {"a byte after the view's state", Bytes(RecordBytes{OneLineLabel({'a', 0}, 1, 2)}({0x00})),
         ArchiveCause::Generic},
        {"a second label after the first",
         [] {
             std::vector<uint8_t> twice = OneLineLabel({'a', 0}, 1, 2);
             const std::vector<uint8_t> again = twice;
             twice.insert(twice.end(), again.begin(), again.end());
             return twice;
         }(),
         ArchiveCause::Generic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCause(c.bytes), c.cause) << c.what;
}

TEST(GlyphDocRead, AHugeRunCountEndsTheStream)
{
    std::vector<uint8_t> bytes = OneLineLabel({'a', 0}, 1, 2);
    // The run count follows the two phraselets (record: class description 15 bytes + 5, tag 2 + 5).
    const size_t runCount = 2 + 2 + 10 + 9 + 2 + 15 + 5 + 2 + 5;
    ASSERT_EQ(bytes[runCount], 0);
    bytes[runCount] = 0xFF;
    bytes[runCount + 1] = 0xFF;
    EXPECT_EQ(ReadCause(bytes), ArchiveCause::EndOfFile);
}

TEST(GlyphDocRead, FontIndexesPastTheListLeaveCharactersWithoutAFont)
{
    RecordBytes r;
    r.Word(0);
    r.Word(1);
    ClassDescription(r, 1, "Line");
    r.Float(0).Float(1)({0x00});
    r.Word(2);
    ClassDescription(r, 1, "phraselet");
    r({'a'}).Word(7).Word(0);
    r.Word(0x8003)({0x00}).Word(0).Word(0);
    r.Word(3).Word(0).Word(5).Word(1);  // (0, font 5), then a pair cut in half
    r.Word(0).Word(1).Word(2).Word(100).Word(2);
    RecordingWindow window({400, 100});
    GlyphDoc document;
    GlyphWindow view(window, document);
    view.OnInitialUpdate();
    view.Load(r.bytes);
    const Line& line = *document.lines.lines.at(0);
    EXPECT_EQ(line.Characters()[0]->font, nullptr);
    EXPECT_EQ(line.Characters()[0]->reserved, 7);
    // Drawn with the system font: 16 pixels, so 8 wide.
    EXPECT_EQ(line.Characters()[0]->extent.width, 8);
}
