/*
 * Holds an object's class name, native data, picture and bounds as one snapshot and runs the
 * conversation with the server that edits it. The snapshot is replaced whole, not altered in
 * place, so a holder of an earlier one sees no change. CreateNew and Open both go through Start,
 * which sets conversation once the server has answered; later requests use it, and the server's
 * callbacks end in a call to the listener.
 */
#include "platform/EmbeddedItem.h"

#include "platform/EmbedProtocol.h"

EmbeddedItem::EmbeddedItem(ObjectStream kept) : kept(std::make_shared<const ObjectStream>(std::move(kept))) {}

EmbeddedItem::~EmbeddedItem() = default;

void EmbeddedItem::CreateNew(EmbeddingLauncher& launcher, const std::string& className, const Rect& bounds, bool show)
{
    const std::shared_ptr<const ObjectStream> before = kept;
    auto named = std::make_shared<ObjectStream>(*kept);
    named->className = className;
    // Must precede Start, which launches the server by kept->className; Keep then carries the name
    // on. A failure puts the former snapshot back.
    kept = std::move(named);
    try {
        Start(
            launcher,
            [&](EmbeddingConversation& server) {
                server.Create(className);
                if (!bounds.IsEmpty())
                    server.SetBounds(bounds);
            },
            show);
    } catch (const EmbeddingFailure&) {
        kept = before;
        throw;
    }
}

void EmbeddedItem::Open(EmbeddingLauncher& launcher, bool show)
{
    if (IsOpen()) {
        if (show)
            conversation->Show();
        return;
    }
    // Data a server cannot be handed starts none.
    RequireEmbeddable(kept->className + " object", kept->nativeData.size());
    Start(
        launcher,
        [&](EmbeddingConversation& server) {
            server.Edit(kept->className, kept->nativeData);
            if (!kept->bounds.IsEmpty())
                server.SetBounds(kept->bounds);
        },
        show);
}

// A failing step ends the new server, so that no half-made object stays open.
void EmbeddedItem::Start(EmbeddingLauncher& launcher, const std::function<void(EmbeddingConversation&)>& first,
                         bool show)
{
    std::unique_ptr<EmbeddingConversation> server = launcher.Start(kept->className, *this);
    try {
        first(*server);
        const std::vector<uint8_t> nativeData = server->GetNativeData();
        Picture picture = server->GetPicture();
        const Rect bounds = server->GetBounds();
        if (show)
            server->Show();
        // Reached only when the calls above have succeeded, so a failure on the way stores none of
        // the answers.
        Keep(nativeData, std::move(picture), bounds);
    } catch (const EmbeddingFailure&) {
        // Only a refused request leaves the server running; it is closed, and ended if it does
        // not close, and the refusal is what the caller hears.
        if (server->IsOpen()) {
            try {
                server->Close();
            } catch (const EmbeddingFailure&) {
            }
        }
        // Rethrows the failure that brought us here, not one raised by Close, whose handler has
        // already finished.
        throw;
    }
    conversation = std::move(server);
}

// The new stream is kept even when no server is open. Nothing is fetched after Edit, so picture
// and bounds stay those of stream. A server that fails to take the data is closed, since it would
// go on with a different object than kept.
void EmbeddedItem::Replace(std::shared_ptr<const ObjectStream> stream)
{
    kept = std::move(stream);
    if (!IsOpen())
        return;
    try {
        conversation->Edit(kept->className, kept->nativeData);
    } catch (const EmbeddingFailure&) {
        Close();
    }
}

void EmbeddedItem::SetBounds(const Rect& bounds)
{
    if (!IsOpen())
        return;
    conversation->SetBounds(bounds);
    Fetch();
}

std::string EmbeddedItem::GetText()
{
    if (!IsOpen())
        throw EmbeddingFailure(EmbeddingCause::Ended, "the object is not open in its server");
    return conversation->GetText();
}

void EmbeddedItem::Close()
{
    if (IsOpen())
        conversation->Close();
}

// Needs a conversation. The three answers are collected before Keep, so a failing request leaves
// no mix of old and new parts.
void EmbeddedItem::Fetch()
{
    const std::vector<uint8_t> nativeData = conversation->GetNativeData();
    Picture picture = conversation->GetPicture();
    const Rect bounds = conversation->GetBounds();
    Keep(nativeData, std::move(picture), bounds);
}

void EmbeddedItem::Keep(const std::vector<uint8_t>& nativeData, Picture picture, const Rect& bounds)
{
    auto next = std::make_shared<ObjectStream>();
    next->className = kept->className;
    next->nativeData = nativeData;
    next->picture = std::move(picture);
    next->bounds = bounds;
    kept = std::move(next);
}

void EmbeddedItem::OnChanged() { Notify(Notification::Changed, nullptr); }

void EmbeddedItem::OnSaved(const std::vector<uint8_t>& nativeData, const Picture& picture, const Rect& bounds)
{
    // Taken before Keep replaces kept, so that during the Saved notification the state before this
    // save is still at hand. The next save overwrites it.
    beforeSave = kept;
    Keep(nativeData, picture, bounds);
    Notify(Notification::Saved, nullptr);
}

void EmbeddedItem::OnClosed() { Notify(Notification::Closed, nullptr); }

void EmbeddedItem::OnEnded(const EmbeddingFailure& failure) { Notify(Notification::Ended, &failure); }

void EmbeddedItem::Notify(Notification notification, const EmbeddingFailure* failure)
{
    if (listener)
        listener(notification, failure);
}
