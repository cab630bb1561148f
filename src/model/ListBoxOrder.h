#pragma once
// The order in which a sorted list box of the choosers shows names.
#include <map>
#include <string>
#include <vector>

// True when a sorts before b: ignoring the case of ASCII letters, then by byte value.
bool ListBoxLess(const std::string& a, const std::string& b);

// names in list-box order.
std::vector<std::string> ListBoxSorted(std::vector<std::string> names);

// The non-empty names of map in list-box order.
template <class T>
std::vector<std::string> ListBoxNames(const std::map<std::string, T*>& map)
{
    std::vector<std::string> names;
    for (const auto& entry : map)
        if (!entry.first.empty())
            names.push_back(entry.first);
    return ListBoxSorted(std::move(names));
}
