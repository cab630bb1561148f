#pragma once
// The client's conversation with one server process (EmbedProtocol.h over the child's standard
// input and output). The child's standard error goes to ours. Each request waits at most the
// time limit for its answer, so a hung server cannot hold the client; a server that dies, hangs
// or sends garbage is ended (killed when it does not end by itself) and the conversation is
// over. Events are read as they come on the Qt event loop and handed to EmbeddingEvents from it,
// never inside a request.
#include <QObject>
#include <QProcess>
#include <chrono>
#include <deque>
#include <optional>

#include "platform/Embedding.h"
#include "platform/EmbedProtocol.h"

class ServerProcess : public QObject, public EmbeddingConversation {
public:
    // Starts program with the embedding switch and greets it. Raises EmbeddingFailure: NotStarted
    // when it cannot be started, Busy, Ended or Garbage when it does not answer the greeting.
    ServerProcess(const QString& program, EmbeddingEvents& events, std::chrono::milliseconds limit);
    // Closes the conversation when it is open (bounded), killing the server if it must.
    ~ServerProcess() override;

    bool IsOpen() const override { return open; }
    void Create(const std::string& className) override;
    void Edit(const std::string& className, const std::vector<uint8_t>& nativeData) override;
    void SetBounds(const Rect& bounds) override;
    std::vector<uint8_t> GetNativeData() override;
    Picture GetPicture() override;
    std::string GetText() override;
    Rect GetBounds() override;
    void Show() override;
    void Close() override;

    // The switch a server is started with.
    static constexpr const char* EmbeddingSwitch = "-Embedding";
    // Most events, and most bytes of their frames, waiting to be delivered (a Changed right after
    // a Changed is not kept): a server that sends more (a flood while a request waits) is ended
    // as misbehaving, its waiting events dropped; the client keeps the data it had. Two whole
    // Saved frames of the largest label fit.
    static constexpr size_t MaxPendingEvents = 256;
    static constexpr size_t MaxPendingBytes = 2 * EmbedMessage::MaxFrameBytes;

private:
    EmbedMessage Request(EmbedMessage request, EmbedMessageKind answer);
    EmbedMessage Request(EmbedMessageKind kind, EmbedMessageKind answer);
    // Reads what the server wrote into the queues; garbage ends the conversation.
    void Pump();
    void DropPendingEvents();
    // Ends the conversation (the process is ended) and remembers why.
    void End(EmbeddingCause cause, const std::string& detail);
    [[noreturn]] void Fail();
    void OnReadyRead();
    void OnFinished();
    void DeliverEvents();
    void ScheduleDelivery();
    std::string ExitDetail() const;

    QProcess process;
    EmbeddingEvents& events;
    std::chrono::milliseconds limit;
    FrameReader reader;
    std::deque<EmbedMessage> answers;
    std::deque<EmbedMessage> pendingEvents;
    size_t pendingBytes = 0;  // of the frames of pendingEvents
    std::optional<EmbeddingFailure> ending;  // why the conversation ended, until reported
    bool open = false;
    bool waiting = false;
    bool deliveryScheduled = false;
};
