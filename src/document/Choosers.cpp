/*
 * Turns a name picked in a dialog back into the trace or axis it stands for. The map supplies both
 * the names listed and the lookup afterwards, so the pointer returned is one the map already held.
 */
#include "document/Choosers.h"

#include <optional>

#include "axes/AxisDialogs.h"
#include "data/TraceDialogs.h"
#include "document/AnzaDoc.h"
#include "model/ListBoxOrder.h"

namespace {
template <class T>
T* Find(const std::map<std::string, T*>& map, const std::optional<std::string>& chosen)
{
    if (!chosen)
        return nullptr;
    // find, unlike operator[], adds no null entry for an unknown name.
    const auto it = map.find(*chosen);
    return it == map.end() ? nullptr : it->second;
}
}

std::vector<std::string> ChooserNames(const std::map<std::string, Trace*>& traces) { return ListBoxNames(traces); }

std::vector<std::string> ChooserNames(const std::map<std::string, Axis*>& axes) { return ListBoxNames(axes); }

Trace* SelectDataSet(const std::map<std::string, Trace*>& traces, const Dialogs& dialogs)
{
    return Find(traces, dialogs.traces.SelectDataSet(ListBoxNames(traces)));
}

Axis* SelectAxis(const std::map<std::string, Axis*>& axes, const Dialogs& dialogs)
{
    return Find(axes, dialogs.axes.SelectAxis(ListBoxNames(axes)));
}

Trace* ChooseTrace(const AnzaDoc& document, const Dialogs& dialogs)
{
    const std::vector<Trace*> traces = document.GetTraces();
    // With no traces this test fails too, so the dialog still opens, on an empty list.
    if (traces.size() == 1)
        return traces.front();
    return SelectDataSet(document.GetTraceMap(), dialogs);
}
