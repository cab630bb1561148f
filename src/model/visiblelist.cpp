#include "model/visiblelist.h"

#include <algorithm>
#include <cassert>

#include "base/Archive.h"
#include "model/PageView.h"

const RuntimeClass& visiblelist::Class()
{
    static const RuntimeClass c{"visiblelist", 0, &CreateObject<visiblelist>};
    return c;
}

void visiblelist::Serialize(Archive& ar)
{
    ar.OwnedList(elements);
    if (ar.IsLoading())
        for (auto& e : elements)
            if (e->id.value == ObjectId::None)
                e->id.value = ObjectId{++lastId};
}

void visiblelist::Enter(std::unique_ptr<visibleobject> object)
{
    elements.push_back(std::move(object));
    elements.back()->id.value = ObjectId{++lastId};
}

bool visiblelist::AddIfAbsent(std::unique_ptr<visibleobject> object)
{
    assert(object && "visiblelist::AddIfAbsent: hand over an object");
    if (Contains(object.get())) {
        // The list owns it already; the second handle is let go without deleting the object.
        [[maybe_unused]] visibleobject* const owned = object.release();
        return false;
    }
    Enter(std::move(object));
    return true;
}

std::unique_ptr<visibleobject> visiblelist::Remove(const visibleobject* object)
{
    auto at = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.get() == object; });
    if (at == elements.end())
        return nullptr;
    std::unique_ptr<visibleobject> removed = std::move(*at);
    elements.erase(at);
    removed->id.value = ObjectId::None;
    return removed;
}

void visiblelist::MoveAllTo(std::vector<std::unique_ptr<visibleobject>>& out) noexcept
{
    assert(out.capacity() - out.size() >= elements.size() && "visiblelist::MoveAllTo: reserve room in out first");
    for (auto& element : elements)
        out.push_back(std::move(element));
    elements.clear();
}

void visiblelist::Reenter(std::unique_ptr<visibleobject> object, ObjectId id) noexcept
{
    assert(elements.size() < elements.capacity() && "visiblelist::Reenter: Reserve room first");
    assert(id != ObjectId::None && (elements.empty() || elements.back()->id.value < id) &&
           "visiblelist::Reenter: ids ascend in list order");
    object->id.value = id;
    lastId = std::max(lastId, uint64_t(id));
    elements.push_back(std::move(object));
}

bool visiblelist::Contains(const visibleobject* object) const
{
    return std::any_of(elements.begin(), elements.end(), [&](const auto& e) { return e.get() == object; });
}

visibleobject* visiblelist::Find(ObjectId id) const
{
    if (id == ObjectId::None)
        return nullptr;
    // Objects enter at the end with ever larger ids and leave without reordering the others, so
    // the ids ascend in list order.
    const auto at = std::lower_bound(elements.begin(), elements.end(), id,
                                     [](const auto& e, ObjectId wanted) { return e->id.value < wanted; });
    return at != elements.end() && (*at)->id.value == id ? at->get() : nullptr;
}

void visiblelist::DeleteAll() { elements.clear(); }

visibleobject* visiblelist::GetAt(size_t n) const
{
    return n >= 1 && n <= elements.size() ? elements[n - 1].get() : nullptr;
}

void visiblelist::DrawAll(DeviceContext& dc)
{
    for (auto& e : elements)
        e->Draw(dc);
}

void visiblelist::SetOwner(PageView* view)
{
    for (auto& e : elements)
        e->owner = view;
}

void visiblelist::RecalculateAll()
{
    for (auto& e : elements)
        e->Recalculate();
}

Rect visiblelist::PageExtent() const
{
    if (elements.empty())
        return {};
    Rect extent;
    if (const PageView* view = elements.front()->owner) {
        const Rect client = view->ClientRect();
        const int left = client.left - view->HScroll();
        const int bottom = client.bottom - view->VScroll();
        extent = {left, bottom - 1, left + 1, bottom};
    }
    for (const auto& e : elements)
        extent = UnionRect(extent, e->bounds);
    return extent;
}

Rect visiblelist::BoundsUnion() const
{
    if (elements.empty())
        return {};
    Rect result = elements.front()->bounds;
    for (const auto& e : elements)
        result = UnionRect(result, e->bounds);
    return result;
}

void visiblelist::OffsetAll(float dx, float dy)
{
    for (auto& e : elements)
        e->Offset(dx, dy);
}

std::map<std::string, visibleobject*> visiblelist::FindDependents(const visibleobject* object) const
{
    std::map<std::string, visibleobject*> dependents;
    for (const auto& e : elements)
        if (!e->IsIndependentOf(object))
            dependents.emplace(e->name, e.get());
    return dependents;
}

void visiblelist::NotifyRemoval(visibleobject* object)
{
    // An element may take others out of the list while it is told (an axis deletes its title),
    // so the walk goes over the ids of the elements as they were and skips those gone meanwhile.
    // A replacement enters at once, so that the elements told after it can take it (traces that
    // shared the removed axis share its replacement); replacements are not told.
    std::vector<ObjectId> ids;
    ids.reserve(elements.size());
    for (const auto& e : elements)
        ids.push_back(e->id.value);
    for (const ObjectId id : ids)
        if (visibleobject* e = Find(id))
            if (auto replacement = e->OnObjectRemoved(object))
                Enter(std::move(replacement));
}
