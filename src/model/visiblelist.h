#pragma once
// The owning, ordered list of a document's page objects; list order is painting order.
// Elements are never null and each object is in the list at most once. Every object entering the
// list gets the next id (see ObjectId); one leaving it loses its id, so ids are never shared. As
// objects enter only at the end, ids ascend in list order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/visibleobject.h"

class visiblelist : public CObject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the object list (WORD count, then one reference per element).
    void Serialize(Archive& ar) override;

    // Appends object unless the very object is in the list already; then the list keeps it where
    // it is (and owns it as before) and the handle given is let go. True when it was appended.
    bool AddIfAbsent(std::unique_ptr<visibleobject> object);
    // Makes room for count more elements: the next count AddIfAbsent calls allocate nothing and
    // cannot fail.
    void Reserve(size_t count) { elements.reserve(elements.size() + count); }
    // Unlinks object and hands it back without an id; null when it is not in the list.
    std::unique_ptr<visibleobject> Remove(const visibleobject* object);
    // For a document's history. Appends every element to out, which must have room for them
    // (allocates nothing), leaving the list empty; each element keeps its id, for Reenter.
    void MoveAllTo(std::vector<std::unique_ptr<visibleobject>>& out) noexcept;
    // Appends object with the id it had (not None, above every id of the list), which must have
    // room (Reserve): allocates nothing. The ids to come stay above it.
    void Reenter(std::unique_ptr<visibleobject> object, ObjectId id) noexcept;
    bool Contains(const visibleobject* object) const;
    // The element with id, or null when none has it (it left the list, or id is None).
    visibleobject* Find(ObjectId id) const;
    void DeleteAll();
    // 1-based; null when n is 0 or beyond the count.
    visibleobject* GetAt(size_t n) const;
    size_t GetCount() const { return elements.size(); }

    void DrawAll(DeviceContext& dc);
    void SetOwner(PageView* view);
    void RecalculateAll();
    // The union of all bounds and of the one-pixel rectangle at the page origin on the first
    // element's owner view; all zero for an empty list.
    Rect PageExtent() const;
    // The union of all bounds, from the first element's; all zero for an empty list.
    Rect BoundsUnion() const;
    void OffsetAll(float dx, float dy);
    // Every element that cannot exist without object, by name.
    std::map<std::string, visibleobject*> FindDependents(const visibleobject* object) const;
    // Tells every element that object is being removed; appends each replacement one returns at
    // once, so that the elements told after it see it.
    void NotifyRemoval(visibleobject* object);

    // Elements in list order, for range-for.
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    // Appends object with the next id.
    void Enter(std::unique_ptr<visibleobject> object);

    std::vector<std::unique_ptr<visibleobject>> elements;
    uint64_t lastId = 0;  // the id given last; ids count up from 1 over the list's life
};
