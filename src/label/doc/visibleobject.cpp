/*
 * Supplies the defaults that placed label objects inherit: empty hooks, plus the position, copying
 * and exposure logic around them. x and y are inches with y counted up from the client area's
 * bottom, while bounds are client pixels with y down, so a change of position has to be followed
 * by ComputeBounds, which does nothing until a derived type overrides it.
 */
#include "label/doc/visibleobject.h"

#include <algorithm>

#include "base/Archive.h"
#include "label/doc/GlyphWindow.h"

namespace label {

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

int visibleobject::AppendText(std::string&) const { return 0; }

// Turns y over: with a client bottom of 300, no scrolling and 96 pixels per inch, deviceY 108
// gives y = 192 / 96 = 2 inches.
void visibleobject::SetPosition(GlyphWindow& view, int deviceX, int deviceY)
{
    x = float((view.hScrollPos + deviceX) / view.pxPerInchX);
    y = float((view.ClientRect().bottom - view.vScrollPos - deviceY) / view.pxPerInchY);
}

void visibleobject::MakeDefaultName() { name = "Untitled"; }

void visibleobject::Draw(GlyphWindow&, DeviceContext&) {}

void visibleobject::DrawIfExposed(GlyphWindow& view, DeviceContext& dc, const Rect& invalid)
{
    const Rect a = bounds.Normalized();
    const Rect b = invalid.Normalized();
    // The comparisons are strict, so rectangles that only share an edge, or bounds of zero width
    // or height, draw nothing.
    if (std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom))
        Draw(view, dc);
}

void visibleobject::DrawPicture(GlyphWindow&, DeviceContext&) {}

void visibleobject::ComputeBounds(GlyphWindow&) {}

void visibleobject::AssignVisible(const visibleobject& source)
{
    AssignLocation(source);
    name = source.name;
    bounds = source.bounds;
}

void visibleobject::Offset(GlyphWindow& view, float dx, float dy)
{
    x += dx;
    y += dy;
    ComputeBounds(view);
}

Rect UnionRect(const Rect& a, const Rect& b)
{
    // An all-zero rectangle taken as a real one would stretch the union to the client origin.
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

}  // namespace label
