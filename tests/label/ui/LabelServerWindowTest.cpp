// The label server inside the editor's window: Update, Save and the question before closing, with
// what the client receives.
#include "label/ui/LabelServer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "label/doc/GlyphDoc.h"
#include "label/ui/CMainFrame.h"
#include "platform/EmbedServerSession.h"
#include "support/FailingAllocation.h"
#include "support/StoredLabel.h"
#include "support/WhenModal.h"
#include "support/WidgetApplication.h"

namespace {

// A line of count characters, each in a font of its own.
std::vector<uint8_t> ManyFonts(size_t count)
{
    std::vector<int16_t> heights;
    StoredLine line{std::string(count, 'a'), {}};
    for (size_t i = 0; i < count; ++i) {
        heights.push_back(int16_t(-100 - int(i)));
        line.fontRuns.push_back(uint16_t(i));
        line.fontRuns.push_back(uint16_t(i));
    }
    return StoredLabel(heights, {line});
}

class LabelServerWindowTest : public ::testing::Test {
protected:
    LabelServerWindowTest()
    {
        // The session is attached before the object is created. Neither call leaves a message
        // behind, since the tests count the later update or save as the first one received.
        server.Attach(session);
        server.Create("glyphlabel");
    }

    // Feeds the text byte by byte, so it suits plain ASCII. The mark is set by hand, so the tests
    // do not depend on typing to set it.
    void Type(const std::string& text)
    {
        for (char c : text)
            frame.Window().OnChar(uint8_t(c));
        frame.Document().modified = true;
    }

    // The events the client received since the last call.
    std::vector<EmbedMessage> Received()
    {
        // A new reader parses all the bytes gathered so far, and clearing them makes the next call
        // start at newer messages. Frames must be complete by then, because leftover bytes go away
        // with the reader.
        FrameReader reader;
        reader.Append(sent);
        sent.clear();
        std::vector<EmbedMessage> messages;
        while (std::optional<EmbedMessage> m = reader.Next())
            messages.push_back(*m);
        return messages;
    }

    // Answers the next message boxes with buttons, in turn, and remembers their texts.
    void Answer(std::vector<QMessageBox::StandardButton> buttons)
    {
        shown.clear();
        details.clear();
        Arm(std::move(buttons), 0);
    }
    void Arm(std::vector<QMessageBox::StandardButton> buttons, size_t next)
    {
        if (next == buttons.size())
            return;
        WhenModalShown([this, buttons, next](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown.push_back(box->text().toStdString());
            details.push_back(box->informativeText().toStdString());
            box->button(buttons[next])->click();
            Arm(buttons, next + 1);
        });
    }

    label::CMainFrame frame;
    std::vector<uint8_t> sent;
    bool writable = true;
    label::LabelServer server{frame};
    EmbedServerSession session{server, [this](const std::vector<uint8_t>& f) {
                                   sent.insert(sent.end(), f.begin(), f.end());
                                   return writable;
                               }};
    std::vector<std::string> shown;
    std::vector<std::string> details;  // the boxes' detail texts
};

TEST_F(LabelServerWindowTest, UpdateSendsTheLabelWithItsExtentAndClearsTheMark)
{
    Type("Hello");
    ASSERT_TRUE(server.UpdateClient());
    const std::vector<EmbedMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, EmbedMessageKind::Saved);
    EXPECT_EQ(label::GlyphDoc::Read(received[0].data).lines.lines.size(), 1u);
    EXPECT_EQ(received[0].bounds, frame.Document().itemBounds);
    EXPECT_GT(received[0].bounds.Width(), 500);  // the text plus 5 mm each way
    EXPECT_FALSE(received[0].picture.IsEmpty());
    EXPECT_FALSE(frame.Document().modified);
}

TEST_F(LabelServerWindowTest, SaveSendsTheLabelWithoutTheExtentStep)
{
    Type("Hello");
    // This extent is one the typed text would not give, so finding it unchanged in the message
    // proves that saving does not measure again.
    frame.Document().itemBounds = {0, 0, 1234, -567};
    ASSERT_TRUE(server.SaveToClient());
    const std::vector<EmbedMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bounds, (Rect{0, 0, 1234, -567}));
    EXPECT_FALSE(frame.Document().modified);
}

TEST_F(LabelServerWindowTest, UpdateToAClientThatHasGoneSaysSoAndKeepsTheMark)
{
    Type("Hello");
    writable = false;
    Answer({QMessageBox::Ok});
    EXPECT_FALSE(server.UpdateClient());
    EXPECT_EQ(shown, (std::vector<std::string>{"Error updateing client application"}));
    EXPECT_TRUE(frame.Document().modified);
    // Yes to the question before closing: the update fails again, and the label stays open
    // rather than losing its edits.
    Answer({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_FALSE(server.AskBeforeClosing());
    EXPECT_EQ(shown, (std::vector<std::string>{"Update Untitled before proceeding?", "Error updateing client application"}));
    EXPECT_TRUE(frame.Document().modified);
}

// A label the client cannot be given (it cannot be stored or drawn, or memory runs out): the
// reason is shown, nothing is sent, the label stays open and changed, by Update and by Ctrl+S
// alike.
TEST_F(LabelServerWindowTest, ALabelThatCannotBeSentSaysWhyAndStaysOpen)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        std::string typed;
        std::string detail;
        bool noMemory = false;  // the first allocation of the store fails
    };
    const std::vector<Case> cases = {
        // 32,759 characters fill the stream's object indexes (up to 32,765, with the font, the
        // line, their markers and three class descriptions); one more cannot be stored.
        {"32,760 characters", StoredLabel({-181}, {{std::string(32759, 'a'), {0, 0}}}), "b",
         "too many objects in one stream"},
        {"17 MB", StoredLabel({-181}, std::vector<StoredLine>(270, {"a", {0, 0}, 65000})), "",
         "label too large to embed: 17 MB, at most 16 MB"},
        {"1,025 fonts", ManyFonts(1025), "", "a picture holds at most 1024 fonts"},
        {"no memory", StoredLabel({-181}, {{"ab", {0, 0}}}), "c", "out of memory", true},
    };
    for (const Case& c : cases) {
        frame.Window().Load(c.stored);
        Type(c.typed);
        // Update's extent step measures through Qt, whose font code leaks when an allocation
        // fails: memory runs out for Ctrl+S only, in the store.
        for (const bool update : {true, false}) {
            if (update && c.noMemory)
                continue;
            Answer({QMessageBox::Ok});
            {
                std::optional<FailingAllocation> failing;
                if (c.noMemory)
                    failing.emplace(1);
                EXPECT_FALSE(update ? server.UpdateClient() : server.SaveToClient()) << c.what;
                EXPECT_EQ(failing && failing->Fired(), c.noMemory) << c.what;
            }
            EXPECT_EQ(shown, (std::vector<std::string>{"Error updateing client application"})) << c.what;
            EXPECT_EQ(details, (std::vector<std::string>{c.detail})) << c.what;
            EXPECT_TRUE(frame.Document().modified) << c.what;
            EXPECT_TRUE(Received().empty()) << c.what;
        }
    }
}

TEST_F(LabelServerWindowTest, ClosingAsksOnlyWhenChanged)
{
    EXPECT_TRUE(server.AskBeforeClosing());  // nothing changed: no question
    Type("Hello");
    Answer({QMessageBox::Cancel});
    EXPECT_FALSE(server.AskBeforeClosing());
    EXPECT_EQ(shown, (std::vector<std::string>{"Update Untitled before proceeding?"}));
    EXPECT_TRUE(Received().empty());

    // No lets the window close without sending, yet leaves the mark set. The Yes step below relies
    // on that: with the mark cleared there would be no question and no message.
    Answer({QMessageBox::No});
    EXPECT_TRUE(server.AskBeforeClosing());
    EXPECT_TRUE(Received().empty());

    Answer({QMessageBox::Yes});
    EXPECT_TRUE(server.AskBeforeClosing());
    const std::vector<EmbedMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, EmbedMessageKind::Saved);
}

}  // namespace
