/*
 * Checks the message boxes raised for data files by calling the report functions on a ScriptedHost
 * and reading what it recorded in messages. The first tests fix the text, caption, button and icon
 * of single messages. The last one passes a table of failures to ReportDataFileFailure, each with
 * a ColumnFile that has just tried to read the case's contents from a temporary file, and compares
 * both the message and the returned verdict on using the file.
 */
#include "data/FileMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/Failure.h"
#include "data/ColumnFile.h"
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

namespace {
TEST(FileMessages, OneReportOfAFailedReadForEveryCause)
{
    struct Case {
        const char* label;
        Failure failure;
        const char* text;       // empty for the rows-read case below
        bool captioned;         // with the file's path
        bool used;              // the file is used with the rows read
        const char* contents;   // of the file, so it has rows or not
    } const cases[] = {
        {"memory", Failure(FailureKind::Memory, "3 columns of 9"), "Memory error!", false, false, ""},
        {"resources", Failure(FailureKind::Resource, "bitmap"), "Resource allocation error", false, false, ""},
        {"not found", Failure(FileCause::NotFound), "Not able to open file as data file", true, false, ""},
        {"no rows", Failure(FileCause::InvalidFile, "no row of numbers"), "Not able to open file as data file", true,
         false, "a\n"},
        {"rows then lines that stop them", Failure(FileCause::InvalidFile, "line 7: x"), "Error parsing file at line 7",
         true, true, "1\n2\n\na\nb\nc\nd\n3\n"},
        {"read error", Failure(FileCause::Generic, "Input/output error"), "File error", true, false, ""},
    };
    // The process ID keeps simultaneous runs from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("filemessages-" + std::to_string(::getpid()) + ".dat"))
                                 .string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The stream is a temporary, closed at the end of this statement, so the contents are
        // written before ReadData opens the file. Opening it also truncates what the previous case
        // left.
        std::ofstream(path) << c.contents;
        ColumnFile file(path);
        // What ReadData throws is dropped: the file is needed for the rows it now holds, and the
        // failure reported is the table's.
        try {
            file.ReadData();
        } catch (const Failure&) {
        }
        ScriptedHost host;
        EXPECT_TRUE(IsDataFileFailure(c.failure));
        EXPECT_EQ(ReportDataFileFailure(host, c.failure, file), c.used);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].caption, c.captioned ? path : "");
        EXPECT_EQ(host.messages[0].detail, c.failure.Detail());
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(IsDataFileFailure(Failure(ArchiveCause::BadClass)));
    EXPECT_FALSE(IsDataFileFailure(Failure(FailureKind::Usage, "no trace")));
}
}
