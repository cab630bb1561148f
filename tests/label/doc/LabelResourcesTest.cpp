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

// The stored shift is 16-bit thousandths of an inch: 2359 points are 32763, 2360 would be 32777.
TEST(LabelResourcesTest, TheShiftIsANumberOfPointsThatTheStoredFieldHolds)
{
    struct Case {
        const char* text;
        std::optional<double> value;
        const char* refusal;
    };
    const char* const outside = "Please enter a number between -2359 and 2359.";
    for (const Case& c : {Case{"6", 6.0, ""}, Case{"-2.5", -2.5, ""}, Case{"2359", 2359.0, ""},
                          Case{"-2359", -2359.0, ""}, Case{"2359.1", std::nullopt, outside},
                          Case{"3000", std::nullopt, outside}, Case{"-3000", std::nullopt, outside},
                          Case{"1e4", std::nullopt, outside}, Case{"1e999", std::nullopt, outside},
                          Case{"nan", std::nullopt, outside}, Case{"6pt", std::nullopt, "Please enter a number."},
                          Case{"", std::nullopt, "Please enter a number."}}) {
        std::string refusal;
        EXPECT_EQ(ParseShiftText(c.text, refusal), c.value) << c.text;
        EXPECT_EQ(refusal, c.refusal) << c.text;
        if (c.value) {
            EXPECT_EQ(int(int16_t(*c.value * 1000.0 / 72.0)), int(*c.value * 1000.0 / 72.0)) << c.text;
        }
    }
}

TEST(LabelResourcesTest, TheTemplateGivesTitleAndDefaultName)
{
    EXPECT_EQ(ProgramTitle(), "Glyphora");
    EXPECT_EQ(UntitledName(), "Untitled");
    EXPECT_EQ(FormatLabelString(LabelString::UpdateBeforeProceeding, "Untitled"), "Update Untitled before proceeding?");
}
