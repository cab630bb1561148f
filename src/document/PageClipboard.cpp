/*
 * Turns selected page objects into length-prefixed bytes and back into objects of a document.
 * Storing shifts the objects to corner-relative positions while they are archived; pasting reads
 * them, hands ownership to the document and shifts them to the new corner. Two scope guards
 * restore the temporary state, the object positions and loadingDocument, even when the archive
 * throws.
 */
#include "document/PageClipboard.h"

#include <algorithm>

#include "base/Archive.h"
#include "base/Failure.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "model/visibleobject.h"

namespace {
// Embedded objects attach themselves to loadingDocument while they are read.
class LoadingInto {
public:
    // The former value is kept and put back, so loads may nest.
    explicit LoadingInto(AnzaDoc& document) : previous(loadingDocument) { loadingDocument = &document; }
    ~LoadingInto() { loadingDocument = previous; }
    LoadingInto(const LoadingInto&) = delete;
    LoadingInto& operator=(const LoadingInto&) = delete;

private:
    oledoc* previous;
};

// Moves objects by (dx, dy) now and back by (-dx, -dy) when it ends.
class Moved {
public:
    Moved(const std::vector<visibleobject*>& objects, float dx, float dy) : objects(objects), dx(dx), dy(dy)
    {
        for (visibleobject* object : objects)
            object->Offset(dx, dy);
    }
    ~Moved()
    {
        for (visibleobject* object : objects)
            object->Offset(-dx, -dy);
    }
    Moved(const Moved&) = delete;
    Moved& operator=(const Moved&) = delete;

private:
    // A reference, not a copy: the list must outlive the guard and stay unchanged, or the way back
    // would move other objects.
    const std::vector<visibleobject*>& objects;
    float dx, dy;
};
}

std::vector<uint8_t> StorePrivateClipboard(const std::vector<visibleobject*>& objects, float cornerX, float cornerY)
{
    std::vector<uint8_t> archived;
    {
        const Moved moved(objects, -cornerX, -cornerY);
        Archive ar(archived);
        // ReferenceArray also fills the list when loading and so needs a modifiable one; the
        // caller's list is const.
        std::vector<visibleobject*> array = objects;
        ar.ReferenceArray(array);
    }
    if (archived.size() > 0xFFFF)
        ThrowArchive(ArchiveCause::Generic, "selection too large for the clipboard");
    std::vector<uint8_t> bytes(archived.size() + 2);
    // Low byte first: an archive of 300 bytes (0x012C) starts with 2C 01.
    bytes[0] = uint8_t(archived.size() & 0xFF);
    bytes[1] = uint8_t(archived.size() >> 8);
    std::copy(archived.begin(), archived.end(), bytes.begin() + 2);
    return bytes;
}

std::vector<visibleobject*> PastePrivateClipboard(AnzaDoc& document, PageView* view, std::span<const uint8_t> bytes,
                                                  float cornerX, float cornerY)
{
    if (bytes.size() < 2)
        ThrowArchive(ArchiveCause::EndOfFile, "clipboard data without a length");
    // Bytes beyond the stated length are ignored, because the archive sees only n of them.
    const size_t n = size_t(bytes[0]) | size_t(bytes[1]) << 8;
    if (bytes.size() - 2 < n)
        ThrowArchive(ArchiveCause::EndOfFile, "clipboard data shorter than its length");
    std::vector<visibleobject*> pasted;
    std::vector<std::unique_ptr<CObject>> leftovers;
    {
        const LoadingInto loading(document);
        Archive ar(bytes.subspan(2, n), GraphClasses());
        ar.ReferenceArray(pasted);
        std::erase(pasted, nullptr);
        leftovers = ar.TakeUnadopted();
    }
    // The array's objects first, in its order; then what they refer to.
    std::vector<std::unique_ptr<CObject>> first;
    // Moving an entry out leaves a null in leftovers, removed below, so the second adoption gets
    // only what the array did not list itself.
    for (visibleobject* object : pasted)
        for (auto& owned : leftovers)
            if (owned.get() == object)
                first.push_back(std::move(owned));
    std::erase(leftovers, nullptr);
    AdoptLeftovers(document, std::move(first));
    AdoptLeftovers(document, std::move(leftovers));
    for (visibleobject* object : pasted) {
        object->owner = view;
        // An object at 3 inches copied with corner 2 was stored at 1; pasted with corner 5 it
        // lands at 6.
        object->Offset(cornerX, cornerY);
    }
    document.Refresh();
    return pasted;
}
