// The file watcher tells of writes, a file renamed over the watched one, removal and a file
// created again, by the system's notification and by its poll alone.
#include "platform/qt/QtFileWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/GuiApplication.h"
#include "support/ScratchDirectory.h"

namespace {
// Polls of the tests, far shorter than the program's.
constexpr int PollMilliseconds = 40;

// Runs the event loop until changed was called once more, at most a few polls long.
bool Told(const int& calls)
{
    const int before = calls;
    QElapsedTimer waited;
    waited.start();
    while (calls == before && waited.elapsed() < 10 * PollMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return calls > before;
}

void ExpectEveryChangeTold(QtFileWatcher::Notification notification)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("log.dat", "1 2\n");
    int calls = 0;
    QtFileWatcher watcher([&] { ++calls; }, notification, PollMilliseconds);
    watcher.SetPaths({path});
    std::ofstream(path, std::ios::app) << "3 4\n";
    EXPECT_TRUE(Told(calls)) << "a write";
    const std::string other = scratch.Write("other.dat", "5 6\n");
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_TRUE(Told(calls)) << "a file renamed over it";
    std::ofstream(path, std::ios::app) << "7 8\n";
    EXPECT_TRUE(Told(calls)) << "a write to the file that took its place";
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_TRUE(Told(calls)) << "removed";
    scratch.Write("log.dat", "9 9\n");
    EXPECT_TRUE(Told(calls)) << "created again";
    watcher.SetPaths({});
    std::ofstream(path, std::ios::app) << "1 1\n";
    EXPECT_FALSE(Told(calls)) << "no longer watched";
}

TEST(QtFileWatcher, TheSystemTellsOfEveryChange) { ExpectEveryChangeTold(QtFileWatcher::Notification::System); }

TEST(QtFileWatcher, ThePollTellsOfEveryChange) { ExpectEveryChangeTold(QtFileWatcher::Notification::Poll); }
}
