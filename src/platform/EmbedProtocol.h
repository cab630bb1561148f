#pragma once
// The messages between an embedding client and the server process it started, over the child's
// standard input (client to server) and standard output (server to client).
//
// Frame: DWORD length n (1 to MaxFrameBytes), then n bytes: BYTE kind and the kind's fields
// (little-endian, through the archive's primitives), nothing after them. Fields:
//   Hello       4 bytes "PZEM", WORD protocol version        (first message each way)
//   Create      string class name                            client: make a new object
//   Edit        string class name, DWORD n, n bytes native   client: open an object with its data
//   SetBounds   LONG left, top, right, bottom (HIMETRIC)     client
//   GetNative, GetPicture, GetText, GetBounds, Show, Close   client, no fields
//   Ok                                                       server: the request was done
//   Refused     string reason                                server: the request failed
//   Native      DWORD n, n bytes native data                 server: answer to GetNative
//   PictureData DWORD n, n bytes of a picture (Picture.h)    server: answer to GetPicture
//   Text        DWORD n, n bytes (Windows-1252, lines ended by a line feed)  answer to GetText
//   Bounds      LONG left, top, right, bottom (HIMETRIC)     server: answer to GetBounds
//   Changed                                                  server event: the object changed
//   Saved       DWORD n native, DWORD m picture, bounds      server event: the object was updated
//   Closed                                                   server event: the server closes
// The client sends one request at a time; the server answers each with one reply (Ok, Refused
// or the answer named) in order and may send events at any time in between.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/FileBytes.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

enum class EmbedMessageKind : uint8_t {
    Hello = 1,
    Create = 2,
    Edit = 3,
    SetBounds = 4,
    GetNative = 5,
    GetPicture = 6,
    GetText = 7,
    GetBounds = 8,
    Show = 9,
    Close = 10,
    Ok = 32,
    Refused = 33,
    Native = 34,
    PictureData = 35,
    Text = 36,
    Bounds = 37,
    Changed = 64,
    Saved = 65,
    Closed = 66,
};

struct EmbedMessage {
    static constexpr uint16_t ProtocolVersion = 1;
    static constexpr size_t MaxFrameBytes = 40u << 20;
    static constexpr size_t MaxDataBytes = 16u << 20;

    EmbedMessageKind kind = EmbedMessageKind::Ok;
    uint16_t version = ProtocolVersion;  // Hello
    std::string text;                    // Create, Edit: the class name; Refused: the reason
    std::vector<uint8_t> data;           // Edit, Native, Saved: native data; Text: the text
    Picture picture;                     // PictureData, Saved
    Rect bounds;                         // SetBounds, Bounds, Saved

    bool operator==(const EmbedMessage&) const = default;
};

// A label file holds a label's stored form, which a graph embeds as native data: at most
// MaxDataBytes; a larger file is refused before it is read.
inline constexpr FileSizeLimit LabelFileLimit{EmbedMessage::MaxDataBytes, "a label file"};

// True for the messages a client sends.
bool IsRequest(EmbedMessageKind kind);
// True for Changed, Saved and Closed.
bool IsEvent(EmbedMessageKind kind);

// Raises FailureKind::NotSupported naming the limit when bytes of what (a label's stored form)
// are more than a message carries: "label too large to embed: 17 MB, at most 16 MB" (megabytes
// of 2^20 bytes, rounded up).
void RequireEmbeddable(const std::string& what, size_t bytes);

// The whole frame of message. Raises as RequireEmbeddable ("data") for data longer than
// MaxDataBytes.
std::vector<uint8_t> EncodeFrame(const EmbedMessage& message);

// Cuts a byte stream into messages. Raises FailureKind::Archive (Generic, or end of file for a
// body cut short) for a frame length of 0 or above the limit, an unknown kind, fields that do not
// read, a picture that does not read (Picture::Read) or bytes left in a frame; after that the
// stream is garbage and the conversation must end.
class FrameReader {
public:
    void Append(std::span<const uint8_t> bytes);
    // The next complete message, or nothing while its frame has not arrived whole.
    std::optional<EmbedMessage> Next();
    // Bytes received and not yet returned as messages.
    size_t Pending() const { return buffer.size() - start; }

private:
    std::vector<uint8_t> buffer;
    size_t start = 0;
};

// The message held in one frame body (kind and fields).
EmbedMessage DecodeMessage(std::span<const uint8_t> body);
