/*
 * Keeps a list of trace names with their object ids, and one chosen name. A trace is looked up by
 * id in the live object list at each use, so no pointer is stored.
 */
#include "document/TraceSnapshot.h"

#include "data/Trace.h"
#include "document/AnzaDoc.h"

TraceSnapshot::TraceSnapshot(const AnzaDoc& document) : objects(document.objects)
{
    for (const auto& [name, trace] : document.GetTraceMap())
        traces.emplace(name, trace->Id());
    ChooseFirst();
}

std::vector<std::string> TraceSnapshot::Names() const
{
    std::vector<std::string> names;
    names.reserve(traces.size());
    for (const auto& [name, id] : traces)
        names.push_back(name);
    return names;
}

Trace* TraceSnapshot::Chosen() const
{
    const auto it = traces.find(chosenName);
    return it == traces.end() ? nullptr : dynamic_cast<Trace*>(objects.Find(it->second));
}

bool TraceSnapshot::ChosenGone() const { return traces.contains(chosenName) && !Chosen(); }

bool TraceSnapshot::Choose(const std::string& name)
{
    if (!traces.contains(name))
        return false;
    chosenName = name;
    return true;
}

Trace* TraceSnapshot::Revalidate()
{
    // Each pass erases one name, so the loop ends at a trace still present or with an empty map,
    // for which ChosenGone is false.
    while (ChosenGone()) {
        traces.erase(chosenName);
        ChooseFirst();
    }
    return Chosen();
}

void TraceSnapshot::ChooseFirst() { chosenName = traces.empty() ? std::string() : traces.begin()->first; }
