#pragma once
// Points inside the 16-bit range as a long line keeps them (Point16), for the drawing calls
// that take such lines.
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Geometry.h"

inline std::vector<Point16> Points16(std::span<const Point> points)
{
    std::vector<Point16> narrow;
    narrow.reserve(points.size());
    for (const Point p : points) {
        assert(p.x == int16_t(p.x) && p.y == int16_t(p.y) && "Points16: keep the points inside the 16-bit range");
        narrow.push_back({int16_t(p.x), int16_t(p.y)});
    }
    return narrow;
}
