/*
 * Turns messages into length-prefixed frames and back. Fields lays out each kind once for both
 * directions, because the archive stores or loads through the same calls, so writing and reading
 * cannot differ in order. EncodeFrame builds a whole frame; FrameReader gathers bytes as they
 * come, waits until a frame is complete and hands its body to DecodeMessage. Malformed input is
 * reported through Invalid as an archive failure.
 */
#include "platform/EmbedProtocol.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Archive.h"
#include "base/ClassRegistry.h"

namespace {

constexpr std::array<uint8_t, 4> Magic{'P', 'Z', 'E', 'M'};

[[noreturn]] void Invalid(const std::string& what) { ThrowArchive(ArchiveCause::Generic, "embedding message: " + what); }

void Data(Archive& ar, std::vector<uint8_t>& data)
{
    uint32_t length = uint32_t(data.size());
    ar.Dword(length);
    // Only a length that came from the stream is tested, and before Bytes is asked to fill that
    // much.
    if (ar.IsLoading() && length > EmbedMessage::MaxDataBytes)
        Invalid("data longer than " + std::to_string(EmbedMessage::MaxDataBytes) + " bytes");
    ar.Bytes(data, length);
}

void PictureField(Archive& ar, Picture& picture)
{
    std::vector<uint8_t> bytes;
    if (ar.IsStoring())
        bytes = picture.Bytes();
    Data(ar, bytes);
    if (ar.IsLoading())
        picture = Picture::Read(bytes);
}

void RectField(Archive& ar, Rect& r)
{
    int32_t sides[4] = {r.left, r.top, r.right, r.bottom};
    for (int32_t& side : sides)
        ar.Long(side);
    r = {sides[0], sides[1], sides[2], sides[3]};
}

// Must agree with the values of EmbedMessageKind: a new kind left out here is refused by
// DecodeMessage although EncodeFrame would send it.
bool Known(uint8_t kind)
{
    return (kind >= 1 && kind <= 10) || (kind >= 32 && kind <= 37) || (kind >= 64 && kind <= 66);
}

// The fields of message after its kind, symmetric for storing and loading.
void Fields(Archive& ar, EmbedMessage& m)
{
    using K = EmbedMessageKind;
    switch (m.kind) {
    case K::Hello: {
        std::vector<uint8_t> magic(Magic.begin(), Magic.end());
        ar.Bytes(magic, Magic.size());
        if (!std::equal(magic.begin(), magic.end(), Magic.begin()))
            Invalid("not an embedding conversation");
        ar.Word(m.version);
        break;
    }
    case K::Create: ar.String(m.text); break;
    case K::Edit:
        ar.String(m.text);
        Data(ar, m.data);
        break;
    case K::Refused: ar.String(m.text); break;
    case K::Native:
    case K::Text: Data(ar, m.data); break;
    case K::PictureData: PictureField(ar, m.picture); break;
    case K::SetBounds:
    case K::Bounds: RectField(ar, m.bounds); break;
    case K::Saved:
        Data(ar, m.data);
        PictureField(ar, m.picture);
        RectField(ar, m.bounds);
        break;
    case K::GetNative:
    case K::GetPicture:
    case K::GetText:
    case K::GetBounds:
    case K::Show:
    case K::Close:
    case K::Ok:
    case K::Changed:
    case K::Closed: break;
    }
}

}  // namespace

// Both tests rest on the numbering: requests run from Hello to Close and events have the highest
// values, so a reply numbered above Changed would count as an event.
bool IsRequest(EmbedMessageKind kind) { return kind >= EmbedMessageKind::Hello && kind <= EmbedMessageKind::Close; }
bool IsEvent(EmbedMessageKind kind) { return kind >= EmbedMessageKind::Changed; }

void RequireEmbeddable(const std::string& what, size_t bytes)
{
    if (bytes <= EmbedMessage::MaxDataBytes)
        return;
    constexpr size_t Megabyte = size_t(1) << 20;
    // Rounds up, so one byte over the 16 MB limit reads as 17 MB and not as the limit itself.
    const auto megabytes = [](size_t n) { return std::to_string((n + Megabyte - 1) / Megabyte) + " MB"; };
    ThrowNotSupported(what + " too large to embed: " + megabytes(bytes) + ", at most " +
                      megabytes(EmbedMessage::MaxDataBytes));
}

std::vector<uint8_t> EncodeFrame(const EmbedMessage& message)
{
    RequireEmbeddable("data", message.data.size());
    // Four bytes are held for the length, which is known only once the fields are written. A Hello
    // has a body of 1 + 4 + 2 = 7 bytes, so its frame is 11 bytes long and the header says 7.
    std::vector<uint8_t> frame(4, 0);
    Archive ar(frame);
    uint8_t kind = uint8_t(message.kind);
    ar.Byte(kind);
    EmbedMessage copy = message;
    Fields(ar, copy);
    uint32_t length = uint32_t(frame.size() - 4);
    std::vector<uint8_t> header;
    Archive headerArchive(header);
    headerArchive.Dword(length);
    std::copy(header.begin(), header.end(), frame.begin());
    return frame;
}

EmbedMessage DecodeMessage(std::span<const uint8_t> body)
{
    Archive ar(body, ClassRegistry::Empty());
    uint8_t kind = 0;
    ar.Byte(kind);
    // Without this test a kind that Fields has no case for would pass as a message without fields.
    if (!Known(kind))
        Invalid("unknown kind " + std::to_string(kind));
    EmbedMessage message;
    message.kind = EmbedMessageKind(kind);
    Fields(ar, message);
    if (ar.Remaining() != 0)
        Invalid("bytes after the fields");
    return message;
}

void FrameReader::Append(std::span<const uint8_t> bytes)
{
    if (start > 0 && start == buffer.size()) {
        buffer.clear();
        start = 0;
    }
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

std::optional<EmbedMessage> FrameReader::Next()
{
    if (Pending() < 4)
        return std::nullopt;
    const std::span<const uint8_t> header(buffer.data() + start, 4);
    Archive ar(header, ClassRegistry::Empty());
    uint32_t length = 0;
    ar.Dword(length);
    if (length == 0 || length > EmbedMessage::MaxFrameBytes)
        Invalid("frame length " + std::to_string(length));
    if (Pending() - 4 < length)
        return std::nullopt;
    const std::span<const uint8_t> body(buffer.data() + start + 4, length);
    EmbedMessage message = DecodeMessage(body);
    // Moved on only after decoding succeeded: a bad frame stays at the front, and a further call
    // raises again.
    start += 4 + length;
    // Returned bytes are dropped only when they number more than 65536 and more than half the
    // buffer, so fewer bytes move than are dropped: with start at 70000 of 100000, 30000 move.
    // This must follow decoding, as body points into buffer.
    if (start > (1u << 16) && start * 2 > buffer.size()) {
        buffer.erase(buffer.begin(), buffer.begin() + std::ptrdiff_t(start));
        start = 0;
    }
    return message;
}
