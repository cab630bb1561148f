#include "shell/WindowPlacement.h"

#include <charconv>
#include <cstdio>

namespace {
// Reads one number at text[at] (blanks before it allowed, as the C library's scanning allows them)
// into value and moves at past it; false when there is none or it does not fit.
template <typename Number> bool ReadNumber(const std::string& text, size_t& at, Number& value)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc())
        return false;
    at = size_t(end - text.data());
    return true;
}
}  // namespace

std::optional<WindowPlacement> ParsePlacement(const std::string& text)
{
    WindowPlacement p;
    int* const coordinates[] = {&p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom};
    size_t at = 0;
    const auto comma = [&text, &at] { return at < text.size() && text[at++] == ',' ; };
    if (!ReadNumber(text, at, p.flags) || !comma() || !ReadNumber(text, at, p.showCommand))
        return std::nullopt;
    for (int* coordinate : coordinates)
        if (!comma() || !ReadNumber(text, at, *coordinate) || *coordinate < -WindowPlacement::MaxCoordinate ||
            *coordinate > WindowPlacement::MaxCoordinate)
            return std::nullopt;
    return p;
}

std::string FormatPlacement(const WindowPlacement& p)
{
    // With 32-bit integers the longest text needs 118 characters, end mark included.
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY, p.maxX,
                  p.maxY, p.left, p.top, p.right, p.bottom);
    return text;
}
