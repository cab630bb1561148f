// The label server inside the editor's window: Update, Save and the question before closing, with
// what the client receives.
#include "label/ui/LabelServer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "label/doc/GlyphDoc.h"
#include "label/ui/CMainFrame.h"
#include "platform/EmbedServerSession.h"
#include "support/WhenModal.h"
#include "support/WidgetApplication.h"

namespace {

// The fixture runs the server through an embed session whose output is kept in memory, so a test
// can drive the frame and then read what a client would receive. Member order matters: the server
// refers to the frame and the session to the server, so each must be built after what it uses and
// destroyed before it.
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
        // Call this before the action that opens the box: a modal box holds up the caller, so the
        // click has to be waiting already.
        shown.clear();
        Arm(std::move(buttons), 0);
    }
    void Arm(std::vector<QMessageBox::StandardButton> buttons, size_t next)
    {
        if (next == buttons.size())
            return;
        // One callback serves one box and then arms the next. With {Yes, Ok} the first box gets
        // Yes at index 0, the second Ok at index 1, and index 2 ends the chain.
        WhenModalShown([this, buttons, next](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown.push_back(box->text().toStdString());
            box->button(buttons[next])->click();
            Arm(buttons, next + 1);
        });
    }

    label::CMainFrame frame;
    std::vector<uint8_t> sent;
    bool writable = true;
    label::LabelServer server{frame};
    // The sink records the bytes whatever it returns; returning false is how a test plays a client
    // that can no longer be reached.
    EmbedServerSession session{server, [this](const std::vector<uint8_t>& f) {
                                   sent.insert(sent.end(), f.begin(), f.end());
                                   return writable;
                               }};
    std::vector<std::string> shown;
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
