// The dialogs' checks and the texts they refuse with.
#include <gtest/gtest.h>

#include "label/doc/LabelResources.h"

using namespace label;

// A text that is no integer gets one message and an integer outside the range another, so each row
// pairs the result with the wording. Blanks around the number and a leading plus are accepted, and
// both limits belong to the range.
TEST(LabelResourcesTest, TheAngleIsAnIntegerFromMinus360To360)
{
    struct Case {
        const char* text;
        std::optional<int> value;
        const char* refusal;
    };
    // -99999999999 does not fit a 32-bit int, yet it is still an integer and must get the range
    // message rather than the other one.
    for (const Case& c : {Case{"30", 30, ""}, Case{" -360 ", -360, ""}, Case{"+360", 360, ""},
                          Case{"361", std::nullopt, "Please enter an integer between -360 and 360."},
                          Case{"-99999999999", std::nullopt, "Please enter an integer between -360 and 360."},
                          Case{"12.5", std::nullopt, "Please enter an integer."},
                          Case{"", std::nullopt, "Please enter an integer."},
                          Case{"-", std::nullopt, "Please enter an integer."}}) {
        // A new, empty string for each row, so an accepted text has to leave it empty.
        std::string refusal;
        EXPECT_EQ(ParseAngleText(c.text, refusal), c.value) << c.text;
        EXPECT_EQ(refusal, c.refusal) << c.text;
    }
}

TEST(LabelResourcesTest, TheShiftIsANumberFromMinus10000To10000)
{
    struct Case {
        const char* text;
        std::optional<double> value;
        const char* refusal;
    };
    // 1e999 is beyond a double and nan is not between any limits, but both count as numbers and
    // get the range message. 6pt is refused as a whole, not read as 6.
    for (const Case& c : {Case{"6", 6.0, ""}, Case{"-2.5", -2.5, ""}, Case{"1e4", 10000.0, ""},
                          Case{"10000.5", std::nullopt, "Please enter a number between -10000 and 10000."},
                          Case{"1e999", std::nullopt, "Please enter a number between -10000 and 10000."},
                          Case{"nan", std::nullopt, "Please enter a number between -10000 and 10000."},
                          Case{"6pt", std::nullopt, "Please enter a number."},
                          Case{"", std::nullopt, "Please enter a number."}}) {
        std::string refusal;
        EXPECT_EQ(ParseShiftText(c.text, refusal), c.value) << c.text;
        EXPECT_EQ(refusal, c.refusal) << c.text;
    }
}

TEST(LabelResourcesTest, TheTemplateGivesTitleAndDefaultName)
{
    EXPECT_EQ(ProgramTitle(), "Glyphora");
    EXPECT_EQ(UntitledName(), "Untitled");
    EXPECT_EQ(FormatLabelString(LabelString::UpdateBeforeProceeding, "Untitled"), "Update Untitled before proceeding?");
}
