#pragma once
// A legend of the graph's traces: a box of rows, one per trace listed, each a sample of the
// trace's line (its pen) with its symbol (character, font and colour) in the middle, then the
// trace's name in the legend's font. It reads the traces when it draws, so a renamed or restyled
// trace shows at once; a deleted trace leaves its rows. Its position is the box's top-left corner
// (page inches); it is moved like any page object.
//
// A graph without a legend stores no Legend record: the class is an addition to the graph file.
#include <vector>

#include "document/DocumentDialogs.h"
#include "model/visibleobject.h"
#include "platform/FontDescription.h"

class AnzaDoc;
class Trace;

class Legend : public visibleobject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the visibleobject record; BYTE everyTrace (1: every trace of the document, in its
    // order); the list of listed traces (WORD count, then a reference per trace); the 50-byte
    // font; BYTE frame (1: a frame is drawn). A state record holds the same, references as
    // addresses.
    void Serialize(Archive& ar) override;

    // Used when loading: every trace, the default label font, framed, at (1, 1).
    Legend();

    // "Legend".
    void MakeDefaultName() override;
    void Draw(DeviceContext& dc) override;
    // As Draw, the trace lines as wide as they print.
    void Print(DeviceContext& dc) override;
    // The box through the owner's mapping; as it was without an owner.
    void ComputeBounds() override;
    void Recalculate() override { ComputeBounds(); }
    // Format Legend on the traces listed and their order, the font and the frame; taken on OK.
    bool EditProperties(const Dialogs& dialogs) override;
    // A trace removed or deleted leaves the list.
    std::unique_ptr<visibleobject> OnObjectRemoved(visibleobject* removed) override;
    void Forget(const visibleobject* gone) override;
    // replacement takes old's row (a trace given error bars, or its plain copy).
    void ReplaceTrace(const Trace* old, Trace& replacement);
    void ForgetLinks() override { traces.clear(); }

    // The traces the rows show, in row order: every trace of the owner's document, or those listed.
    std::vector<Trace*> Rows() const;
    // The box's size in logical units (width, height) with font selected on a measuring dc.
    Size BoxSize(DeviceContext& measuring) const;

    bool everyTrace = true;
    std::vector<Trace*> traces;  // not owned; the listed traces when not everyTrace
    FontDescription font;        // heights in 1/1000 inch
    bool frame = true;

private:
    // Every trace of the owner's document, in its order; none without an owner.
    std::vector<Trace*> AllTraces() const;
    void Render(DeviceContext& dc, bool printing);
};

// The legend font: the tick-label face and size of settings.
FontDescription DefaultLegendFont(const Settings& settings);

// Edit > Insert Legend: a legend of every trace, at the top right inside the axes of the first
// trace (0.1 inch in from both), added to document. Null when the document has no trace.
Legend* InsertLegend(AnzaDoc& document);
