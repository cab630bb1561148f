#include "document/TraceSnapshot.h"

#include "data/Trace.h"
#include "document/AnzaDoc.h"

TraceSnapshot::TraceSnapshot(const AnzaDoc& document) : traces(document.GetTraceMap()) { ChooseFirst(); }

std::vector<std::string> TraceSnapshot::Names() const
{
    std::vector<std::string> names;
    names.reserve(traces.size());
    for (const auto& [name, trace] : traces)
        names.push_back(name);
    return names;
}

Trace* TraceSnapshot::Chosen() const
{
    const auto it = traces.find(chosenName);
    return it == traces.end() ? nullptr : it->second;
}

bool TraceSnapshot::Choose(const std::string& name)
{
    if (!traces.contains(name))
        return false;
    chosenName = name;
    return true;
}

Trace* TraceSnapshot::Revalidate(const AnzaDoc& document)
{
    for (Trace* trace = Chosen(); trace && !document.objects.Contains(trace); trace = Chosen()) {
        traces.erase(chosenName);
        ChooseFirst();
    }
    return Chosen();
}

void TraceSnapshot::ChooseFirst() { chosenName = traces.empty() ? std::string() : traces.begin()->first; }
