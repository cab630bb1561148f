#pragma once
// How a collected LineTo run of a solid pen drawn by copying is cut down (see DeviceContext.h):
// pixels covered twice look as covered once, so a group of consecutive device points that share
// their x (a column group) or their y (a row group) and are joined by straight steps along the
// other coordinate covers one span, from its lowest to its highest point. A group of more than
// GroupKept points is replaced by its first point, the extreme nearer to it, the other extreme
// and its last point (a point equal to the one before it left out), which reach the same pixels.
// The run's last group is kept whole, since its last pixel is left out only where no other step
// reaches it.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Mapping.h"

// Groups of up to this many points are kept as they are.
inline constexpr size_t GroupKept = 4;

// Replaces run[i .. j - 1], one column (column) or row group, by its reduced points written from
// run[out] on; returns the new end of the output (out <= i).
size_t ReduceGroup(std::vector<Point>& run, size_t i, size_t j, size_t out, bool column);

// Reduces every column group, then every row group, of a whole run.
void CollapseStraightRuns(std::vector<Point>& run);

// Points per chunk when ExtendCollapsedRun shares its work out: a chunk of points fits in a
// core's second-level cache.
inline constexpr size_t CollapseChunkPoints = size_t(1) << 16;

// Continues run, whose pen's runs are collapsed, by a LineTo to each of points (logical units)
// through mapping, with the result of doing so point by point: each device point equal to the one
// before it dropped, and each column group reduced as soon as a point of another column closes it;
// groupStart is the index of the run's last (open) column group before and after. run is not
// empty. Device points are not kept for the points of a group past its first few: the group's
// extremes are the mapped extremes of its logical y (the mapping is monotone), and its last point
// is mapped once. Points are taken in chunks of chunkPoints, reduced on up to threads threads and
// joined in order, so the run does not depend on either number.
void ExtendCollapsedRun(std::vector<Point>& run, size_t& groupStart, const Mapping& mapping,
                        std::span<const Point16> points, int threads, size_t chunkPoints = CollapseChunkPoints);
