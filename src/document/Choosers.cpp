#include "document/Choosers.h"

#include <algorithm>
#include <optional>

#include "document/AnzaDoc.h"
#include "platform/Host.h"

namespace {
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool ListBoxLess(const std::string& a, const std::string& b)
{
    const auto folded = [](char l, char r) {
        return static_cast<unsigned char>(FoldCase(l)) < static_cast<unsigned char>(FoldCase(r));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    return a < b;
}

template <class T>
std::vector<std::string> Names(const std::map<std::string, T*>& map)
{
    std::vector<std::string> names;
    for (const auto& [name, object] : map)
        if (!name.empty())
            names.push_back(name);
    std::sort(names.begin(), names.end(), ListBoxLess);
    return names;
}

template <class T>
T* Find(const std::map<std::string, T*>& map, const std::optional<std::string>& chosen)
{
    if (!chosen)
        return nullptr;
    const auto it = map.find(*chosen);
    return it == map.end() ? nullptr : it->second;
}
}

std::vector<std::string> ChooserNames(const std::map<std::string, Trace*>& traces) { return Names(traces); }

std::vector<std::string> ChooserNames(const std::map<std::string, Axis*>& axes) { return Names(axes); }

Trace* SelectDataSet(const std::map<std::string, Trace*>& traces, Host& host)
{
    return Find(traces, host.SelectDataSet(Names(traces)));
}

Axis* SelectAxis(const std::map<std::string, Axis*>& axes, Host& host)
{
    return Find(axes, host.SelectAxis(Names(axes)));
}

Trace* ChooseTrace(const AnzaDoc& document, Host& host)
{
    const std::vector<Trace*> traces = document.GetTraces();
    if (traces.size() == 1)
        return traces.front();
    return SelectDataSet(document.GetTraceMap(), host);
}
