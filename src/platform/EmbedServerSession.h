#pragma once
// The server's side of the protocol (EmbedProtocol.h): answers the client's Hello, hands each
// request to the item and sends its answer, and sends the server's events. The transport gives
// it the bytes read from standard input and writes what it sends to standard output.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/Embedding.h"
#include "platform/EmbedProtocol.h"

class EmbedServerSession {
public:
    // Writes a whole frame; false when it could not, which ends the conversation.
    using Sender = std::function<bool(const std::vector<uint8_t>& frame)>;

    // item and the sender must outlive the session.
    EmbedServerSession(EmbeddingServerItem& item, Sender send);

    // Handles every complete request in bytes. False when the conversation is over: after Close
    // was answered, or when the client sent garbage (detail in LastProblem); the server then ends.
    bool Receive(std::span<const uint8_t> bytes);
    const std::string& LastProblem() const { return problem; }
    bool IsOver() const { return over; }

    // Events; true when sent. Nothing is sent once the conversation is over.
    bool SendChanged();
    bool SendSaved(const std::vector<uint8_t>& nativeData, const Picture& picture, const Rect& bounds);
    bool SendClosed();

private:
    void Handle(const EmbedMessage& request);
    bool Send(const EmbedMessage& message);

    EmbeddingServerItem& item;
    Sender send;
    FrameReader reader;
    bool greeted = false;
    bool over = false;
    std::string problem;
};
