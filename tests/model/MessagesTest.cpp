/*
 * Checks that message texts are found by number, that an argument lands in its place, and that a
 * number without a text stops a debug build.
 */
#include "model/Messages.h"

#include <gtest/gtest.h>

namespace {
TEST(Messages, TextsByNumberWithTheArgumentInPlace)
{
    EXPECT_EQ(LoadString(MessageId::FileError), "File error");
    EXPECT_EQ(int(MessageId::FileError), 115);
    EXPECT_EQ(LoadString(MessageId::EqualLimits), "Starting and ending limits can not be the same");
    EXPECT_EQ(FormatMessage(MessageId::ParseErrorAtLine, "12"), "Error parsing file at line 12");
    EXPECT_EQ(FormatMessage(MessageId::CouldNotFindFile, "/d/a.dat"),
              "Could not find file /d/a.dat.  Would you like to specify the new path name?");
    // An argument that itself looks like a placeholder is inserted as plain text and not expanded
    // again.
    EXPECT_EQ(FormatMessage(MessageId::NameInUse, "%s"), "%s  is already in use.  Choose another name.");
}

TEST(MessagesDeathTest, ANumberWithoutATextIsAProgrammerError)
{
    // Death is expected in debug builds only; with NDEBUG the statement just runs.
    EXPECT_DEBUG_DEATH(LoadString(MessageId(999)), "add the text to the message table");
}
}
