#pragma once
// The title of an axis: one line of text centred along the axis at distance inches from it, on
// the side away from the plot, rotated with a vertical axis. Its position always follows the
// axis. The document's list owns it; it and its axis point at each other and each clears the
// other's pointer when destroyed.
#include <string>

#include "model/visibleobject.h"
#include "platform/Color.h"
#include "platform/FontDescription.h"

class Axis;
struct Settings;

class AxisTitle : public visibleobject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the visibleobject record, the axis reference, text, distance, the 50-byte font,
    // color. Loading links the axis both ways; a title or axis already linked elsewhere is bad
    // index.
    void Serialize(Archive& ar) override;

    // Used when loading: at (1, 1), no axis, the default title font, the title spacing setting.
    AxisTitle();
    // The title of axis shown in view; axis must not have a title yet.
    AxisTitle(PageView* view, Axis& axis);
    AxisTitle(const AxisTitle&) = delete;
    AxisTitle& operator=(const AxisTitle&) = delete;
    ~AxisTitle() override;

    // The axis's name followed by " Title"; not made unique.
    void MakeDefaultName() override;
    // Recalculate (which after a layout pass finds everything as it is), then the text; nothing
    // without an axis.
    void Draw(DeviceContext& dc) override;
    // The text at the position as it is; nothing without an axis.
    void Print(DeviceContext& dc) override;
    // The rotated text box through the owner's mapping; left as it was without an owner or axis.
    void ComputeBounds() override;
    // UpdatePosition, then ComputeBounds: the title follows its axis.
    void Recalculate() override;
    // The Axis Title dialog on text, distance, font and colour, taken on OK; then, confirmed or
    // not, UpdatePosition and ComputeBounds.
    bool EditProperties(const Dialogs& dialogs) override;
    // Unlinks title and axis both ways, as deleting the title does.
    void Unlink() override { Detach(); }
    void ForgetLinks() override { axis = nullptr; }

    // AssignVisible, font, text, distance and color; not the axis.
    void AssignTitle(const AxisTitle& source);
    // Links this title and axis both ways (axis must have no other title), places the title,
    // turns the font with the axis (escapement -10 * angle) and names it.
    void AttachToAxis(Axis& axis);
    // The reference point: distance inches from the middle of the axis, perpendicular to it.
    void UpdatePosition();
    // The default title font: height -(titleSize * 1000 / 72) rounded, rotation-safe clipping,
    // the title face of settings.
    static FontDescription DefaultFont(const Settings& settings);

    Axis* axis = nullptr;   // not owned; the axis's title points back
    std::string text;
    FontDescription font;   // heights in 1/1000 inch; escapement carries the rotation
    Color color = 0;
    float distance = 0.0f;  // inches from the axis line, away from the plot

private:
    void OutputText(DeviceContext& dc);
    // The text box in logical units with the title font selected on dc.
    Rect BoxLogical(DeviceContext& dc) const;
    // The text's extent (w, h, logical units, in the font selected on dc), the axis direction
    // (c, s) and the reference point (tx, ty) in logical units.
    struct Placement {
        double w, h, c, s;
        int tx, ty;
    };
    Placement Place(DeviceContext& dc) const;
    void Detach();
};
