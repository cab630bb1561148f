#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {
TEST(WindowPlacement, TenNumbersThatFitArePlacement)
{
    const std::optional<WindowPlacement> read = ParsePlacement("2,3,-1,-1,-1,-1,30,40,630,440");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->flags, 2u);
    EXPECT_EQ(read->showCommand, 3u);
    EXPECT_EQ(read->left, 30);
    EXPECT_EQ(read->bottom, 440);
    EXPECT_EQ(FormatPlacement(*read), "2,3,-1,-1,-1,-1,30,40,630,440");
    EXPECT_EQ(ParsePlacement("0,1, -1,-1,-1,-1,30,40,630,440 and more"),
              ParsePlacement("0,1,-1,-1,-1,-1,30,40,630,440"))
        << "blanks before a number and text after the tenth, as the C library's scanning takes them";
}

// What a broken or hostile profile holds is no placement, so no window geometry is computed
// from it (INT_MIN - 1 would overflow).
TEST(WindowPlacement, HostileOrBrokenTextIsNoPlacement)
{
    for (const char* text : {
             "",
             "0,1,-1,-1,-1,-1,30,40,830",                              // nine numbers
             "0,1,-1,-1,-1,-1,30,40,830,x",
             "0;1;-1;-1;-1;-1;30;40;630;440",
             "0,1,-1,-1,-1,-1,-2147483648,0,-2147483648,0",            // INT_MIN
             "0,1,-1,-1,-1,-1,0,0,2147483647,2147483647",              // INT_MAX
             "0,1,-1,-1,-1,-1,0,0,99999999999,10",                     // beyond int
             "0,1,-1,-1,-1,-1,0,0,1048577,10",                         // beyond any desktop
             "4294967296,1,-1,-1,-1,-1,30,40,630,440",                 // beyond unsigned
             "-1,1,-1,-1,-1,-1,30,40,630,440",                         // a negative flag
         })
        EXPECT_FALSE(ParsePlacement(text)) << text;
    EXPECT_TRUE(ParsePlacement("0,1,-1,-1,-1,-1,-1048576,0,1048576,10"));
}
}  // namespace
