#include "platform/CollapseRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/ParallelFor.h"

namespace {

// A group's first, lowest, highest and last point along its direction (y for a column, x for a
// row).
struct GroupEnds {
    Point first, low, high, last;
};

// The reduced points of a group: first, the extreme nearer to it, the other extreme, last, each
// unless equal to the one before it (the point before the group lies in another column or row,
// so it never equals the first). Writes up to four points to dest; returns how many.
template <bool column> size_t ReducedPoints(const GroupEnds& g, Point* dest)
{
    // 64-bit: device coordinates span the whole int range, so their differences may not fit it.
    const auto along = [](Point p) { return int64_t(column ? p.y : p.x); };
    const bool lowFirst = along(g.first) - along(g.low) <= along(g.high) - along(g.first);
    size_t n = 0;
    for (const Point p : {g.first, lowFirst ? g.low : g.high, lowFirst ? g.high : g.low, g.last})
        if (n == 0 || dest[n - 1] != p)
            dest[n++] = p;
    return n;
}

template <bool column> size_t Reduce(std::vector<Point>& run, size_t i, size_t j, size_t out)
{
    const auto along = [](Point p) { return column ? p.y : p.x; };
    GroupEnds g{run[i], run[i], run[i], run[j - 1]};
    for (size_t k = i; k < j; ++k) {
        if (along(run[k]) < along(g.low))
            g.low = run[k];
        if (along(run[k]) > along(g.high))
            g.high = run[k];
    }
    std::array<Point, 4> reduced;
    const size_t n = ReducedPoints<column>(g, reduced.data());
    std::copy_n(reduced.begin(), n, run.begin() + std::ptrdiff_t(out));
    return out + n;
}

template <bool column> void CollapseGroups(std::vector<Point>& run)
{
    const auto same = [](Point a, Point b) { return column ? a.x == b.x : a.y == b.y; };
    size_t out = 0;
    size_t i = 0;
    while (i < run.size()) {
        size_t j = i + 1;
        while (j < run.size() && same(run[j], run[i]))
            ++j;
        if (j - i <= GroupKept || j == run.size()) {
            std::copy(run.begin() + std::ptrdiff_t(i), run.begin() + std::ptrdiff_t(j), run.begin() + std::ptrdiff_t(out));
            out += j - i;
        } else {
            out = Reduce<column>(run, i, j, out);
        }
        i = j;
    }
    run.resize(out);
}

// A column group as far as a chunk of points has seen it, in device pixels. Its points are the
// device points that differ from the one before; count stops at GroupKept + 1, past which only
// the ends matter.
struct ColumnGroup {
    // begin of a group whose first points were already in the run.
    static constexpr size_t InRun = std::numeric_limits<size_t>::max();

    int x = 0;
    int firstY = 0;
    int lastY = 0;
    int lowY = 0;
    int highY = 0;
    size_t count = 0;
    std::array<int, GroupKept> ys{};  // the points' y while count <= GroupKept
    size_t begin = 0;                 // index of the first point in the points drawn, or InRun

    void Start(int deviceX, int y, size_t at)
    {
        x = deviceX;
        firstY = lastY = lowY = highY = y;
        count = 1;
        ys[0] = y;
        begin = at;
    }
    // A point of the column with another y than the last one.
    void Add(int y)
    {
        if (count < GroupKept)
            ys[count] = y;
        count = std::min(count + 1, GroupKept + 1);
        lastY = y;
    }
    // Appends next, the group's continuation in the same column.
    void Join(const ColumnGroup& next)
    {
        const size_t repeated = lastY == next.firstY ? 1 : 0;
        for (size_t k = repeated; k < next.count && count < GroupKept + 1; ++k)
            Add(k < GroupKept ? next.ys[k] : next.lastY);
        lastY = next.lastY;
        lowY = std::min(lowY, next.lowY);
        highY = std::max(highY, next.highY);
    }
    // The group closed by a point of another column, as AddSegment leaves it in the run.
    void AppendClosed(std::vector<Point>& run) const
    {
        if (count <= GroupKept) {
            for (size_t k = 0; k < count; ++k)
                run.push_back({x, ys[k]});
            return;
        }
        std::array<Point, 4> reduced;
        const size_t n = ReducedPoints<true>({{x, firstY}, {x, lowY}, {x, highY}, {x, lastY}}, reduced.data());
        run.insert(run.end(), reduced.begin(), reduced.begin() + std::ptrdiff_t(n));
    }
};

// A chunk's share of the run: its first group (which may continue the group before the chunk),
// the closed groups after it as the run holds them, and its last group when that is another one.
struct ChunkRun {
    ColumnGroup head;
    std::vector<Point> middle;
    std::optional<ColumnGroup> tail;
};

// Reduces points[first .. last - 1]. Without mapEveryY a group's y is mapped only while it has
// few points; its extremes come from its logical extremes, which needs a mapping monotone on the
// chunk's logical y: false is returned when it is not (the chunk is then to be scanned with
// mapEveryY).
template <bool mapEveryY>
bool ScanChunk(const Mapping& mapping, const PointMapper& device, std::span<const Point16> points, size_t first,
               size_t last, ChunkRun& out)
{
    bool haveHead = false;
    ColumnGroup group;
    int lowLogical = 0;   // logical y extremes of the group
    int highLogical = 0;
    int lastLogical = 0;
    int chunkLow = std::numeric_limits<int>::max();
    int chunkHigh = std::numeric_limits<int>::min();
    const auto start = [&](Point p, int deviceX, size_t at) {
        group.Start(deviceX, device.YToDevice(p.y), at);
        lowLogical = highLogical = lastLogical = p.y;
    };
    const auto finish = [&] {
        chunkLow = std::min(chunkLow, lowLogical);
        chunkHigh = std::max(chunkHigh, highLogical);
        if (!mapEveryY) {
            const int a = device.YToDevice(lowLogical);
            const int b = device.YToDevice(highLogical);
            group.lowY = std::min(a, b);
            group.highY = std::max(a, b);
            group.lastY = device.YToDevice(lastLogical);
        }
        if (!haveHead) {
            out.head = group;
            haveHead = true;
            return;
        }
        if (out.tail)
            out.tail->AppendClosed(out.middle);
        out.tail = group;
    };

    Point previous = points[first];
    start(previous, device.XToDevice(previous.x), first);
    for (size_t i = first + 1; i < last; ++i) {
        const Point p = points[i];
        if (p == previous)
            continue;
        if (p.x != previous.x) {
            const int deviceX = device.XToDevice(p.x);
            if (deviceX != group.x) {
                finish();
                start(p, deviceX, i);
                previous = p;
                continue;
            }
        }
        previous = p;
        lastLogical = p.y;
        lowLogical = std::min(lowLogical, p.y);
        highLogical = std::max(highLogical, p.y);
        if (mapEveryY || group.count <= GroupKept) {
            const int y = device.YToDevice(p.y);
            if (y != group.lastY)
                group.Add(y);
            if (mapEveryY) {
                group.lowY = std::min(group.lowY, y);
                group.highY = std::max(group.highY, y);
            }
        }
    }
    finish();
    return mapEveryY || mapping.YMonotoneOn(chunkLow, chunkHigh);
}

ChunkRun ReduceChunk(const Mapping& mapping, const PointMapper& device, std::span<const Point16> points, size_t first,
                     size_t last)
{
    ChunkRun chunk;
    if (!ScanChunk<false>(mapping, device, points, first, last, chunk)) {
        chunk = ChunkRun{};
        ScanChunk<true>(mapping, device, points, first, last, chunk);
    }
    return chunk;
}

}

size_t ReduceGroup(std::vector<Point>& run, size_t i, size_t j, size_t out, bool column)
{
    return column ? Reduce<true>(run, i, j, out) : Reduce<false>(run, i, j, out);
}

void CollapseStraightRuns(std::vector<Point>& run)
{
    CollapseGroups<true>(run);
    CollapseGroups<false>(run);
}

void ExtendCollapsedRun(std::vector<Point>& run, size_t& groupStart, const Mapping& mapping,
                        std::span<const Point16> points, int threads, size_t chunkPoints)
{
    if (points.empty())
        return;
    // The run's open group becomes the group the chunks continue.
    const std::vector<Point> inRun(run.begin() + std::ptrdiff_t(groupStart), run.end());
    run.resize(groupStart);
    ColumnGroup group;
    group.Start(inRun.front().x, inRun.front().y, ColumnGroup::InRun);
    for (size_t k = 1; k < inRun.size(); ++k) {
        group.Add(inRun[k].y);
        group.lowY = std::min(group.lowY, inRun[k].y);
        group.highY = std::max(group.highY, inRun[k].y);
    }

    const PointMapper device(mapping);
    const size_t chunkCount = (points.size() + chunkPoints - 1) / chunkPoints;
    std::vector<ChunkRun> chunks(chunkCount);
    ParallelFor(int(chunkCount), threads, [&](int c) {
        const size_t first = size_t(c) * chunkPoints;
        chunks[size_t(c)] = ReduceChunk(mapping, device, points, first, std::min(points.size(), first + chunkPoints));
    });

    for (ChunkRun& chunk : chunks) {
        if (chunk.head.x == group.x) {
            group.Join(chunk.head);
        } else {
            group.AppendClosed(run);
            group = chunk.head;
        }
        if (chunk.tail) {
            group.AppendClosed(run);
            run.insert(run.end(), chunk.middle.begin(), chunk.middle.end());
            group = *chunk.tail;
        }
        chunk = ChunkRun{};
    }

    // The open group is kept whole; past its first few points its points are mapped again.
    groupStart = run.size();
    if (group.count <= GroupKept) {
        for (size_t k = 0; k < group.count; ++k)
            run.push_back({group.x, group.ys[k]});
        return;
    }
    size_t next = group.begin;
    if (group.begin == ColumnGroup::InRun) {
        run.insert(run.end(), inRun.begin(), inRun.end());
        next = 0;
    }
    for (; next < points.size(); ++next) {
        const Point p = device.ToDevice(points[next]);
        if (run.size() == groupStart || run.back() != p)
            run.push_back(p);
    }
}
