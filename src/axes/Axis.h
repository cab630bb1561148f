#pragma once
// A page object carrying a linear or base-10 logarithmic map from data values to the page,
// drawn as a line with tick marks and labels. Its origin (x, y) is where start lies; the far
// end is at (x + length * cosine, y + length * sine) inches.
//
// Invariant: after a change of length, start, end or logScale, ComputeScale runs before the axis
// is drawn or maps values. While start equals end, scale keeps its previous value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "axes/tickstruct.h"
#include "model/CommandIds.h"
#include "model/scaleableobject.h"

class AxisTitle;
class oledoc;
struct ProgramState;
struct AxisFormat;
struct DialogRefusal;

class Axis : public scaleableobject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the scaleableobject record; length, angle, cosine, sine, start, end, autoLimits,
    // logScale; a title flag (int16) and, when 1, the title reference; the ticks record.
    // Loading computes the scale right after logScale and links the title both ways.
    void Serialize(Archive& ar) override;

    // A scratch axis (a dialog backup, a trace's cached copy), assigned before use: horizontal,
    // 1 inch, 0 to 1, automatic limits.
    Axis();
    // A new axis of class Axis with what AssignAxis copies; no title.
    Axis(const Axis& source);
    Axis& operator=(const Axis&) = delete;
    // Clears the title's back pointer (the document's list owns the title).
    ~Axis() override;

    // The line, ticks and labels as the last Recalculate laid them out; changes nothing.
    void Draw(DeviceContext& dc) override;
    // AutoLimits and ComputeScale for the device being printed on, then as Draw.
    void Print(DeviceContext& dc) override;
    // The band of 0.2 inch either side of the line, through the owner's mapping; left as it was
    // without an owner.
    void ComputeBounds() override;
    // ComputeBounds, then AutoLimits.
    void Recalculate() override;
    // The Format Axes dialog on the axis itself; Cancel restores the axis as it was (AssignAxis
    // from a backup, so a title made meanwhile stays). False only when it was cancelled.
    bool EditProperties(const Dialogs& dialogs) override;
    // Deletes the title when removed is this axis; never offers a replacement.
    std::unique_ptr<visibleobject> OnObjectRemoved(visibleobject* removed) override;
    // Clears the title's back pointer, as deleting the axis does.
    void Unlink() override;
    void ForgetLinks() override { title = nullptr; }
    // Remembers where a handle drag starts (see ResizeTo).
    bool HitHandle(Point point) override;
    // Follows a handle drag by changing length only; the origin stays. Returns the new bounds.
    Rect ResizeTo(int y, int x) override;
    int ContextMenuId() const override { return MenuId::Axes; }
    // The commands of the menu "AXES"; false for any other command.
    bool OnContextCommand(int command, const Dialogs& dialogs) override;

    // Chooses the tick layout when ticks.autoTicks is set (LogAutoTicks on a log axis); with
    // autoLimits set, start then moves to the first tick.
    virtual void AutoTicks();
    // The layout of a log axis: a major tick per decade, minor ticks at 2..9.
    void LogAutoTicks();
    // scale = length / span of start..end (data units, or decades on a log axis). A span that is
    // zero or not finite, or a scale that would not be finite, leaves scale as it was.
    void ComputeScale();
    // With autoLimits set: start and end take the range the document plots along this axis (a
    // single value v spread to 0.999 v .. 1.001 v); then AutoTicks and ComputeScale.
    void AutoLimits();
    // Switches between linear (0) and logarithmic (nonzero) and relays out the ticks
    // automatically; nothing when the axis already is so.
    void SetLogScale(int flag);
    // Copies the position, owner, name, bounds, length, direction, scale, limits, autoLimits,
    // ticks and logScale of source. The title link is neither copied nor cleared: the target
    // keeps its own, so restoring a live axis from a backup keeps its title.
    void AssignAxis(const Axis& source);
    // True when points mapped through cached are still valid for this axis.
    bool SameMapping(const Axis& cached) const;

    // Format Axes' OK: why values are refused (equal limits: text 107, focus on Start; a name
    // another object of the document carries: 108, focus on Name), or nothing.
    std::optional<DialogRefusal> CheckFormat(const AxisFormat& values) const;
    // Format Axes' OK with values that passed CheckFormat: name and origin; a length above 0;
    // with data (hasData) the Auto box; fixed limits when there is no data or Auto is off, then
    // ComputeScale and AutoTicks; the Log box when it is enabled.
    void ApplyFormat(const AxisFormat& values, bool hasData);
    // The Format Ticks and Labels dialog on a working copy of ticks; false when cancelled.
    bool EditTicks(const Dialogs& dialogs);
    // The layout the axis chooses for the working copy with automatic ticks; the axis itself
    // (ticks, and start under automatic limits) is left as it was.
    tickstruct AutomaticLayout(const tickstruct& working);
    // Format Ticks and Labels' OK: the confirmed copy becomes the axis's ticks; with automatic
    // ticks the axis then lays them out. A spacing of 0 keeps the axis's spacing and a label
    // interval below 1 becomes 1, so the tick walks always advance.
    void ApplyTicks(const tickstruct& confirmed);
    // The label font chooser; false when cancelled. Needs an owner view.
    bool EditLabelFont(const Dialogs& dialogs);
    // Makes the title when there is none (added to the document's list), refreshes the document
    // and opens the title's dialog; its result. Needs an owner view with a document.
    bool EditTitle(const Dialogs& dialogs);
    // Removes the title from the document's list and deletes it.
    void DeleteTitle();
    // The companion of this axis on the opposite side of the plot frame: a copy moved by the
    // length of otherAxis along otherAxis's direction, marks turned round, labels hidden.
    std::unique_ptr<Axis> MirrorCopy(const Axis& otherAxis) const;

    // The document of the owner view, or null.
    oledoc* Document() const;

    float length = 1.0f;      // inches
    int16_t angle = 0;        // degrees: 0 horizontal, 90 vertical
    double cosine = 1.0;      // of angle, stored
    double sine = 0.0;
    double scale = 1.0;       // inches per data unit or per decade; derived, not stored
    double start = 0.0;       // data value at the origin
    double end = 1.0;         // data value at the far end; start > end runs backwards
    int16_t autoLimits = 1;   // nonzero: the limits follow the data
    int16_t logScale = 0;     // nonzero: base-10 logarithmic
    AxisTitle* title = nullptr;  // owned by the document's list; it points back through axis
    tickstruct ticks;

protected:
    // A default axis in direction angleDegrees (0 or 90) of length inches.
    Axis(int16_t angleDegrees, float lengthInches);
    // The second construction form: owner, the length setting, the default label font.
    void ConstructForView(PageView* view, float lengthInches);
    // The third construction form, for an axis made for a column of data; runs the AutoTicks
    // of the concrete class, so it is called from the concrete constructor.
    void ConstructForData(PageView* view, double startValue, double endValue, float lengthInches, float xInches,
                          float yInches);
    // name = prefix followed by the program's counter, the counter advancing until the name is
    // free in the document. The owner view must show a document (the counter is its program's).
    void MakeCountedName(const char* prefix, int ProgramState::*counter);

private:
    void DrawAxis(DeviceContext& dc) const;
    // Logical points of the band around the line, before conversion to client pixels.
    Rect BandLogical() const;
    void NotifyViews();

    Point dragFrom;  // last mouse point of a left or bottom handle drag (client pixels); not stored
};
