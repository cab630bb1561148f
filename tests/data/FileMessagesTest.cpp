#include "data/FileMessages.h"

#include <gtest/gtest.h>

#include "model/Messages.h"
#include "support/ScriptedHost.h"

namespace {
TEST(FileMessages, MessageIsAWarningWithTheArgumentForPercentS)
{
    ScriptedHost host;
    ShowFileMessage(host, MessageId::ParseErrorAtLine, "12", "/data/run1.dat");
    ShowFileMessage(host, MessageId::MemoryError, std::nullopt, "");
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Error parsing file at line 12");
    EXPECT_EQ(host.messages[0].caption, "/data/run1.dat");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[1].text, "Memory error!");
    EXPECT_EQ(host.messages[1].caption, "");
}

TEST(FileMessages, NoticeIsInformationWithTheIntegerForPercentD)
{
    ScriptedHost host;
    ShowFileNotice(host, MessageId::ColumnDeleted, 3, "/data/run1.dat");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Column 3 has been\ndeleted from data file");
    EXPECT_EQ(host.messages[0].caption, "/data/run1.dat");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
}
}
