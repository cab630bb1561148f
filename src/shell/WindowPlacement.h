#pragma once
// The main window's placement as "WinPos" keeps it: "flags,show,minX,minY,maxX,maxY,left,top,
// right,bottom" ("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d"). flags is 2 when the window is to be restored
// maximised, 0 otherwise; show is the show command (1 normal, 2 minimised, 3 maximised); the
// rectangle is the normal (not maximised) placement in screen pixels.
#include <optional>
#include <string>

struct WindowPlacement {
    static constexpr unsigned RestoreToMaximized = 2;
    static constexpr unsigned ShowNormal = 1;
    static constexpr unsigned ShowMinimized = 2;
    static constexpr unsigned ShowMaximized = 3;
    // The largest coordinate taken, in screen pixels: far beyond any desktop, and small enough
    // that sizes and centres computed from a rectangle cannot overflow.
    static constexpr int MaxCoordinate = 1 << 20;

    unsigned flags = 0;
    unsigned showCommand = ShowNormal;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// The placement in the text, or nothing unless all ten values are read as numbers that fit,
// the coordinates within MaxCoordinate of 0 (anything after the tenth is ignored).
std::optional<WindowPlacement> ParsePlacement(const std::string& text);
std::string FormatPlacement(const WindowPlacement& placement);
