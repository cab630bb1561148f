#pragma once
// Integer points, sizes and rectangles of the drawing surface, in whatever units the caller states
// (logical units or device pixels). A rectangle is not normalised: with y up, top > bottom.
#include <algorithm>
#include <cstdint>

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A point of a long line kept in memory (a trace's points, which stay inside the 16-bit range):
// half the bytes of a Point. Reads as the Point it is.
struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
    constexpr operator Point() const { return {x, y}; }
    bool operator==(const Point16&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // True when the rectangle encloses no area in either orientation.
    bool IsEmpty() const { return left == right || top == bottom; }
    // The same rectangle with left <= right and top <= bottom.
    Rect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    bool operator==(const Rect&) const = default;
};
