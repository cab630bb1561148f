/*
 * Runs the server's side of a conversation as a small state machine. Received bytes go to the
 * FrameReader, each complete request goes to Handle, and the item's result leaves as one answer
 * through Send. greeted admits Hello once and first; over stops both directions after a close, an
 * unreadable stream or a failed write. A Failure raised by the item becomes a Refused answer and
 * the conversation goes on, while one from the reader or the turn check ends it.
 */
#include "platform/EmbedServerSession.h"

#include <algorithm>

EmbedServerSession::EmbedServerSession(EmbeddingServerItem& item, Sender send) : item(item), send(std::move(send)) {}

bool EmbedServerSession::Receive(std::span<const uint8_t> bytes)
{
    if (over)
        return false;
    reader.Append(bytes);
    try {
        // One call can bring several requests or only part of one. over is tested each time
        // because Handle can end the conversation, and frames behind that request stay unread.
        while (!over) {
            std::optional<EmbedMessage> request = reader.Next();
            if (!request)
                break;
            // The second test rejects any request before Hello and a repeated Hello: with greeted
            // true and kind Hello it compares true with false.
            if (!IsRequest(request->kind) || (greeted != (request->kind != EmbedMessageKind::Hello)))
                ThrowArchive(ArchiveCause::Generic, "embedding message out of turn");
            Handle(*request);
        }
    } catch (const Failure& failure) {
        problem = failure.Detail();
        over = true;
    }
    return !over;
}

void EmbedServerSession::Handle(const EmbedMessage& request)
{
    using K = EmbedMessageKind;
    EmbedMessage answer;
    answer.kind = K::Ok;
    try {
        switch (request.kind) {
        case K::Hello:
            greeted = true;
            answer.kind = K::Hello;
            break;
        case K::Create: item.Create(request.text); break;
        case K::Edit: item.Edit(request.text, request.data); break;
        case K::SetBounds: item.SetBounds(request.bounds); break;
        case K::GetNative:
            answer.kind = K::Native;
            answer.data = item.GetNativeData();
            break;
        case K::GetPicture:
            answer.kind = K::PictureData;
            answer.picture = item.GetPicture();
            break;
        case K::GetText: {
            answer.kind = K::Text;
            const std::string text = item.GetText();
            answer.data.assign(text.begin(), text.end());
            break;
        }
        case K::GetBounds:
            answer.kind = K::Bounds;
            answer.bounds = item.GetBounds();
            break;
        case K::Show: item.Show(); break;
        case K::Close: break;
        default: break;
        }
    } catch (const Failure& failure) {
        // Starts afresh, since the kind may already have been set to that of the expected answer
        // when the item raised.
        answer = EmbedMessage{};
        answer.kind = K::Refused;
        answer.text = failure.Detail().empty() ? failure.what() : failure.Detail();
        answer.text.resize(std::min<size_t>(answer.text.size(), 0x7FFF));
    }
    Send(answer);
    // The answer goes out first because Send writes nothing once over is set; the item is closed
    // last, even if that write failed.
    if (request.kind == K::Close) {
        over = true;
        item.Close();
    }
}

bool EmbedServerSession::Send(const EmbedMessage& message)
{
    if (over)
        return false;
    if (!send(EncodeFrame(message))) {
        problem = "the answer could not be written";
        over = true;
    }
    return !over;
}

bool EmbedServerSession::SendChanged()
{
    EmbedMessage m;
    m.kind = EmbedMessageKind::Changed;
    return Send(m);
}

bool EmbedServerSession::SendSaved(const std::vector<uint8_t>& nativeData, const Picture& picture, const Rect& bounds)
{
    EmbedMessage m;
    m.kind = EmbedMessageKind::Saved;
    m.data = nativeData;
    m.picture = picture;
    m.bounds = bounds;
    return Send(m);
}

bool EmbedServerSession::SendClosed()
{
    EmbedMessage m;
    m.kind = EmbedMessageKind::Closed;
    // Must precede setting over, or Send would drop the event.
    const bool sent = Send(m);
    over = true;
    return sent;
}
