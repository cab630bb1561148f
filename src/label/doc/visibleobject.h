#pragma once
// The root of the label's placed objects: a position, a bounding rectangle in the editing view's
// client pixels (y down) and a name.
#include <string>

#include "label/doc/Location.h"
#include "platform/Geometry.h"

class DeviceContext;

namespace label {

class GlyphWindow;

class visibleobject : public Location {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the Location record, then name.
    void Serialize(Archive& ar) override;

    // Appends the object's text to text; returns the number of characters appended (base: none).
    virtual int AppendText(std::string& text) const;
    // Places the top-left corner at device point (x, y) of view's client area (base: x and y
    // only; objects with bounds recompute them).
    virtual void SetPosition(GlyphWindow& view, int x, int y);
    virtual void MakeDefaultName();
    // Draws on the screen context of view's paint (base: nothing).
    virtual void Draw(GlyphWindow& view, DeviceContext& dc);
    // Draw, when bounds meet invalid (client pixels).
    void DrawIfExposed(GlyphWindow& view, DeviceContext& dc, const Rect& invalid);
    // Draws into the picture given to the client, in the picture's logical units (base: nothing).
    virtual void DrawPicture(GlyphWindow& view, DeviceContext& dc);
    // Recomputes bounds from the position in view's client area (base: nothing).
    virtual void ComputeBounds(GlyphWindow& view);
    void Recalculate(GlyphWindow& view) { ComputeBounds(view); }
    // AssignLocation, then name and bounds.
    void AssignVisible(const visibleobject& source);
    // Moves the object by (dx, dy) inches and recomputes its bounds.
    void Offset(GlyphWindow& view, float dx, float dy);

    Rect bounds;  // client pixels of the editing view, y down; computed, not stored
    std::string name;
};

// The union of two rectangles (client pixels, y down): an empty one (right <= left or
// bottom <= top) adds nothing, and two empty ones give the all-zero rectangle.
Rect UnionRect(const Rect& a, const Rect& b);
// True when point lies in rect, left and top inclusive, right and bottom exclusive.
bool RectContains(const Rect& rect, Point point);

}  // namespace label
