/*
 * Drives the progress line against a pseudo-terminal and against a plain temporary file, and
 * compares every byte that arrived. Tests write through the stream of Terminal and collect the
 * output from its other side with Read. Progress objects live in an inner block because their
 * destruction erases the line, and the comparison after the block includes that erasing.
 */
#include "platform/TerminalProgress.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/BatchHost.h"

namespace {

using std::chrono::milliseconds;

std::string Printed(std::FILE* stream)
{
    // Rewinding also flushes pending output, which a stream needs between writing and reading.
    std::rewind(stream);
    std::string text;
    // An int keeps EOF distinct from the byte 0xFF.
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text += char(c);
    return text;
}

// A pseudo-terminal: what the program writes to its secondary side is read from the primary.
struct Terminal {
    Terminal()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        primary = posix_openpt(O_RDWR | O_NOCTTY);
        // After a failed step stream stays null, which the tests check before they go on.
        if (primary < 0 || grantpt(primary) != 0 || unlockpt(primary) != 0)
            return;
        const int secondary = open(ptsname(primary), O_RDWR | O_NOCTTY);
        if (secondary >= 0)
            stream = fdopen(secondary, "w");
    }
    ~Terminal()
    {
        // Closing the stream also closes the secondary descriptor it was made from, so only
        // primary is left to close.
        if (stream)
            std::fclose(stream);
        if (primary >= 0)
            close(primary);
    }
    // Everything written so far (the terminal turns "\n" into "\r\n").
    std::string Read() const
    {
        std::string text;
        char buffer[256];
        const int flags = fcntl(primary, F_GETFL);
        // Without O_NONBLOCK the last read would wait for more output instead of ending the loop.
        fcntl(primary, F_SETFL, flags | O_NONBLOCK);
        for (ssize_t n; (n = read(primary, buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        fcntl(primary, F_SETFL, flags);
        return text;
    }
    int primary = -1;
    std::FILE* stream = nullptr;
};

TEST(TerminalProgress, ALineOnATerminalRewrittenAndErased)
{
    Terminal terminal;
    ASSERT_NE(terminal.stream, nullptr) << "no pseudo-terminal";
    {
        TerminalProgress progress(terminal.stream, "Fitting a...", milliseconds(0));
        EXPECT_TRUE(progress.Advance(0, 1000));
        EXPECT_TRUE(progress.Advance(4, 1000));  // still 0 %: not written again
        EXPECT_TRUE(progress.Advance(250, 1000));
        EXPECT_TRUE(progress.Advance(1000, 1000));
    }
    // The percentage is padded to three columns, so each rewrite covers the one before. "Fitting
    // a..." has 12 characters and " 100 %" has 6, hence 18 blanks to erase the line.
    EXPECT_EQ(terminal.Read(), "\rFitting a...   0 %\rFitting a...  25 %\rFitting a... 100 %\r" +
                                   std::string(18, ' ') + "\r");
}

TEST(TerminalProgress, NothingBeforeTheDelayNorAfterNothingWasShown)
{
    Terminal terminal;
    ASSERT_NE(terminal.stream, nullptr) << "no pseudo-terminal";
    {
        // The test ends long before this minute is over, so no line appears, and the destructor
        // must not write blanks for one either.
        TerminalProgress progress(terminal.stream, "Fitting a...", milliseconds(60000));
        EXPECT_TRUE(progress.Advance(500, 1000));
    }
    EXPECT_EQ(terminal.Read(), "");
}

TEST(TerminalProgress, NothingOnAStreamThatIsNoTerminal)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        TerminalProgress progress(file, "Fitting a...", milliseconds(0));
        EXPECT_TRUE(progress.Advance(0, 10));
        EXPECT_TRUE(progress.Advance(10, 10));
    }
    EXPECT_EQ(Printed(file), "");
    std::fclose(file);
}

// The batch host's progress past ProgressShowAfter: a line on a terminal, nothing in a file.
TEST(TerminalProgress, TheBatchHostsProgressShowsOnlyOnATerminal)
{
    Terminal terminal;
    ASSERT_NE(terminal.stream, nullptr) << "no pseudo-terminal";
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    BatchHost onTerminal("Plotanza", terminal.stream);
    BatchHost onFile("Plotanza", file);
    {
        const auto shown = onTerminal.ShowProgress("Fitting a...");
        const auto hidden = onFile.ShowProgress("Fitting a...");
        // Waits past the delay with 50 ms to spare, so that the single Advance below is already
        // due to be shown.
        std::this_thread::sleep_for(ProgressShowAfter + milliseconds(50));
        EXPECT_TRUE(shown->Advance(1, 2));
        EXPECT_TRUE(hidden->Advance(1, 2));
    }
    EXPECT_EQ(terminal.Read(), "\rFitting a...  50 %\r" + std::string(18, ' ') + "\r");
    EXPECT_EQ(Printed(file), "");
    std::fclose(file);
}

}
