#include "document/PageClipboard.h"

#include <algorithm>
#include <string>

#include "base/Archive.h"
#include "base/Failure.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "model/visibleobject.h"

namespace {
// The length WORD that says a DWORD length follows.
constexpr uint16_t LongLengthEscape = 0xFFFF;

// Embedded objects attach themselves to loadingDocument while they are read.
class LoadingInto {
public:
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
        std::vector<visibleobject*> array = objects;
        ar.ReferenceArray(array);
    }
    if (archived.size() > MaxClipboardArchive)
        ThrowArchive(ArchiveCause::Generic, "a selection of " + std::to_string(archived.size()) +
                                                " bytes; the clipboard holds at most " +
                                                std::to_string(MaxClipboardArchive));
    std::vector<uint8_t> bytes;
    {
        Archive header(bytes);
        uint16_t word = uint16_t(std::min<size_t>(archived.size(), LongLengthEscape));
        header.Word(word);
        if (word == LongLengthEscape) {
            uint32_t length = uint32_t(archived.size());
            header.Dword(length);
        }
    }
    bytes.insert(bytes.end(), archived.begin(), archived.end());
    return bytes;
}

std::vector<visibleobject*> PastePrivateClipboard(AnzaDoc& document, PageView* view, std::span<const uint8_t> bytes,
                                                  float cornerX, float cornerY)
{
    size_t start = 0;
    size_t n = 0;
    {
        Archive header(bytes, GraphClasses());
        uint16_t word = 0;
        header.Word(word);
        n = word;
        if (word == LongLengthEscape) {
            uint32_t length = 0;
            header.Dword(length);
            n = length;
        }
        start = bytes.size() - header.Remaining();
    }
    if (bytes.size() - start < n)
        ThrowArchive(ArchiveCause::EndOfFile, "clipboard data shorter than its length");
    std::vector<visibleobject*> pasted;
    std::vector<std::unique_ptr<CObject>> leftovers;
    {
        const LoadingInto loading(document);
        Archive ar(bytes.subspan(start, n), GraphClasses());
        ar.ReferenceArray(pasted);
        std::erase(pasted, nullptr);
        leftovers = ar.TakeUnadopted();
    }
    // The array's objects first, in its order; then what they refer to.
    std::vector<std::unique_ptr<CObject>> first;
    for (visibleobject* object : pasted)
        for (auto& owned : leftovers)
            if (owned.get() == object)
                first.push_back(std::move(owned));
    std::erase(leftovers, nullptr);
    AdoptLeftovers(document, std::move(first));
    AdoptLeftovers(document, std::move(leftovers));
    for (visibleobject* object : pasted) {
        object->owner = view;
        object->Offset(cornerX, cornerY);
    }
    document.Refresh();
    return pasted;
}
