// Document text (Windows-1252) and UTF-8: every byte of the code page comes back, characters the
// code page lacks and malformed UTF-8 become '?'.
#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(CodePage, EveryByteRoundTripsThroughUtf8)
{
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, char(byte));
        const std::string utf8 = CodePageToUtf8(text);
        EXPECT_TRUE(IsUtf8(utf8)) << byte;
        EXPECT_EQ(Utf8ToCodePage(utf8), text) << byte;
    }
}

TEST(CodePage, Conversions)
{
    const struct {
        std::string codePage;
        std::string utf8;
    } cases[] = {
        {"1-\xE9.dat", "1-\xC3\xA9.dat"},                      // é
        {"\x80", "\xE2\x82\xAC"},                               // euro sign
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1 controls
        {"\x99\x9F", "\xE2\x84\xA2\xC5\xB8"},                   // trade mark, Y diaeresis
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePageToUtf8(c.codePage), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCodePage(c.utf8), c.codePage) << c.utf8;
    }
}

TEST(CodePage, WhatTheCodePageCannotHoldBecomesQuestionMarks)
{
    const struct {
        std::string utf8;
        std::string codePage;
    } cases[] = {
        {"\xE6\x95\xB0\xE6\x8D\xAE.dat", "??.dat"},          // CJK
        {"\xD0\x9A", "?"},                                   // Cyrillic
        {"\xF0\x9F\x98\x80", "?"},                           // beyond the basic plane: one character
        {"a\xE9z", "a?z"},                                   // a code page byte, not UTF-8
        {"\xC3", "?"},                                       // cut short
        {"\xC0\x80", "??"},                                  // overlong
        {"\xED\xA0\x80", "???"},                             // surrogate
        {"\xF4\x90\x80\x80", "????"},                        // past U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCodePage(c.utf8), c.codePage) << c.utf8;
}

TEST(CodePage, IsUtf8)
{
    const struct {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {"/home/u/run1.dat", true},
        {"/tmp/Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE", true},
        {"\xF0\x9F\x98\x80", true},
        {"C:\\DONN\xC9" "ES", false},  // the original platform's code page
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xED\xBF\xBF", false},
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
}
}
