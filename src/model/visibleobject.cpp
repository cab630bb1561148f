/*
 * Gives page objects their default behaviour, most of it doing nothing or reporting "no", so that
 * a derived class overrides just what it supports. Moving and recalculating both end in the
 * virtual ComputeBounds, and exposure painting reaches Draw only through the test against bounds,
 * so bounds must be current before painting. The free functions order objects for a move and
 * combine or test rectangles.
 */
#include "model/visibleobject.h"

#include <algorithm>

#include "base/Archive.h"

const RuntimeClass& visibleobject::Class()
{
    static const RuntimeClass c{"visibleobject", 0, &CreateObject<visibleobject>};
    return c;
}

void visibleobject::Serialize(Archive& ar)
{
    Location::Serialize(ar);
    ar.String(name);
}

void visibleobject::Offset(float dx, float dy)
{
    x += dx;
    y += dy;
    // Dispatches to the derived class; the base version leaves bounds as they were before the
    // move.
    ComputeBounds();
}

bool visibleobject::HitHandle(Point) { return false; }

void visibleobject::MakeDefaultName() { name = "Untitled"; }

void visibleobject::Draw(DeviceContext&) {}

void visibleobject::DrawIfExposed(DeviceContext& dc, const Rect& invalid)
{
    // An inverted rectangle (right < left or bottom < top) is empty and meets nothing.
    const Rect& a = bounds;
    const Rect& b = invalid;
    // The comparisons are strict, so touching edges do not meet: a right of 10 against a left of
    // 10 gives 10 < 10, false.
    const bool meets = std::max(a.left, b.left) < std::min(a.right, b.right) &&
                       std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    if (meets)
        Draw(dc);
}

void visibleobject::Print(DeviceContext&) {}

void visibleobject::ComputeBounds() {}

void visibleobject::Recalculate() { ComputeBounds(); }

void visibleobject::AssignVisible(const visibleobject& source)
{
    AssignLocation(source);
    name = source.name;
    // Copied, not recomputed, so they stay the source's until the next ComputeBounds.
    bounds = source.bounds;
}

bool visibleobject::EditProperties(const Dialogs&) { return false; }

bool visibleobject::IsIndependentOf(const visibleobject*) const { return true; }

std::unique_ptr<visibleobject> visibleobject::OnObjectRemoved(visibleobject*) { return nullptr; }

void visibleobject::Forget(const visibleobject*) {}

void visibleobject::CopyToClipboard() {}

bool visibleobject::DrawSelection(DeviceContext&, Rect&) { return false; }

bool visibleobject::InvalidateSelection(DeviceContext&) { return false; }

Rect visibleobject::ResizeTo(int, int) { return bounds; }

void visibleobject::EndResize() {}

int visibleobject::ContextMenuId() const { return 0; }

bool visibleobject::OnContextCommand(int, const Dialogs&) { return true; }

std::optional<ClipboardRendering> visibleobject::RenderClipboard() { return std::nullopt; }

std::vector<visibleobject*> visibleobject::PlacedBy() const { return {}; }

std::vector<visibleobject*> WithWhatPlacesThem(const std::vector<visibleobject*>& objects)
{
    std::vector<visibleobject*> moved;
    const auto has = [](const std::vector<visibleobject*>& list, const visibleobject* object) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    // Goes one level deep: PlacedBy is not asked of the objects found here. For {trace, title},
    // with the trace placed by axes X and Y, the result is {X, Y, trace, title}.
    for (const visibleobject* object : objects)
        for (visibleobject* placing : object->PlacedBy())
            if (!has(objects, placing) && !has(moved, placing))
                moved.push_back(placing);
    moved.insert(moved.end(), objects.begin(), objects.end());
    return moved;
}

void visibleobject::Unlink() {}

void visibleobject::ForgetLinks() {}

Rect UnionRect(const Rect& a, const Rect& b)
{
    // Tested first because min and max would let an empty rectangle stretch the result: {0, 0, 0,
    // 0} with {10, 10, 20, 20} would give {0, 0, 20, 20}.
    const bool aEmpty = a.right <= a.left || a.bottom <= a.top;
    const bool bEmpty = b.right <= b.left || b.bottom <= b.top;
    if (aEmpty && bEmpty)
        return {};
    if (aEmpty)
        return b;
    if (bEmpty)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool RectContains(const Rect& rect, Point point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
