#pragma once
// The order in which a sorted list box of the choosers shows names.
#include <map>
#include <string>
#include <vector>

// True when a sorts before b: ignoring the case of ASCII letters, then by byte value.
bool ListBoxLess(const std::string& a, const std::string& b);

// What a chooser's list box shows of names: the non-empty ones in list-box order (a name given
// twice is listed twice).
std::vector<std::string> ListBoxEntries(std::vector<std::string> names);

// The entries of the names of map.
template <class T>
std::vector<std::string> ListBoxNames(const std::map<std::string, T*>& map)
{
    std::vector<std::string> names;
    for (const auto& entry : map)
        names.push_back(entry.first);
    return ListBoxEntries(std::move(names));
}
