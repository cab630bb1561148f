/*
 * Keeps a label's objects and passes drawing, recalculation, moving and text collection on to them
 * in list order. Membership goes by pointer identity, and ownership enters through AddIfAbsent and
 * leaves through Remove. PageExtent reads the elements' bounds as they stand, so these must be
 * current before the call.
 */
#include "label/doc/visiblelist.h"

#include <algorithm>

#include "base/Archive.h"
#include "label/doc/GlyphWindow.h"

namespace label {

const RuntimeClass& visiblelist::Class()
{
    static const RuntimeClass c{"visiblelist", 0, &CreateObject<visiblelist>};
    return c;
}

void visiblelist::Serialize(Archive& ar) { ar.OwnedList(elements); }

visibleobject* visiblelist::AddIfAbsent(std::unique_ptr<visibleobject> object)
{
    // Taken first, because the move or the release below leaves object empty.
    visibleobject* added = object.get();
    if (!Contains(added))
        elements.push_back(std::move(object));
    else
        object.release();  // the list owns this very object already
    return added;
}

std::unique_ptr<visibleobject> visiblelist::Remove(const visibleobject* object)
{
    auto at = std::find_if(elements.begin(), elements.end(), [object](const auto& e) { return e.get() == object; });
    if (at == elements.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the object along with its slot.
    std::unique_ptr<visibleobject> removed = std::move(*at);
    elements.erase(at);
    return removed;
}

bool visiblelist::Contains(const visibleobject* object) const
{
    return std::any_of(elements.begin(), elements.end(), [object](const auto& e) { return e.get() == object; });
}

void visiblelist::DeleteAll() { elements.clear(); }

visibleobject* visiblelist::GetAt(size_t n) const
{
    // Testing n >= 1 first keeps n - 1 from wrapping around; n = 1 gives elements[0].
    return n >= 1 && n <= elements.size() ? elements[n - 1].get() : nullptr;
}

void visiblelist::DrawAll(GlyphWindow& view, DeviceContext& dc)
{
    for (const auto& e : elements)
        e->Draw(view, dc);
}

void visiblelist::RecalculateAll(GlyphWindow& view)
{
    for (const auto& e : elements)
        e->Recalculate(view);
}

void visiblelist::OffsetAll(GlyphWindow& view, float dx, float dy)
{
    for (const auto& e : elements)
        e->Offset(view, dx, dy);
    // A separate pass, so each Recalculate runs with every element already moved.
    RecalculateAll(view);
}

void visiblelist::AppendTextAll(std::string& text) const
{
    for (const auto& e : elements)
        e->AppendText(text);
}

Rect visiblelist::PageExtent(const GlyphWindow& view) const
{
    const Rect client = view.ClientRect();
    // Scrolling shifts the origin the other way: client.left 0 and hScrollPos 30 give left = -30.
    const int left = client.left - view.hScrollPos;
    const int top = client.top - view.vScrollPos;
    Rect extent{left, top, left + 1, top + 1};
    for (const auto& e : elements)
        extent = UnionRect(extent, e->bounds);
    return extent;
}

}  // namespace label
