/*
 * Runs an EmbeddedItem against a real server process and checks what it keeps while the object is
 * created, updated, reopened, refused or lost. The mode variable is inherited by the server when
 * it starts, so Mode has to be called before CreateNew or Open. What the server sends on its own
 * arrives through the Qt event loop, so the tests spin that loop until the fixture's listener has
 * heard enough.
 */
#include "platform/EmbeddedItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/EmbedProtocol.h"
#include "platform/qt/ProcessLauncher.h"
#include "support/GuiApplication.h"

namespace {

using namespace std::chrono_literals;
using N = EmbeddedItem::Notification;

// Serves events until done holds or two seconds have passed. The condition is evaluated repeatedly
// and once more at the end, so it must not change what it tests, and a success in the last turn
// still counts.
template <class F> bool Spin(F done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// Gives the text of the first TextOut record. No picture and a picture without text both give an
// empty string.
std::string TextOf(const std::optional<Picture>& picture)
{
    if (picture)
        for (const auto& record : picture->Records())
            if (const auto* text = std::get_if<PictureRecord::TextOut>(&record))
                return text->text;
    return {};
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The item against the test server, whose object is a text.
class EmbeddedItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the fixture's item reports here; the items that tests build for themselves leave
        // heard and why untouched.
        item.SetListener([this](N n, const EmbeddingFailure* failure) {
            heard.push_back(n);
            if (failure)
                why = failure->Why();
        });
    }
    void TearDown() override { qunsetenv("PLOTANZA_TEST_SERVER_MODE"); }
    static void Mode(const char* mode) { qputenv("PLOTANZA_TEST_SERVER_MODE", mode); }

    // The same program is started for any class name, so an unknown class is refused by the
    // server's Create and not by the launcher.
    ProcessLauncher launcher{[](const std::string&) { return std::filesystem::path(PLOTANZA_EMBED_TEST_SERVER); },
                             3000ms};
    EmbeddedItem item;
    std::vector<N> heard;
    std::optional<EmbeddingCause> why;
};

TEST_F(EmbeddedItemTest, NewObjectIsKeptAndFollowsItsUpdates)
{
    Mode("");
    item.CreateNew(launcher, "testtext", {0, 0, 5080, -2540}, true);
    EXPECT_TRUE(item.IsOpen());
    EXPECT_EQ(item.Kept().className, "testtext");
    EXPECT_EQ(item.Kept().nativeData, Bytes("new"));
    EXPECT_EQ(TextOf(item.Kept().picture), "new");
    EXPECT_EQ(item.Kept().bounds, (Rect{0, 0, 5080, -2540}));
    // Show makes the test server update its object.
    ASSERT_TRUE(Spin([&] { return heard.size() == 2; }));
    // The server sends Changed, appends "!" to "new" and then sends Saved with the new data,
    // picture and bounds.
    EXPECT_EQ(heard, (std::vector<N>{N::Changed, N::Saved}));
    EXPECT_EQ(item.Kept().nativeData, Bytes("new!"));
    EXPECT_EQ(TextOf(item.Kept().picture), "new!");
    // The newline comes from the server's GetText; the native data do not have it.
    EXPECT_EQ(item.GetText(), "new!\n");
    item.Close();
    EXPECT_FALSE(item.IsOpen());
}

TEST_F(EmbeddedItemTest, KeptObjectOpensAgainWithItsData)
{
    ObjectStream stored;
    stored.className = "testtext";
    stored.nativeData = Bytes("stored");
    stored.bounds = {0, 0, 100, -100};
    EmbeddedItem again(stored);
    Mode("");
    again.Open(launcher, false);
    EXPECT_EQ(TextOf(again.Kept().picture), "stored");
    again.SetBounds({0, 0, 300, -300});
    EXPECT_EQ(again.Kept().bounds, (Rect{0, 0, 300, -300}));
    again.Close();
    // Without a server the bounds stay as they are kept.
    again.SetBounds({0, 0, 1, -1});
    EXPECT_EQ(again.Kept().bounds, (Rect{0, 0, 300, -300}));
}

TEST_F(EmbeddedItemTest, ServerKilledWhileOpenLeavesTheLastDataAndOpensAgain)
{
    Mode("killed");
    item.CreateNew(launcher, "testtext", {}, true);
    ASSERT_TRUE(Spin([&] { return !heard.empty(); }));
    // The signal is raised before the server sends Changed or Saved, so Ended is the only
    // notification and the kept data stay at "new".
    EXPECT_EQ(heard, (std::vector<N>{N::Ended}));
    EXPECT_EQ(why, EmbeddingCause::Ended);
    EXPECT_FALSE(item.IsOpen());
    EXPECT_EQ(item.Kept().nativeData, Bytes("new"));
    EXPECT_EQ(TextOf(item.Kept().picture), "new");
    EXPECT_THROW(item.GetText(), EmbeddingFailure);

    Mode("");
    item.Open(launcher, false);
    EXPECT_TRUE(item.IsOpen());
    // A fresh process answers here, so its text can only come from the kept data it was given on
    // opening.
    EXPECT_EQ(item.GetText(), "new\n");
}

TEST_F(EmbeddedItemTest, FailedCreationKeepsNothingAndLeavesNoServer)
{
    ObjectStream stored;
    stored.className = "testtext";
    stored.nativeData = Bytes("old");
    EmbeddedItem kept(stored);
    Mode("");
    // The item already holds an object, and a refused creation must not replace any part of it.
    EXPECT_THROW(kept.CreateNew(launcher, "otherclass", {}, false), EmbeddingFailure);
    EXPECT_EQ(kept.Kept(), stored);
    EXPECT_FALSE(kept.IsOpen());
    Mode("die");
    try {
        kept.Open(launcher, false);
        ADD_FAILURE() << "opened";
    } catch (const EmbeddingFailure& failure) {
        EXPECT_EQ(failure.Why(), EmbeddingCause::Ended);
    }
    EXPECT_EQ(kept.Kept(), stored);
    EXPECT_FALSE(kept.IsOpen());
}

// Stored data beyond what a request carries is refused with the limit before any server starts.
TEST_F(EmbeddedItemTest, DataTooLargeToEmbedStartsNoServer)
{
    ObjectStream stored;
    stored.className = "testtext";
    // One byte above the limit is reported as 17 MB, so the size in the message is rounded up.
    stored.nativeData.resize(EmbedMessage::MaxDataBytes + 1, 'x');
    EmbeddedItem large(stored);
    Mode("");
    try {
        large.Open(launcher, false);
        ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
        EXPECT_EQ(failure.Detail(), "testtext object too large to embed: 17 MB, at most 16 MB");
    }
    EXPECT_FALSE(large.IsOpen());
    EXPECT_EQ(large.Kept(), stored);
}

}  // namespace
