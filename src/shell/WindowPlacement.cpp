/*
 * Turns a window placement into ten comma-separated numbers and back; both directions must list
 * the fields in the same order.
 */
#include "shell/WindowPlacement.h"

#include <cstdio>

std::optional<WindowPlacement> ParsePlacement(const std::string& text)
{
    WindowPlacement p;
    // Text after the tenth number is ignored.
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &p.flags, &p.showCommand, &p.minX, &p.minY,
                    &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom) != 10)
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
