#pragma once
// The seams of embedding: a client talks to the server process of one object through an
// EmbeddingConversation that an EmbeddingLauncher starts; the server's events come back through
// EmbeddingEvents; a server serves its object through EmbeddingServerItem. The transport is
// EmbedProtocol.h over the child's standard input and output (platform/qt).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "platform/Geometry.h"
#include "platform/Picture.h"

// Why a conversation failed; the conversation is over after each of them except Refused.
enum class EmbeddingCause {
    NotStarted = 1,  // no server registered for the class, or its program did not start
    Busy = 2,        // the server did not answer within the time limit (it was ended)
    Ended = 3,       // the server ended, or closed its output, in the middle
    Garbage = 4,     // the server sent bytes that are no message, or an answer out of turn
    Refused = 5,     // the server could not do the request; the conversation goes on
};

// Raised by conversations; a resource failure (its cause is Why()) that callers
// catch to show their own message (the busy server, the object that could not be made).
class EmbeddingFailure : public Failure {
public:
    EmbeddingFailure(EmbeddingCause cause, const std::string& detail)
        : Failure(FailureKind::Resource, detail), why(cause)
    {
    }
    EmbeddingCause Why() const { return why; }

private:
    EmbeddingCause why;
};

// The server's side of one object as the client sees it. Every request waits a bounded time for
// its answer and raises EmbeddingFailure; after any cause but Refused the server has been ended
// and IsOpen is false. Requests on a conversation that is not open raise Ended.
class EmbeddingConversation {
public:
    virtual ~EmbeddingConversation() = default;

    virtual bool IsOpen() const = 0;
    // Make a new object of the class; open one with its native data.
    virtual void Create(const std::string& className) = 0;
    virtual void Edit(const std::string& className, const std::vector<uint8_t>& nativeData) = 0;
    // HIMETRIC units (0.01 mm).
    virtual void SetBounds(const Rect& bounds) = 0;
    virtual std::vector<uint8_t> GetNativeData() = 0;
    virtual Picture GetPicture() = 0;
    // Windows-1252, each line followed by a line feed.
    virtual std::string GetText() = 0;
    virtual Rect GetBounds() = 0;
    // Brings the server's window to the top.
    virtual void Show() = 0;
    // Asks the server to end and waits (bounded) until it has; ends it otherwise. No events follow.
    virtual void Close() = 0;
};

// What the server tells its client between requests. Called from the client's event loop, never
// inside a request; a handler may make requests.
class EmbeddingEvents {
public:
    virtual ~EmbeddingEvents() = default;
    virtual void OnChanged() = 0;
    // The object was updated: its native data, picture and bounds (HIMETRIC).
    virtual void OnSaved(const std::vector<uint8_t>& nativeData, const Picture& picture, const Rect& bounds) = 0;
    // The server closed the object and ended.
    virtual void OnClosed() = 0;
    // The server died or sent garbage while no request was waiting.
    virtual void OnEnded(const EmbeddingFailure& failure) = 0;
};

class EmbeddingLauncher {
public:
    virtual ~EmbeddingLauncher() = default;
    // Starts the server registered for className with the embedding switch and greets it.
    // Raises EmbeddingFailure (NotStarted, Busy, Ended, Garbage). events must outlive the result.
    virtual std::unique_ptr<EmbeddingConversation> Start(const std::string& className, EmbeddingEvents& events) = 0;
};

// What a server program serves for its one object. Any operation may raise Failure; the client
// then gets Refused with the failure's detail.
class EmbeddingServerItem {
public:
    virtual ~EmbeddingServerItem() = default;
    virtual void Create(const std::string& className) = 0;
    virtual void Edit(const std::string& className, const std::vector<uint8_t>& nativeData) = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    virtual std::vector<uint8_t> GetNativeData() = 0;
    virtual Picture GetPicture() = 0;
    virtual std::string GetText() = 0;
    virtual Rect GetBounds() = 0;
    virtual void Show() = 0;
    // The client closes the object: the server ends after answering.
    virtual void Close() = 0;
};
