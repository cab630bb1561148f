/*
 * Checks TextToDouble and ScanShortDecimal, which turn text into doubles, mainly against the C
 * library's strtod. TextToDouble must accept a text just when strtod converts the whole of it, and
 * give the same bits. ScanShortDecimal reads a short decimal at the start of a buffer and returns
 * where it ended, or null when it does not take the text. Fixed edge cases are joined by random
 * decimals from a fixed seed, and a last test repeats some conversions under a locale with a
 * decimal comma.
 */
#include "data/TextToDouble.h"

#include <gtest/gtest.h>

#include "support/CommaLocale.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {
// strtod's verdict on the whole of text in the C locale the tests run in: its value when it
// converts every character.
std::optional<double> Strtod(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // For an empty text strtod leaves end at the start, which is also the text's end, so without
    // the first test it would pass as a converted 0. Overflow is no refusal: "1e400" gives
    // infinity.
    if (text.empty() || end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

void ExpectSameAsStrtod(const std::string& text)
{
    const std::optional<double> expected = Strtod(text);
    const std::optional<double> actual = TextToDouble(text);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << '"' << text << '"';
    if (expected) {
        // Comparing bits tells -0 from 0 and lets a NaN match, which == would not.
        EXPECT_EQ(std::bit_cast<uint64_t>(*actual), std::bit_cast<uint64_t>(*expected)) << '"' << text << '"';
    }
}

TEST(TextToDouble, ConvertsWhatStrtodConvertsWhole)
{
    // Leading white space is skipped but trailing is not, so " 4" converts and "5 " does not; "1e"
    // fails because strtod stops after the 1. Several numbers test rounding: 9007199254740993 is
    // 2^53 + 1, halfway between two doubles, and goes to the even one, 9007199254740992.
    const char* const texts[] = {
        "1", "-1", "+1", "0", "-0", "1.5", ".5", "5.", "-.5", "+.5", "1e5", "1E-5", "-2.5e+3", "1e", "1e+",
        "1.5x", "x1.5", "1.2.3", "1,5", "", "-", "+", ".", "-.", "e5", "0x10", "0X1.8p1", "-0x1p-3", "0x",
        "inf", "-Infinity", "INF", "infinit", "nan", "-nan", "NaN(123)", "nan(", "1e400", "-1e400", "1e-400",
        "4.9e-324", "2.4703282292062328e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
        "1.7976931348623159e308", "9007199254740993", "12345678901234567890", "0000000000000000000001.25",
        "0.1", "0.30000000000000004", "123456.7890123", "1234567.1234567", "12345678.5", "3.14159265358979323846",
        "\v1", "\f2", "\r3", " 4", "5 ", "6\r", "1e99999", "1e-99999", "0e99999", "00.00"};
    for (const char* text : texts)
        ExpectSameAsStrtod(text);
}

TEST(TextToDouble, ReadsPlainDecimalsAsTheirValues)
{
    EXPECT_EQ(TextToDouble("1.5"), 1.5);
    EXPECT_EQ(TextToDouble("-731.272"), -731.272);
    EXPECT_EQ(TextToDouble("2e3"), 2000.0);
    EXPECT_EQ(TextToDouble("0x1p4"), 16.0);
    EXPECT_EQ(TextToDouble("1,5"), std::nullopt);
    EXPECT_EQ(TextToDouble("12a"), std::nullopt);
}

TEST(TextToDouble, TextWithNulNeverConvertsWhole)
{
    // The explicit length keeps the NUL in the view. Code that passed the text on as a C string
    // would see just "1" and accept it.
    EXPECT_EQ(TextToDouble(std::string_view("1\0", 2)), std::nullopt);
    EXPECT_EQ(TextToDouble(std::string_view("\0" "1", 2)), std::nullopt);
}

// Random decimals of every shape the fast paths take or refuse, against strtod.
TEST(TextToDouble, RandomDecimalsMatchStrtod)
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> digitCount(0, 22);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> coin(0, 3);
    std::uniform_int_distribution<int> exponent(-340, 340);
    // Either run of digits may be empty, so texts such as "", "-" and "." occur and must be
    // refused. Exponents up to 340 either way go beyond the range of a double, which brings in
    // infinities and zeros.
    for (int i = 0; i < 300000; ++i) {
        std::string text = coin(random) == 0 ? "-" : "";
        const int whole = digitCount(random);
        for (int k = 0; k < whole; ++k)
            text += char('0' + digit(random));
        if (coin(random) != 0) {
            text += '.';
            const int fraction = digitCount(random);
            for (int k = 0; k < fraction; ++k)
                text += char('0' + digit(random));
        }
        if (coin(random) == 0)
            text += (coin(random) < 2 ? "e" : "E") + std::to_string(exponent(random));
        ExpectSameAsStrtod(text);
    }
}

TEST(ScanShortDecimal, GivesTheDecimalAtTheStartAndItsEnd)
{
    struct Case {
        const char* text;
        size_t length;  // of the decimal at the start; 0 when there is none
    };
    // Up to seven digits are taken on either side of the point; an eighth on either side refuses
    // the whole text. An exponent is left unread, so "1e5" ends after the 1, and a plus sign is
    // not accepted.
    const Case cases[] = {{"-731.272 5", 8}, {"12", 2}, {"5.", 2}, {".5,", 2}, {"1e5", 1}, {"7\n", 1},
                          {"1234567.1234567", 15}, {"12345678", 0}, {"1.12345678", 0}, {"+1", 0},
                          {"-", 0}, {".", 0}, {"-.x", 0}, {"x1", 0}};
    for (const Case& c : cases) {
        std::string padded(c.text);
        const size_t length = padded.size();
        // The third pointer passed below lies 16 bytes past the second, so there are readable
        // bytes after the text, but the decimal must still end within the text.
        padded.append(16, '\0');
        double value = 0.0;
        const char* end = ScanShortDecimal(padded.data(), padded.data() + length, padded.data() + padded.size(), value);
        if (c.length == 0) {
            EXPECT_EQ(end, nullptr) << c.text;
            continue;
        }
        ASSERT_EQ(end, padded.data() + c.length) << c.text;
        EXPECT_EQ(value, TextToDouble(padded.substr(0, c.length))) << c.text;
    }
}

TEST(ScanShortDecimal, StopsAtTheEndEvenWhenDigitsFollowIt)
{
    const std::string text = "12.34567890123456789";
    double value = 0.0;
    // The end lies after "12.3". Reading on would change the value or meet too many digits.
    EXPECT_EQ(ScanShortDecimal(text.data(), text.data() + 4, text.data() + text.size(), value), text.data() + 4);
    EXPECT_EQ(value, 12.3);
}

TEST(TextToDouble, IgnoresTheProcessLocale)
{
    std::optional<double> point, signedPoint, hexadecimal, comma;
    {
        // Without such a locale the checks would pass and prove nothing, so the test is skipped.
        // The results are compared after the block, when the locale object is gone.
        CommaLocale locale;
        if (!locale.Active())
            GTEST_SKIP() << "no locale with a decimal comma is available";
        point = TextToDouble("1.5");
        signedPoint = TextToDouble("+1.5");
        hexadecimal = TextToDouble("0x1.8p1");
        comma = TextToDouble("1,5");
    }
    EXPECT_EQ(point, 1.5);
    EXPECT_EQ(signedPoint, 1.5);
    EXPECT_EQ(hexadecimal, 3.0);
    EXPECT_EQ(comma, std::nullopt);
}
}
