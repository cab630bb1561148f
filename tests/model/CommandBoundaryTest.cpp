/*
 * Checks how a failing command turns into at most one message. The tests run a callable through
 * RunCommand or RunCommandShowing against a ScriptedHost, which keeps the messages in a list, and
 * then compare the return value, true only for a command that ended normally, with the recorded
 * text, caption, detail, buttons and icon. In the tables a new host is made for each row, so a
 * count of one speaks for that row alone. The last test looks at Failure itself: its kind, typed
 * cause, numeric code and what() text.
 */
#include "model/CommandBoundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "base/Failure.h"
#include "base/Progress.h"
#include "support/ScriptedHost.h"

namespace {
// Every kind of failure ends in one message: the system's text by number, the caption the command
// gave (not for memory and resources, which show the application title) and the failure's detail.
TEST(CommandBoundary, EveryFailureShowsItsMessageWithItsDetail)
{
    // Each row passes an archiveMessage, but only the two archive rows show it: the file failure
    // is given FailedToOpenDocument and still reads "File error". The usage row has no fixed text,
    // so its detail moves up into the text and the detail shown is empty.
    struct Case {
        const char* label;
        Failure failure;
        MessageId archiveMessage;
        const char* text;
        bool captioned;
        const char* detail;
    } const cases[] = {
        {"memory", Failure(FailureKind::Memory, "fit of 9 points"), MessageId::FailedToOpenDocument, "Memory error!",
         false, "fit of 9 points"},
        {"resources", Failure(FailureKind::Resource, "bitmap 1 x 1"), MessageId::FailedToOpenDocument,
         "Resource allocation error", false, "bitmap 1 x 1"},
        {"archive, reading", Failure(ArchiveCause::EndOfFile, "item cut short"), MessageId::FailedToOpenDocument,
         "Failed to open document.", true, "item cut short"},
        {"archive, writing", Failure(ArchiveCause::BadIndex, "too many"), MessageId::FailedToSaveDocument,
         "Failed to save document.", true, "too many"},
        {"file", Failure(FileCause::Generic, "a.png: No space left on device"), MessageId::FailedToOpenDocument,
         "File error", true, "a.png: No space left on device"},
        {"not supported", Failure(FailureKind::NotSupported, "storing a scratch object"),
         MessageId::FailedToOpenDocument, "File error", true, "storing a scratch object"},
        {"usage: the detail is the message", Failure(FailureKind::Usage, "the graph has no trace named t"),
         MessageId::FailedToOpenDocument, "the graph has no trace named t", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedHost host;
        EXPECT_FALSE(RunCommand(host, [&] { throw c.failure; }, "/data/a.pnz", c.archiveMessage));
        // A fatal check, because messages[0] below must not be read from an empty list. It ends
        // the whole test, so rows after a failing one are not run.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].caption, c.captioned ? "/data/a.pnz" : "");
        EXPECT_EQ(host.messages[0].detail, c.detail);
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    }
}

TEST(CommandBoundary, AnAllocationFailureIsAMemoryFailureAndSuccessShowsNothing)
{
    ScriptedHost host;
    // A caption is passed and still comes out empty, as for a Failure of kind Memory.
    EXPECT_FALSE(RunCommand(host, [] { throw std::bad_alloc(); }, "caption"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Memory error!");
    EXPECT_EQ(host.messages[0].caption, "");
    bool ran = false;
    // The host is the one used above: a count still at 1 afterwards means the success added no
    // message.
    EXPECT_TRUE(RunCommand(host, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(host.messages.size(), 1u);
}

// A command with one message of its own (Cut's) shows it for every failure, the reason beneath.
TEST(CommandBoundary, RunCommandShowingGivesEveryFailureTheCommandsTextAndTheReason)
{
    // The rows hold callables rather than Failure objects because the last one throws
    // std::bad_alloc.
    struct Case {
        const char* label;
        std::function<void()> fail;
        const char* detail;
    } const cases[] = {
        {"archive", [] { throw Failure(ArchiveCause::Generic, "a selection of 5 bytes"); }, "a selection of 5 bytes"},
        {"not supported", [] { throw Failure(FailureKind::NotSupported, "a text of 70000 characters"); },
         "a text of 70000 characters"},
        {"memory without a detail: the kind's text", [] { throw Failure(FailureKind::Memory); }, "Memory error!"},
        {"allocation", [] { throw std::bad_alloc(); }, "Memory error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedHost host;
        EXPECT_FALSE(RunCommandShowing(host, MessageId::ErrorCutting, c.fail));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Error cutting to clipboard!");
        EXPECT_EQ(host.messages[0].caption, "");
        EXPECT_EQ(host.messages[0].detail, c.detail);
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    }
    ScriptedHost host;
    // A stopped command returns false like a failed one but shows nothing. Both calls share this
    // host, so the empty list at the end covers the stop and the success.
    EXPECT_FALSE(RunCommandShowing(host, MessageId::ErrorCutting, [] { throw WorkStopped(); }));
    EXPECT_TRUE(RunCommandShowing(host, MessageId::ErrorCutting, [] {}));
    EXPECT_TRUE(host.messages.empty());
}

TEST(CommandBoundary, FailuresKeepTheirTypedCause)
{
    const Failure archive(ArchiveCause::BadSchema, "Trace with schema 9");
    EXPECT_EQ(archive.Kind(), FailureKind::Archive);
    EXPECT_EQ(archive.GetArchiveCause(), ArchiveCause::BadSchema);
    EXPECT_EQ(archive.CauseCode(), 7);
    const Failure file(FileCause::NotFound);
    EXPECT_EQ(file.GetFileCause(), FileCause::NotFound);
    EXPECT_EQ(file.CauseCode(), 5);
    // Built from a kind alone, a Failure has no typed cause and its code is 0.
    EXPECT_EQ(Failure(FailureKind::Memory).CauseCode(), 0);
    EXPECT_STREQ(archive.what(), "archive failure, cause 7: Trace with schema 9");
}
}
