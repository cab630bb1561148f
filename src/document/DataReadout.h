#pragma once
// The logic of the data readout window: for every mouse move over the view, the cursor position
// in the chosen trace's data coordinates and the data point nearest to it, marked on the trace.
// The window shows the fields and calls these operations; the traces are not owned, and the view
// closes its readouts before it deletes objects.
#include <optional>
#include <string>

#include "document/TraceSnapshot.h"
#include "data/Trace.h"
#include "platform/Geometry.h"

class DeviceContext;

// The texts of the window's four fields, each a number as "%g" writes it (at most 13 characters).
struct ReadoutFields {
    std::string cursorX;  // 111
    std::string cursorY;  // 112
    std::string dataX;    // 113; empty when the trace has no data point
    std::string dataY;    // 114
};

// Every dc below is a context of the view's window with the page mapping prepared, on which the
// trace's data-cursor mark is drawn.
class DataReadout {
public:
    // Lists the document's traces as they are now; the first is chosen.
    explicit DataReadout(const AnzaDoc& document);

    const TraceSnapshot& Traces() const { return traces; }
    // The data point last marked on the chosen trace; nothing while no mark is drawn.
    const std::optional<DataPoint>& Marked() const { return marked; }

    // One mouse move (client pixels of the view): the cursor through the chosen trace's
    // DeviceToData, its nearest data point, and the mark moved there when its X changed. Nothing
    // when no trace is listed.
    std::optional<ReadoutFields> MouseMove(DeviceContext& dc, Point mouse);
    // Another trace chosen in the list: the mark on the previous one is erased. False, changing
    // nothing, for a name not listed.
    bool Choose(DeviceContext& dc, const std::string& name);
    // The window closes: the mark on the chosen trace is erased.
    void Close(DeviceContext& dc);

private:
    TraceSnapshot traces;
    std::optional<DataPoint> marked;
};
