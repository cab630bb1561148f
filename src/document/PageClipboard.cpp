#include "document/PageClipboard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "axes/Axis.h"
#include "axes/AxisTitle.h"
#include "base/Archive.h"
#include "base/Failure.h"
#include "document/AnzaDoc.h"
#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/GraphFile.h"
#include "document/Legend.h"
#include "model/visibleobject.h"

namespace {
// The length WORD that says a DWORD length follows.
constexpr uint16_t LongLengthEscape = 0xFFFF;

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

// Moves objects by (dx, dy) now, and back to exactly where they were when it ends.
class Moved {
public:
    Moved(std::vector<visibleobject*> objects, float dx, float dy) : objects(std::move(objects))
    {
        places.reserve(this->objects.size());
        for (visibleobject* object : this->objects) {
            places.push_back({object->x, object->y});
            object->Offset(dx, dy);
        }
    }
    ~Moved()
    {
        for (size_t i = 0; i < places.size(); ++i) {
            objects[i]->x = places[i].first;
            objects[i]->y = places[i].second;
            objects[i]->ComputeBounds();
        }
    }
    Moved(const Moved&) = delete;
    Moved& operator=(const Moved&) = delete;

private:
    std::vector<visibleobject*> objects;
    std::vector<std::pair<float, float>> places;  // inches, before the move
};

// Keeps of pasted and objects what roots reach (a trace its files and axes, an axis its title, a
// title its axis) and erases the rest; a pasted legend lets go of a listed trace that goes (a
// legend keeps no trace: its rows follow the traces that are there).
void KeepWhatRootsReach(const std::vector<const visibleobject*>& roots, std::vector<visibleobject*>& pasted,
                        std::vector<std::unique_ptr<CObject>>& objects)
{
    std::set<const CObject*> kept;
    std::vector<const CObject*> reached;
    const auto keep = [&](const CObject* object) {
        if (object && kept.insert(object).second)
            reached.push_back(object);
    };
    for (const visibleobject* root : roots)
        keep(root);
    while (!reached.empty()) {
        const CObject* object = reached.back();
        reached.pop_back();
        if (const auto* trace = dynamic_cast<const Trace*>(object)) {
            keep(trace->file);
            keep(trace->GetSecondFile());
            keep(trace->xAxis);
            keep(trace->yAxis);
        } else if (const auto* axis = dynamic_cast<const Axis*>(object)) {
            keep(axis->title);
        } else if (const auto* title = dynamic_cast<const AxisTitle*>(object)) {
            keep(title->axis);
        }
    }
    std::set<const CObject*> gone;
    for (const auto& object : objects)
        if (!kept.contains(object.get()))
            gone.insert(object.get());
    for (visibleobject* object : pasted)
        if (auto* legend = dynamic_cast<Legend*>(object))
            std::erase_if(legend->traces, [&](const Trace* listed) { return gone.contains(listed); });
    std::erase_if(pasted, [&](const visibleobject* object) { return !kept.contains(object); });
    std::erase_if(objects, [&](const std::unique_ptr<CObject>& object) { return gone.contains(object.get()); });
}

// A legend pasted without the traces it lists lists the document's traces of the same names (a
// listed trace the document lacks leaves its row); the copies of those traces, and what was
// pasted only for them, are not pasted. A legend pasted with its traces lists the pasted ones.
void ListDocumentTracesInPastedLegends(const AnzaDoc& document, std::vector<visibleobject*>& pasted,
                                       std::vector<std::unique_ptr<CObject>>& objects)
{
    const std::vector<Trace*> present = document.GetTraces();
    bool changed = false;
    for (visibleobject* object : pasted) {
        auto* legend = dynamic_cast<Legend*>(object);
        if (!legend)
            continue;
        std::vector<Trace*> listed;
        for (Trace* trace : legend->traces) {
            if (std::ranges::find(pasted, trace) != pasted.end()) {
                listed.push_back(trace);
                continue;
            }
            changed = true;
            const auto same = std::ranges::find(present, trace->name, &Trace::name);
            if (same != present.end() && std::ranges::find(listed, *same) == listed.end())
                listed.push_back(*same);
        }
        legend->traces = std::move(listed);
    }
    if (changed)
        KeepWhatRootsReach({pasted.begin(), pasted.end()}, pasted, objects);
}

// A pasted trace cannot plot a data file that is no longer readable (gone since the copy, or
// unreadable now): each data file a pasted trace reads is located as loading a graph locates it,
// and the traces of a file still unread are not pasted, nor what was pasted only for them (the
// file, axes no other pasted object uses, their titles). The person is asked before anything
// joins the document.
void DropTracesOfUnreadFiles(Host& host, std::vector<visibleobject*>& pasted,
                             std::vector<std::unique_ptr<CObject>>& objects)
{
    const auto needed = [](const Trace& trace) {
        return std::array<ColumnFile*, 2>{trace.ColumnsFromFile() ? trace.file : nullptr, trace.GetSecondFile()};
    };
    std::set<const ColumnFile*> unread;
    for (const auto& object : objects) {
        const auto* trace = dynamic_cast<const Trace*>(object.get());
        if (!trace)
            continue;
        for (ColumnFile* file : needed(*trace)) {
            if (!file || file->GetColumnCount() != 0 || unread.contains(file))
                continue;
            const std::optional<AnzaDoc::UnreadableFile> why = AnzaDoc::WhyUnread(*file);
            if (!AnzaDoc::LocateMissingFile(host, *file, why ? &*why : nullptr))
                unread.insert(file);
        }
    }
    if (unread.empty())
        return;
    std::vector<const visibleobject*> roots;
    for (const visibleobject* object : pasted) {
        const auto* trace = dynamic_cast<const Trace*>(object);
        const auto isUnread = [&](const ColumnFile* file) { return unread.contains(file); };
        if (!trace || std::ranges::none_of(needed(*trace), isUnread))
            roots.push_back(object);
    }
    KeepWhatRootsReach(roots, pasted, objects);
}
}

std::vector<uint8_t> StorePrivateClipboard(const std::vector<visibleobject*>& objects, float cornerX, float cornerY)
{
    std::vector<uint8_t> archived;
    {
        // A trace copied alone is placed with its axes (their copies travel with it).
        const Moved moved(WithWhatPlacesThem(objects), -cornerX, -cornerY);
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
    ListDocumentTracesInPastedLegends(document, pasted, leftovers);
    DropTracesOfUnreadFiles(document.GetHost(), pasted, leftovers);
    // The array's objects first, in its order; then what they refer to. Room is made first, so
    // that joining the document cannot fail half-way.
    std::vector<std::unique_ptr<CObject>> ordered;
    ordered.reserve(leftovers.size());
    for (visibleobject* object : pasted)
        for (auto& owned : leftovers)
            if (owned.get() == object)
                ordered.push_back(std::move(owned));
    for (auto& owned : leftovers)
        if (owned)
            ordered.push_back(std::move(owned));
    document.files.Reserve(ordered.size());
    document.objects.Reserve(ordered.size());
    AdoptLeftovers(document, std::move(ordered));
    for (visibleobject* object : pasted)
        object->owner = view;
    for (visibleobject* object : WithWhatPlacesThem(pasted))
        object->Offset(cornerX, cornerY);
    document.Refresh();
    return pasted;
}
