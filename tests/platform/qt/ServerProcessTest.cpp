/*
 * Runs conversations with a real server process, a test program whose behaviour is picked by an
 * environment variable. The fixture's Start sets that variable before launching, so that the child
 * inherits it, and hands over the log that receives events. Results travel two ways: a request
 * returns its value or throws an EmbeddingFailure, while events reach the log only when the event
 * loop runs, which Spin does. Most tests therefore make requests, spin, and compare the log's
 * exact order. The log is a member of the fixture and so outlives the conversation local to each
 * test.
 */
#include "platform/qt/ServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/EmbeddingRegistration.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/ProcessLauncher.h"
#include "support/GuiApplication.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace {

using namespace std::chrono_literals;

// Every event becomes one line of text, so that order and number can be compared in a single
// check. The picture and bounds of the latest save are kept beside it.
struct EventLog : EmbeddingEvents {
    void OnChanged() override { log.push_back("changed"); }
    void OnSaved(const std::vector<uint8_t>& nativeData, const Picture& picture, const Rect& b) override
    {
        log.push_back("saved " + std::string(nativeData.begin(), nativeData.end()));
        lastPicture = picture;
        bounds = b;
    }
    void OnClosed() override { log.push_back("closed"); }
    void OnEnded(const EmbeddingFailure& failure) override
    {
        log.push_back("ended " + std::to_string(int(failure.Why())));
    }
    std::vector<std::string> log;
    Picture lastPicture;
    Rect bounds;
};

// Runs the event loop until done() holds or limitMs have passed.
template <class F> bool Spin(F done, int limitMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from using a whole core.
        QThread::msleep(5);
    }
    // The condition is asked once more after the limit, so one met in the last pass still counts.
    // With a condition that is constantly false, Spin simply waits out its time, which shows that
    // no further event comes.
    return done();
}

// Gives the first text record, or an empty string for a picture without one.
std::string TextOf(const Picture& picture)
{
    for (const auto& record : picture.Records())
        if (const auto* text = std::get_if<PictureRecord::TextOut>(&record))
            return text->text;
    return {};
}

class ServerProcessTest : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv("PLOTANZA_TEST_SERVER_MODE"); }

    std::unique_ptr<EmbeddingConversation> Start(const char* mode, std::chrono::milliseconds limit = 3000ms)
    {
        qputenv("PLOTANZA_TEST_SERVER_MODE", mode);
        // The launcher is gone when Start returns; the conversation carries on without it.
        ProcessLauncher launcher([](const std::string&) { return std::filesystem::path(PLOTANZA_EMBED_TEST_SERVER); },
                                 limit);
        return launcher.Start("testtext", events);
    }

    // A request that returns normally is a failure too. Only EmbeddingFailure is caught, so an
    // exception of another type goes on to the test framework.
    void ExpectFailure(const std::function<void()>& request, EmbeddingCause cause)
    {
        try {
            request();
            ADD_FAILURE() << "the request succeeded";
        } catch (const EmbeddingFailure& failure) {
            EXPECT_EQ(failure.Why(), cause) << failure.Detail();
        }
    }

    EventLog events;
};

TEST_F(ServerProcessTest, CreateEditUpdateAndClose)
{
    auto server = Start("");
    ASSERT_TRUE(server->IsOpen());
    server->Create("testtext");
    EXPECT_EQ(TextOf(server->GetPicture()), "new");
    server->Edit("testtext", {'a', 'b', 'c'});
    server->SetBounds({0, 0, 2540, -1270});
    EXPECT_EQ(server->GetBounds(), (Rect{0, 0, 2540, -1270}));
    EXPECT_EQ(server->GetNativeData(), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(server->GetText(), "abc\n");
    EXPECT_EQ(TextOf(server->GetPicture()), "abc");

    // The update arrives as events on the event loop, not inside the request.
    server->Show();
    // Show has returned and the log is still empty: events wait for the loop, so a caller is not
    // called back in the middle of its own request.
    EXPECT_TRUE(events.log.empty());
    ASSERT_TRUE(Spin([&] { return events.log.size() >= 2; }));
    EXPECT_EQ(events.log, (std::vector<std::string>{"changed", "saved abc!"}));
    EXPECT_EQ(TextOf(events.lastPicture), "abc!");
    EXPECT_EQ(events.bounds, (Rect{0, 0, 2540, -1270}));

    server->Close();
    EXPECT_FALSE(server->IsOpen());
    // After a Close of our own, a further request fails with the same cause as after the server's
    // death.
    ExpectFailure([&] { server->GetText(); }, EmbeddingCause::Ended);
}

// Refusal is the one cause tested here that leaves the conversation usable: the same server then
// accepts the right class.
TEST_F(ServerProcessTest, RefusedRequestKeepsTheConversation)
{
    auto server = Start("");
    ExpectFailure([&] { server->Create("otherclass"); }, EmbeddingCause::Refused);
    EXPECT_TRUE(server->IsOpen());
    server->Create("testtext");
    EXPECT_EQ(server->GetText(), "new\n");
}

// The save must come before the close, or the last data would arrive for an object already let go.
// An orderly close logs no "ended".
TEST_F(ServerProcessTest, ServerThatClosesItsObjectSendsItsLastData)
{
    auto server = Start("closes");
    server->Create("testtext");
    server->Show();
    ASSERT_TRUE(Spin([&] { return events.log.size() >= 2; }));
    EXPECT_EQ(events.log, (std::vector<std::string>{"saved new!", "closed"}));
    EXPECT_FALSE(server->IsOpen());
}

// A server that floods events while a request waits is ended as misbehaving; nothing of the
// flood is delivered.
TEST_F(ServerProcessTest, ServerThatFloodsEventsIsEnded)
{
    auto server = Start("floods");
    server->Create("testtext");
    ExpectFailure([&] { server->GetPicture(); }, EmbeddingCause::Garbage);
    EXPECT_FALSE(server->IsOpen());
    Spin([] { return false; }, 200);
    EXPECT_TRUE(events.log.empty()) << events.log.size() << " events";
}

// Changed events in a row are one: a chatty server is not a misbehaving one.
TEST_F(ServerProcessTest, ChangedEventsInARowAreDeliveredOnce)
{
    auto server = Start("chatters");
    server->Create("testtext");
    EXPECT_EQ(TextOf(server->GetPicture()), "new");
    ASSERT_TRUE(Spin([&] { return !events.log.empty(); }));
    Spin([] { return false; }, 200);
    EXPECT_EQ(events.log, (std::vector<std::string>{"changed"}));
    EXPECT_TRUE(server->IsOpen());
}

// Closed and the answer arrive in one read: the answer is taken at once, then Closed delivered.
TEST_F(ServerProcessTest, AnAnswerAfterClosedEndsTheWaitAtOnce)
{
    auto server = Start("closes-then-answers");
    server->Create("testtext");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(server->GetText(), "bye");
    // Well below the 3000 ms limit of Start, so the answer was not held back until the time ran
    // out.
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_TRUE(Spin([&] { return !events.log.empty(); }));
    EXPECT_EQ(events.log, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(server->IsOpen());
}

// The death is told by the exception of the waiting request, so no event follows it.
TEST_F(ServerProcessTest, ServerKilledInTheMiddleEndsTheConversation)
{
    auto server = Start("die");
    server->Create("testtext");
    ExpectFailure([&] { server->GetPicture(); }, EmbeddingCause::Ended);
    EXPECT_FALSE(server->IsOpen());
    ExpectFailure([&] { server->GetText(); }, EmbeddingCause::Ended);
    // Nothing is reported twice.
    Spin([] { return false; }, 200);
    EXPECT_TRUE(events.log.empty());
}

// Starting succeeds; the garbage comes to light in the first request that reads an answer.
TEST_F(ServerProcessTest, ServerThatWritesGarbageIsEnded)
{
    auto server = Start("garbage");
    ExpectFailure([&] { server->Create("testtext"); }, EmbeddingCause::Garbage);
    EXPECT_FALSE(server->IsOpen());
}

// The lower bound shows that the server gets its full limit, the upper one leaves room for a slow
// machine.
TEST_F(ServerProcessTest, ServerThatNeverAnswersIsEndedAfterTheLimit)
{
    auto server = Start("hang", 1000ms);
    server->Create("testtext");
    QElapsedTimer timer;
    timer.start();
    ExpectFailure([&] { server->GetPicture(); }, EmbeddingCause::Busy);
    EXPECT_GE(timer.elapsed(), 1000);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(server->IsOpen());
}

// With no request waiting there is nobody to throw to, so the death comes as an event instead.
TEST_F(ServerProcessTest, ServerKilledWhileIdleIsReportedOnTheEventLoop)
{
    auto server = Start("killed");
    server->Create("testtext");
    server->Show();
    ASSERT_TRUE(Spin([&] { return !events.log.empty(); }));
    EXPECT_EQ(events.log, (std::vector<std::string>{"ended " + std::to_string(int(EmbeddingCause::Ended))}));
    EXPECT_FALSE(server->IsOpen());
    ExpectFailure([&] { server->GetText(); }, EmbeddingCause::Ended);
}

// No program known for the class and a program that does not exist give the same cause, thrown by
// Start itself.
TEST_F(ServerProcessTest, MissingServerProgramIsNotStarted)
{
    ProcessLauncher none([](const std::string&) { return std::nullopt; }, 1000ms);
    ExpectFailure([&] { none.Start("testtext", events); }, EmbeddingCause::NotStarted);
    ProcessLauncher missing([](const std::string&) { return std::filesystem::path("/nonexistent/server"); }, 1000ms);
    ExpectFailure([&] { missing.Start("testtext", events); }, EmbeddingCause::NotStarted);
}

TEST_F(ServerProcessTest, RegisteredServerIsStartedForItsClass)
{
    ScratchDirectory scratch;
    ScopedEnvironment environment;
    // Set before the store's path is asked for, so that the test registers in its own folder and
    // not in the user's settings.
    environment.Set("XDG_CONFIG_HOME", scratch.Path().c_str());
    ProcessLauncher registered(ProcessLauncher::Registered(), 3000ms);
    // Nothing is registered yet. The same launcher succeeds below, so the registration is looked
    // up at each Start, not when the launcher is made.
    ExpectFailure([&] { registered.Start("testtext", events); }, EmbeddingCause::NotStarted);
    RegistrationStore store(RegistrationStorePath());
    RegisterEmbeddingServer(store, "testtext", "Test Text", PLOTANZA_EMBED_TEST_SERVER);
    auto server = registered.Start("testtext", events);
    server->Create("testtext");
    EXPECT_EQ(server->GetText(), "new\n");
}

}  // namespace
