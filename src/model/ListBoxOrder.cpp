/*
 * Filters and sorts names for a list box, with ListBoxLess as the order.
 */
#include "model/ListBoxOrder.h"

#include <algorithm>

namespace {
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}

bool ListBoxLess(const std::string& a, const std::string& b)
{
    const auto folded = [](char l, char r) {
        return static_cast<unsigned char>(FoldCase(l)) < static_cast<unsigned char>(FoldCase(r));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    // Reached when the names differ at most in case: "Ab" comes before "ab" by byte value, so only
    // identical names count as equivalent in the sort.
    return a < b;
}

std::vector<std::string> ListBoxEntries(std::vector<std::string> names)
{
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    std::sort(names.begin(), names.end(), ListBoxLess);
    return names;
}
