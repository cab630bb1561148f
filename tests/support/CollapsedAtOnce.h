#pragma once
// The collapse of a whole LineTo run at once, written out plainly as the oracle of the drawing
// surface's run collection: maximal groups of one shared coordinate (columns, then rows) of more
// than four points, the run's last group excepted, become first, nearer extreme, farther extreme,
// last, without a point equal to the one before.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// One pass: columns (column) or rows.
inline std::vector<Point> CollapsedGroups(const std::vector<Point>& run, bool column)
{
    const auto key = [column](Point p) { return column ? p.x : p.y; };
    const auto along = [column](Point p) { return int64_t(column ? p.y : p.x); };
    std::vector<Point> out;
    for (size_t i = 0, j = 0; i < run.size(); i = j) {
        for (j = i + 1; j < run.size() && key(run[j]) == key(run[i]);)
            ++j;
        if (j - i <= 4 || j == run.size()) {
            out.insert(out.end(), run.begin() + std::ptrdiff_t(i), run.begin() + std::ptrdiff_t(j));
            continue;
        }
        Point low = run[i], high = run[i];
        for (size_t k = i; k < j; ++k) {
            if (along(run[k]) < along(low))
                low = run[k];
            if (along(run[k]) > along(high))
                high = run[k];
        }
        const bool lowFirst = along(run[i]) - along(low) <= along(high) - along(run[i]);
        for (const Point p : {run[i], lowFirst ? low : high, lowFirst ? high : low, run[j - 1]})
            if (out.empty() || out.back() != p)
                out.push_back(p);
    }
    return out;
}

// Both passes.
inline std::vector<Point> CollapsedAtOnce(const std::vector<Point>& run)
{
    return CollapsedGroups(CollapsedGroups(run, true), false);
}

// The points without those equal to the one before.
inline std::vector<Point> Deduplicated(const std::vector<Point>& points)
{
    std::vector<Point> out;
    for (const Point p : points)
        if (out.empty() || out.back() != p)
            out.push_back(p);
    return out;
}
