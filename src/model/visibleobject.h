#pragma once
// The root of every page object: a position, a device bounding rectangle and a name. The page
// view paints, hit-tests, selects, moves, resizes, deletes, copies and prints objects only
// through these operations.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Location.h"
#include "platform/Geometry.h"

class DeviceContext;
struct Dialogs;
class visiblelist;

// The identity of a page object within its document: given by the document's list when the
// object enters it, never given again there, and not stored. A window that keeps an object past
// one command keeps its id and looks it up, so a new object at a reused address is never taken
// for the one that left.
enum class ObjectId : uint64_t { None = 0 };

// What an object puts on the clipboard: data in a named format.
struct ClipboardRendering {
    std::string format;
    std::vector<uint8_t> data;
};

class visibleobject : public Location {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the Location record, then name.
    void Serialize(Archive& ar) override;

    // Moves the object by (dx, dy) inches and recomputes its bounds.
    virtual void Offset(float dx, float dy);
    // True when point (client pixels) is on one of the object's handles; the base has none.
    virtual bool HitHandle(Point point);
    virtual void MakeDefaultName();
    // Draws on the screen with the page mapping prepared.
    virtual void Draw(DeviceContext& dc);
    // Draw, when bounds and invalid (client pixels) have a non-empty intersection; an empty or
    // inverted rectangle meets nothing.
    virtual void DrawIfExposed(DeviceContext& dc, const Rect& invalid);
    // Draws on a printed page; an object that does not override it is not printed.
    virtual void Print(DeviceContext& dc);
    // Recomputes bounds from the position through the owner's mapping.
    virtual void ComputeBounds();
    virtual void Recalculate();
    // AssignLocation, then name and bounds.
    virtual void AssignVisible(const visibleobject& source);
    // Opens the object's format dialog through dialogs; true when the user confirmed it.
    virtual bool EditProperties(const Dialogs& dialogs);
    // False when this object cannot exist without other.
    virtual bool IsIndependentOf(const visibleobject* other) const;
    // Called on every object of the list when removed leaves it; a replacement the list then
    // appends, or null.
    virtual std::unique_ptr<visibleobject> OnObjectRemoved(visibleobject* removed);
    virtual void CopyToClipboard();
    // Draws the object's own selection picture (device pixels) and sets outline to the area it
    // covers; false when the view should outline bounds itself.
    virtual bool DrawSelection(DeviceContext& dc, Rect& outline);
    // Erases the selection picture; false when the view should erase the outline itself.
    virtual bool InvalidateSelection(DeviceContext& dc);
    // Follows a handle drag to the mouse at (x, y) client pixels; returns the new outline.
    virtual Rect ResizeTo(int y, int x);
    virtual void EndResize();
    // The context menu's resource number, 0 for none.
    virtual int ContextMenuId() const;
    // Runs a context-menu command; true when it changed the document.
    virtual bool OnContextCommand(int command, const Dialogs& dialogs);
    // What the object puts on the clipboard, if anything.
    virtual std::optional<ClipboardRendering> RenderClipboard();
    // The objects whose place fixes this one's (a trace's axes: it is drawn at their origin), so
    // that it is never moved without them; the base has none.
    virtual std::vector<visibleobject*> PlacedBy() const;
    // The object has left its document's list (deleted, or kept by the document's history): the
    // objects still there let go of it (an axis forgets its removed title). The base does nothing.
    virtual void Unlink();
    // gone has left the document for good: an object that refers to it without owning it (a
    // legend's traces) lets go of it. The base refers to none.
    virtual void Forget(const visibleobject* gone);
    // Forgets its own pointers to other objects without touching them, so that it can be deleted
    // after or together with them (objects a history lets go of). The base has none.
    virtual void ForgetLinks();

    // The id the list holding the object gave it; None while the object is in no list.
    ObjectId Id() const { return id.value; }

    Rect bounds;  // client pixels of the owner view, y down; computed, not stored
    std::string name;

private:
    friend class visiblelist;
    // A copy of an object is another object: it starts without an id, and assignment keeps the
    // target's.
    struct Identity {
        Identity() = default;
        Identity(const Identity&) noexcept {}
        Identity& operator=(const Identity&) noexcept { return *this; }
        ObjectId value = ObjectId::None;
    };
    Identity id;
};

// The objects to offset when objects move: every object that places one of them (PlacedBy) and
// is not among them, then objects; each once, so a trace moved alone takes its axes along, and
// after what places it, so its bounds follow them.
std::vector<visibleobject*> WithWhatPlacesThem(const std::vector<visibleobject*>& objects);

// The union of two rectangles (client pixels, y down): an empty one (right <= left or
// bottom <= top) adds nothing, and two empty ones give the all-zero rectangle.
Rect UnionRect(const Rect& a, const Rect& b);
// True when point lies in rect, left and top inclusive, right and bottom exclusive.
bool RectContains(const Rect& rect, Point point);
