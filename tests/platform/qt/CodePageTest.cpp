// Document text: every Windows-1252 byte survives the way to QString and back.
#include <gtest/gtest.h>

#include "platform/qt/CodePage.h"

TEST(CodePageTest, EveryByteRoundTrips)
{
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        // Count and character build a string of length one even for byte 0.
        const std::string text(1, char(byte));
        const QString shown = ToQString(text);
        ASSERT_EQ(shown.size(), 1) << byte;
        EXPECT_EQ(FromQString(shown), text) << byte;
    }
}

TEST(CodePageTest, CharactersOfTheCodePage)
{
    // Byte 0x81 has no printable character in Windows-1252 and maps to the control character of
    // the same number.
    const struct {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0x41, u'A'},     {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x99, u'\u2122'},
        {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToQString(std::string(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
}

TEST(CodePageTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(FromQString(QString::fromUtf8("a\u6570\u00e9")), std::string("a?\xE9"));
}
