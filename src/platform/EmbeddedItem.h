#pragma once
// A client's embedded object: what the client keeps of it (the object stream: class, native
// data, last picture, bounds) and, while it is open in its server, the conversation. Painting and
// saving use only what is kept, so the object draws and saves while no server runs. Whatever goes
// wrong with a server, the kept data stay as they were before the failing step.
#include <functional>
#include <memory>
#include <string>

#include "platform/Embedding.h"
#include "platform/ObjectStream.h"

class EmbeddedItem : private EmbeddingEvents {
public:
    enum class Notification {
        Changed,  // the server says the object changed; the kept data are not yet updated
        Saved,    // the server sent the updated object; the kept data are the new ones
        Closed,   // the server closed the object and ended
        Ended,    // the server died or sent garbage; the kept data are the last ones it sent
    };
    // failure is given with Ended, null otherwise. Called from the event loop, never inside one of
    // the operations below; the listener may call them.
    using Listener = std::function<void(Notification, const EmbeddingFailure* failure)>;

    explicit EmbeddedItem(ObjectStream kept = {});
    ~EmbeddedItem() override;
    EmbeddedItem(const EmbeddedItem&) = delete;
    EmbeddedItem& operator=(const EmbeddedItem&) = delete;

    void SetListener(Listener listener) { this->listener = std::move(listener); }
    const ObjectStream& Kept() const { return *kept; }
    // What is kept, never changed in place: a history's states share it.
    const std::shared_ptr<const ObjectStream>& SharedKept() const { return kept; }
    // Keeps stream in place of what is kept; an open server is told nothing.
    void Restore(std::shared_ptr<const ObjectStream> stream) { kept = std::move(stream); }
    // Keeps stream in place of what is kept (a state an undo restores), and an open server is
    // given it to show; a server that cannot take it is closed, so that its edits of the object
    // it had cannot come back over the restored one.
    void Replace(std::shared_ptr<const ObjectStream> stream);
    // What was kept before the server's last Saved event.
    const std::shared_ptr<const ObjectStream>& BeforeLastSave() const { return beforeSave; }
    bool IsOpen() const { return conversation && conversation->IsOpen(); }

    // Starts a server for className and makes a new object in it; with a non-empty bounds
    // (HIMETRIC) the server is told them; then the object's native data, picture and bounds are
    // fetched and kept; with show, the server's window comes up for editing. Raises
    // EmbeddingFailure (the server is ended, nothing kept changes).
    void CreateNew(EmbeddingLauncher& launcher, const std::string& className, const Rect& bounds, bool show);
    // Opens the kept object in a server of its class (or shows it when it is open already),
    // tells it the kept bounds and fetches what it gives back. Raises as CreateNew.
    void Open(EmbeddingLauncher& launcher, bool show);
    // Tells an open server the bounds (HIMETRIC) and keeps what it then reports; kept as they are
    // when no server is open. Raises EmbeddingFailure from the server.
    void SetBounds(const Rect& bounds);
    // The object's text from its open server. Raises EmbeddingFailure (Ended when none is open).
    std::string GetText();
    // Closes the open server, if any (bounded; it is ended otherwise).
    void Close();

private:
    void Fetch();
    // Keeps what a server gave, under the kept class name.
    void Keep(const std::vector<uint8_t>& nativeData, Picture picture, const Rect& bounds);
    void Start(EmbeddingLauncher& launcher, const std::function<void(EmbeddingConversation&)>& first, bool show);

    void OnChanged() override;
    void OnSaved(const std::vector<uint8_t>& nativeData, const Picture& picture, const Rect& bounds) override;
    void OnClosed() override;
    void OnEnded(const EmbeddingFailure& failure) override;
    void Notify(Notification notification, const EmbeddingFailure* failure);

    std::shared_ptr<const ObjectStream> kept;  // never null
    std::shared_ptr<const ObjectStream> beforeSave;
    // Kept after the server ended until the next start or the end of the item, so that it is
    // never destroyed inside its own event.
    std::unique_ptr<EmbeddingConversation> conversation;
    Listener listener;
};
