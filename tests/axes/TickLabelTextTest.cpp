/*
 * Checks how a tick's value becomes its label: first the formatter alone, over formats, digit
 * counts and the cut at 14 characters, then the label of a given step along a linear or
 * logarithmic axis, and last that the decimal point does not depend on the C locale.
 */
#include "axes/TickLabelText.h"

#include <gtest/gtest.h>

#include "support/CommaLocale.h"

#include <clocale>
#include <cmath>
#include <string>

#include "axes/Axis.h"

namespace {

TEST(TickLabelTextTest, Formats)
{
    struct Case {
        double value;
        int16_t format, digits, autoDigits;
        const char* text;
    };
    // Format 1 is general, 2 fixed and 3 exponential. A nonzero autoDigits overrides digits with
    // six decimals, as the two rows for 2.5 show.
    const Case cases[] = {
        {0.25, 1, 0, 1, "0.25"},
        {1234567.0, 1, 0, 1, "1.23457e+006"},   // general, three-digit exponent
        {0.00001, 1, 9, 0, "1e-005"},           // digits ignored
        {2.5, 2, 2, 0, "2.50"},
        {2.5, 2, 2, 1, "2.500000"},
        {1500.0, 3, 1, 0, "1.5e+003"},
        {1e-300, 3, 2, 0, "1.00e-300"},
        {1234567.891, 2, 6, 0, "1234567.891000"},  // exactly 14 characters
        {12345678.5, 2, 6, 0, "12345678.50000"},   // 15, cut to 14
        {1.0, 2, 40, 0, "1.000000000000"},         // digits beyond 15 give 15, then cut
        {1.0, 2, -1, 0, "1.000000000000"},
        {-3.0, 2, 0, 0, "-3"},
        {1e300, 2, 0, 0, "10000000000000"},
        {0.5, 9, 3, 0, "0.5"},                     // an unknown format is general
        {NAN, 1, 0, 1, "nan"},
        {-INFINITY, 1, 0, 1, "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTickValue(c.value, c.format, c.digits, c.autoDigits), c.text) << c.text;
}

TEST(TickLabelTextTest, LabelsOfTheWalk)
{
    Axis axis;
    axis.ticks.firstLabel = -0.3;
    axis.ticks.spacing = 0.1;
    EXPECT_EQ(FormatLabel(axis, 3), "0");  // -0.3 + 3 * 0.1 is a residue of zero
    EXPECT_EQ(FormatLabel(axis, 4), "0.1");
    axis.ticks.firstLabel = -1e-9;  // a genuine small value is kept
    axis.ticks.spacing = 1e-9;
    EXPECT_EQ(FormatLabel(axis, 0), "-1e-009");
    axis.logScale = 1;
    axis.ticks.firstLabel = -2.0;
    axis.ticks.spacing = 0.1;
    // On a log axis the walk runs over exponents: -2 + 10 * 0.1 = -1 gives 0.1, and -2 + 50 * 0.1
    // = 3 gives 1000.
    EXPECT_EQ(FormatLabel(axis, 10), "0.1");
    EXPECT_EQ(FormatLabel(axis, 50), "1000");
}

TEST(TickLabelTextTest, IgnoresTheDesktopLocale)
{
    std::string text;
    {
        CommaLocale comma;
        if (!comma.Active())
            GTEST_SKIP() << "no locale with a decimal comma is available";
        // Formatted while the comma locale is active, but compared only after the block has ended.
        text = FormatTickValue(2.5, 2, 2, 0);
    }
    EXPECT_EQ(text, "2.50");
}

}  // namespace
