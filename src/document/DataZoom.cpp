/*
 * Applies or undoes a zoom trace by trace, refreshing and marking the document only when a trace
 * took part.
 */
#include "document/DataZoom.h"

#include <algorithm>
#include <vector>

#include "data/Trace.h"
#include "document/AnzaDoc.h"

bool DataZoom(AnzaDoc& document, const Rect& focusRect)
{
    bool zoomed = false;
    // Zoom stands left of the || so that it runs for every trace, even after one has zoomed.
    for (Trace* trace : document.GetTraces())
        zoomed = trace->Zoom(focusRect) || zoomed;
    if (zoomed) {
        document.Refresh();
        document.SetModifiedFlag();
    }
    return zoomed;
}

bool CanUnzoom(const AnzaDoc& document)
{
    const std::vector<Trace*> traces = document.GetTraces();
    return std::ranges::any_of(traces, [](const Trace* trace) { return trace->HasZoom(); });
}

bool DataUnzoom(AnzaDoc& document)
{
    const std::vector<Trace*> traces = document.GetTraces();
    bool unzoomed = false;
    // If two traces share an axis at 0..10, the first saves 0..10 and the second the zoomed 2..5;
    // undoing the second first ends at 0..10.
    for (auto it = traces.rbegin(); it != traces.rend(); ++it) {
        Trace* trace = *it;
        if (trace->HasZoom()) {
            trace->Unzoom();
            unzoomed = true;
        }
    }
    if (unzoomed) {
        document.Refresh();
        document.SetModifiedFlag();
    }
    return unzoomed;
}
