#pragma once
// The owning, ordered list of a label's objects; list order is painting order. Elements are
// never null and each object is in the list at most once.
#include <memory>
#include <string>
#include <vector>

#include "label/doc/visibleobject.h"

namespace label {

class visiblelist : public CObject {
public:
    visiblelist() = default;
    visiblelist(visiblelist&&) = default;
    visiblelist& operator=(visiblelist&&) = default;

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the object list (WORD count, then one reference per element).
    void Serialize(Archive& ar) override;

    // Appends object unless that very object is in the list already (then object is kept by
    // its owner, the list); returns the object.
    visibleobject* AddIfAbsent(std::unique_ptr<visibleobject> object);
    // Unlinks object and hands it back; null when it is not in the list.
    std::unique_ptr<visibleobject> Remove(const visibleobject* object);
    bool Contains(const visibleobject* object) const;
    void DeleteAll();
    // 1-based; null when n is 0 or beyond the count.
    visibleobject* GetAt(size_t n) const;
    size_t GetCount() const { return elements.size(); }

    // Draw on every element; nothing on an empty list.
    void DrawAll(GlyphWindow& view, DeviceContext& dc);
    void RecalculateAll(GlyphWindow& view);
    // Moves every element by (dx, dy) inches, then recalculates all.
    void OffsetAll(GlyphWindow& view, float dx, float dy);
    // Every element's text, in list order.
    void AppendTextAll(std::string& text) const;
    // The union of every element's bounds with the 1 x 1 rectangle at the top-left origin of the
    // scrollable area (client left - hScrollPos, client top - vScrollPos), so scrolling always
    // reaches the origin.
    Rect PageExtent(const GlyphWindow& view) const;

    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    std::vector<std::unique_ptr<visibleobject>> elements;
};

}  // namespace label
