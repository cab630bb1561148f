#pragma once
// A legend of the graph's traces: a box of rows, one per trace listed, each a sample of the
// trace's line (its pen) with its symbol (character, font and colour) in the middle, then the
// trace's name in the legend's font. It reads the traces when it draws, so a renamed or restyled
// trace shows at once; a deleted trace leaves its rows. Its position is the box's top-left corner
// (page inches); it is moved like any page object. Its handles scale it as a whole, as a label's
// do: fonts, symbols, margins and line samples take one percentage, so the rows always fit the
// box and keep their look; the side opposite the dragged one stays where it is.
//
// A graph without a legend stores no Legend record: the class is an addition to the graph file.
#include <vector>

#include "document/DocumentDialogs.h"
#include "model/scaleableobject.h"
#include "platform/FontDescription.h"

class AnzaDoc;
class Trace;

class Legend : public scaleableobject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the visibleobject record; BYTE everyTrace (1: every trace of the document, in its
    // order); the list of listed traces (WORD count, then a reference per trace); the 50-byte
    // font; BYTE frame (1: a frame is drawn); since schema 1, WORD scale (a schema 0 record
    // reads as 100). A state record holds the same, references as addresses.
    void Serialize(Archive& ar) override;

    // Used when loading: every trace, the default label font, framed, at (1, 1), 100 %.
    Legend();

    // The range of scale, percent: a tenth keeps a row's font a few points high at the least,
    // ten times fills a page.
    static constexpr int MinimumScale = 10;
    static constexpr int MaximumScale = 1000;

    // "Legend", or "Legend 2", "Legend 3"... when the owner's document has that name already.
    void MakeDefaultName() override;
    void Draw(DeviceContext& dc) override;
    // As Draw, the trace lines as wide as they print.
    void Print(DeviceContext& dc) override;
    // The box through the owner's mapping; as it was without an owner.
    void ComputeBounds() override;
    void Recalculate() override { ComputeBounds(); }
    // Format Legend on the traces listed and their order, the font, the frame and the scale;
    // taken on OK.
    bool EditProperties(const Dialogs& dialogs) override;
    // The base hit test, noting which side is dragged, where the opposite side lies and where
    // on the handle it was pressed.
    bool HitHandle(Point point) override;
    // Follows a handle drag to (x, y) client pixels: the scale that puts the dragged side there
    // (within MinimumScale .. MaximumScale), the opposite side staying; returns the new bounds.
    Rect ResizeTo(int y, int x) override;
    // A trace removed or deleted leaves the list.
    std::unique_ptr<visibleobject> OnObjectRemoved(visibleobject* removed) override;
    void Forget(const visibleobject* gone) override;
    // replacement takes old's row (a trace given error bars, or its plain copy).
    void ReplaceTrace(const Trace* old, Trace& replacement);
    void ForgetLinks() override { traces.clear(); }

    // The traces the rows show, in row order: every trace of the owner's document, or those listed.
    std::vector<Trace*> Rows() const;
    // The box's size in logical units (width, height) at percent (the legend's scale by
    // default), measured on measuring.
    Size BoxSize(DeviceContext& measuring) const { return BoxSize(measuring, scale); }
    Size BoxSize(DeviceContext& measuring, int percent) const;

    bool everyTrace = true;
    std::vector<Trace*> traces;  // not owned; the listed traces when not everyTrace
    FontDescription font;        // heights in 1/1000 inch
    bool frame = true;
    int scale = 100;  // percent of every size of the box, MinimumScale .. MaximumScale

private:
    // The side a handle drag moves, in the order of Handles().
    enum class Side { Top, Bottom, Left, Right };
    Side dragged = Side::Right;
    int fixedPixel = 0;    // the opposite side during a drag, client pixels
    int fixedLogical = 0;  // the same side in page logical units
    Point pressOffset;     // the press from the grab point, so the side moves by the mouse's way

    // Every trace of the owner's document, in its order; none without an owner.
    std::vector<Trace*> AllTraces() const;
    void Render(DeviceContext& dc, bool printing);
};

// The legend font: the tick-label face and size of settings.
FontDescription DefaultLegendFont(const Settings& settings);

// Edit > Insert Legend: a legend of every trace, at the top right inside the axes of the first
// trace (0.1 inch in from both), added to document. Null when the document has no trace.
Legend* InsertLegend(AnzaDoc& document);
