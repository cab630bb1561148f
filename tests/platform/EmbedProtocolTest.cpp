/*
 * Checks how embed messages are framed as bytes and how a server session answers them. EncodeFrame
 * writes a length, a kind and the fields that kind carries; FrameReader gathers bytes in pieces of
 * any size and hands back a message once its frame is whole. The session reads requests the same
 * way, passes them to an embedding item and sends its answers through a write callback. A greeting
 * must come first, and after a close, a breach of the protocol or a failed write the conversation
 * stays over.
 */
#include "platform/EmbedProtocol.h"

#include <gtest/gtest.h>

#include "base/Failure.h"
#include "platform/EmbedServerSession.h"
#include "support/RecordBytes.h"

namespace {

using K = EmbedMessageKind;

EmbedMessage Make(K kind)
{
    EmbedMessage m;
    m.kind = kind;
    return m;
}

TEST(EmbedProtocolTest, FramesFieldByField)
{
    EmbedMessage edit = Make(K::Edit);
    edit.text = "glyphlabel";
    edit.data = {7, 8};
    RecordBytes expected;
    // The length is little-endian and leaves out its own four bytes: 1 for the kind, 1 + 10 for
    // the counted text and 4 + 2 for the counted data make 18.
    expected({18, 0, 0, 0})({3})                                    // length, kind Edit
        ({10})({'g', 'l', 'y', 'p', 'h', 'l', 'a', 'b', 'e', 'l'})  // class name
        ({2, 0, 0, 0, 7, 8});                                       // native data
    EXPECT_EQ(EncodeFrame(edit), expected.bytes);
    EXPECT_EQ(EncodeFrame(Make(K::Hello)), (std::vector<uint8_t>{7, 0, 0, 0, 1, 'P', 'Z', 'E', 'M', 1, 0}));
    // A kind without fields is framed as its kind byte alone, hence a length of 1.
    EXPECT_EQ(EncodeFrame(Make(K::Close)), (std::vector<uint8_t>{1, 0, 0, 0, 10}));
}

// Data beyond what a message carries is refused before anything is framed, naming the limit.
TEST(EmbedProtocolTest, DataBeyondTheLimitIsRefusedWithTheLimit)
{
    struct Case {
        size_t bytes;
        const char* refusal;  // empty: framed
    };
    // Sizes in the refusal are rounded up to whole megabytes, so one byte over the limit reads as
    // 17 MB and not as a puzzling 16 of at most 16. Exactly 17 MB stays 17, and one byte more
    // becomes 18.
    for (const Case& c : {Case{EmbedMessage::MaxDataBytes, ""},
                          Case{EmbedMessage::MaxDataBytes + 1, "data too large to embed: 17 MB, at most 16 MB"},
                          Case{17u << 20, "data too large to embed: 17 MB, at most 16 MB"},
                          Case{(17u << 20) + 1, "data too large to embed: 18 MB, at most 16 MB"}}) {
        EmbedMessage edit = Make(K::Edit);
        edit.data.resize(c.bytes);
        std::string refusal;
        try {
            // The 10 extra bytes are the length (4), the kind (1), the count of the empty text (1)
            // and the count of the data (4).
            EXPECT_EQ(EncodeFrame(edit).size(), c.bytes + 10);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
            refusal = failure.Detail();
        }
        // The text stays empty when nothing is thrown, so this one comparison covers both the
        // framed and the refused cases.
        EXPECT_EQ(refusal, c.refusal) << c.bytes;
    }
}

TEST(EmbedProtocolTest, EveryKindSurvivesFramingByteByByte)
{
    std::vector<EmbedMessage> messages;
    for (K kind : {K::Hello, K::Create, K::Edit, K::SetBounds, K::GetNative, K::GetPicture, K::GetText, K::GetBounds,
                   K::Show, K::Close, K::Ok, K::Refused, K::Native, K::PictureData, K::Text, K::Bounds, K::Changed,
                   K::Saved, K::Closed}) {
        EmbedMessage m = Make(kind);
        // Fields are filled according to the kind, because the messages are compared whole after
        // the round trip. Saved carries data, picture and bounds together, so it also checks that
        // several fields follow one another correctly.
        if (kind == K::Create || kind == K::Edit || kind == K::Refused)
            m.text = "some text";
        if (kind == K::Edit || kind == K::Native || kind == K::Text || kind == K::Saved)
            m.data = {1, 2, 3, 4};
        if (kind == K::PictureData || kind == K::Saved)
            m.picture.Append(PictureRecord::TextOut{{1, 2}, "x"});
        if (kind == K::SetBounds || kind == K::Bounds || kind == K::Saved)
            m.bounds = {1, -2, 3, -4};
        messages.push_back(m);
    }
    std::vector<uint8_t> stream;
    for (const EmbedMessage& m : messages) {
        const std::vector<uint8_t> frame = EncodeFrame(m);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    FrameReader reader;
    std::vector<EmbedMessage> read;
    for (uint8_t byte : stream) {
        // Feeding single bytes cuts the stream at every possible place, inside lengths and fields
        // alike. Next has to return nothing until the last byte of a frame is there.
        reader.Append(std::span(&byte, 1));
        while (std::optional<EmbedMessage> m = reader.Next())
            read.push_back(*m);
    }
    EXPECT_EQ(read, messages);
    // Nothing may be left over, or the reader would start the next frame in the wrong place.
    EXPECT_EQ(reader.Pending(), 0u);
}

TEST(EmbedProtocolTest, GarbageIsRefused)
{
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    // The second length is 0x02800001, one byte above 40 MB, and is refused although no body has
    // arrived. The fourth case is a Close frame with one byte too many, and the 4 GB case claims
    // far more data than its frame of 5 bytes can hold.
    const std::vector<Case> cases{
        {"length 0", {0, 0, 0, 0}},
        {"length above the limit", {0x01, 0x00, 0x80, 0x02}},
        {"unknown kind", {1, 0, 0, 0, 11}},
        {"bytes after the fields", {2, 0, 0, 0, 10, 0}},
        {"fields cut short", {3, 0, 0, 0, 4, 0, 0}},
        {"wrong greeting", {7, 0, 0, 0, 1, 'P', 'Z', 'E', 'X', 1, 0}},
        {"data of 4 GB", {5, 0, 0, 0, 34, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"picture that is none", {7, 0, 0, 0, 35, 2, 0, 0, 0, 'x', 'y'}},
    };
    for (const Case& c : cases) {
        FrameReader reader;
        reader.Append(c.bytes);
        EXPECT_THROW(reader.Next(), Failure) << c.why;
    }
    // A frame that has not arrived whole is waited for, not refused.
    FrameReader partial;
    partial.Append(std::vector<uint8_t>{200, 0, 0, 0, 10});
    EXPECT_FALSE(partial.Next());
}

// An item that logs what it is asked.
struct LoggingItem : EmbeddingServerItem {
    void Create(const std::string& c) override { log.push_back("create " + c); }
    void Edit(const std::string& c, const std::vector<uint8_t>& d) override
    {
        log.push_back("edit " + c + " " + std::to_string(d.size()));
    }
    void SetBounds(const Rect& r) override { bounds = r; }
    std::vector<uint8_t> GetNativeData() override { return {9}; }
    // Throwing here lets the session test see how a failing item is answered.
    Picture GetPicture() override { ThrowNotSupported("no picture today"); }
    std::string GetText() override { return "t\n"; }
    Rect GetBounds() override { return bounds; }
    void Show() override { log.push_back("show"); }
    void Close() override { log.push_back("close"); }
    std::vector<std::string> log;
    Rect bounds;
};

class EmbedServerSessionTest : public ::testing::Test {
protected:
    // Decodes what the session has written and empties the buffer, so a later check of it sees new
    // output alone.
    std::vector<EmbedMessage> Answers()
    {
        FrameReader reader;
        reader.Append(sent);
        std::vector<EmbedMessage> out;
        while (std::optional<EmbedMessage> m = reader.Next())
            out.push_back(*m);
        sent.clear();
        return out;
    }
    bool Receive(const EmbedMessage& m) { return session.Receive(EncodeFrame(m)); }

    LoggingItem item;
    std::vector<uint8_t> sent;
    // The session is declared last because it refers to the item and, through this callback, to
    // the sent bytes; both must exist before it and outlive it. Returning true reports the write
    // as done.
    EmbedServerSession session{item, [this](const std::vector<uint8_t>& f) {
        sent.insert(sent.end(), f.begin(), f.end());
        return true;
    }};
};

TEST_F(EmbedServerSessionTest, AnswersEachRequestInTurn)
{
    EXPECT_TRUE(Receive(Make(K::Hello)));
    EmbedMessage create = Make(K::Create);
    create.text = "glyphlabel";
    EmbedMessage bounds = Make(K::SetBounds);
    bounds.bounds = {0, 0, 100, -200};
    std::vector<uint8_t> both = EncodeFrame(create);
    const std::vector<uint8_t> second = EncodeFrame(bounds);
    both.insert(both.end(), second.begin(), second.end());
    // Two frames arrive in one piece, and both must be carried out and answered, in order.
    EXPECT_TRUE(session.Receive(both));
    EXPECT_TRUE(Receive(Make(K::GetBounds)));
    EXPECT_TRUE(Receive(Make(K::GetPicture)));
    // This notice is sent without a request and takes its place between the answers.
    session.SendChanged();
    // False means that the conversation is over, not that the request failed: Close is still
    // carried out and answered with Ok.
    EXPECT_FALSE(Receive(Make(K::Close)));
    const std::vector<EmbedMessage> answers = Answers();
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_EQ(answers[0].kind, K::Hello);
    EXPECT_EQ(answers[1].kind, K::Ok);
    EXPECT_EQ(answers[2].kind, K::Ok);
    EXPECT_EQ(answers[3].kind, K::Bounds);
    EXPECT_EQ(answers[3].bounds, (Rect{0, 0, 100, -200}));
    EXPECT_EQ(answers[4].kind, K::Refused);
    // The item's failure reaches the client as a refusal with its text, and the session goes on to
    // serve the requests after it.
    EXPECT_EQ(answers[4].text, "no picture today");
    EXPECT_EQ(answers[5].kind, K::Changed);
    EXPECT_EQ(answers[6].kind, K::Ok);
    EXPECT_EQ(item.log, (std::vector<std::string>{"create glyphlabel", "close"}));
    EXPECT_TRUE(session.LastProblem().empty());
    // Nothing is sent once the conversation is over.
    session.SendChanged();
    EXPECT_TRUE(sent.empty());
}

TEST_F(EmbedServerSessionTest, RequestBeforeTheGreetingEndsTheConversation)
{
    EXPECT_FALSE(Receive(Make(K::Show)));
    // The item is not asked and the client gets no answer; the reason is kept in LastProblem.
    EXPECT_FALSE(session.LastProblem().empty());
    EXPECT_TRUE(item.log.empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(EmbedServerSessionTest, AnswerFromTheClientEndsTheConversation)
{
    EXPECT_TRUE(Receive(Make(K::Hello)));
    // Ok is an answer, which a client has no business sending. The Show after it is well formed
    // but comes too late, so the item hears nothing.
    EXPECT_FALSE(Receive(Make(K::Ok)));
    EXPECT_FALSE(Receive(Make(K::Show)));
    EXPECT_TRUE(item.log.empty());
}

}  // namespace

namespace {

TEST(EmbedServerSessionWriteTest, FailedWriteEndsTheConversation)
{
    LoggingItem item;
    bool writable = true;
    // The flag is captured by reference, so the test can make writing fail and work again during
    // the conversation.
    EmbedServerSession session(item, [&](const std::vector<uint8_t>&) { return writable; });
    EXPECT_TRUE(session.Receive(EncodeFrame(Make(K::Hello))));
    EXPECT_TRUE(session.SendChanged());
    writable = false;
    EXPECT_FALSE(session.SendSaved({1}, Picture{}, Rect{}));
    EXPECT_TRUE(session.IsOver());
    EXPECT_FALSE(session.LastProblem().empty());
    writable = true;
    // Writing would succeed again, but the failed write has ended the conversation for good.
    EXPECT_FALSE(session.SendClosed());
}

}  // namespace
