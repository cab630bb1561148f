#include "platform/DashWalk.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <new>
#include <numeric>
#include <optional>
#include <utility>

#include "base/ParallelFor.h"

namespace {

// The length in pixels of a segment of device steps dx, dy.
double SegmentLength(double dx, double dy)
{
    return dx == 0 ? std::abs(dy) : dy == 0 ? std::abs(dx) : std::hypot(dx, dy);
}

}

std::span<const int> DashPattern(PenStyle style)
{
    static constexpr std::array<int, 2> dash{18, 6};
    static constexpr std::array<int, 2> dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    case PenStyle::Solid:
    case PenStyle::Null: break;
    }
    return {};
}

DashWalker::DashWalker(std::span<const int> pattern, double phase, int rowLow, int rowHigh)
    : pattern(pattern), rowLow(rowLow), rowHigh(std::max(rowLow, rowHigh))
{
    assert(!pattern.empty() && "a dash walker needs a pattern");
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    into = std::fmod(phase, period);
    if (into < 0)
        into += period;
    while (into >= pattern[entry]) {
        into -= pattern[entry];
        entry = (entry + 1) % pattern.size();
    }
    // A line starting inside a dash draws from its first point on; a dash whose last pixel lies
    // at the first point has ended there, as Add ends it.
    open = entry % 2 == 0 && into < pattern[entry] - 1;
    startedOpen = open;
}

double DashWalker::Phase() const
{
    double phase = into;
    for (size_t k = 0; k < entry; ++k)
        phase += pattern[k];
    return phase;
}

void DashWalker::Join(DashWalker&& next)
{
    EndGroup();
    DashPieces joined = std::move(pieces);
    size_t skip = 0;  // next's first point, where it repeats the open piece's last
    const bool openHasPoints = joined.points.size() > (joined.ends.empty() ? 0 : joined.ends.back());
    if (open && openHasPoints) {
        if (!next.startedOpen)
            joined.ends.push_back(uint32_t(joined.points.size()));
        else if (!next.pieces.points.empty() && next.pieces.points.front() == joined.points.back())
            skip = 1;
    }
    const auto base = uint32_t(joined.points.size() - skip);
    joined.points.insert(joined.points.end(), next.pieces.points.begin() + std::ptrdiff_t(skip), next.pieces.points.end());
    for (const uint32_t end : next.pieces.ends)
        joined.ends.push_back(base + end);
    *this = std::move(next);
    pieces = std::move(joined);
}

void WalkOn(DashWalker& walker, Point from, const Mapping& mapping, std::span<const Point16> points, int threads,
            size_t chunkPoints)
{
    const PointMapper device(mapping);
    const size_t chunkCount = (points.size() + chunkPoints - 1) / chunkPoints;
    // Each chunk is mapped once, into its thread's buffer, and its length published; it is walked
    // from the buffer once the lengths of the chunks before it are known. Chunks are handed out in
    // order and their lengths wait for nothing, so the wait ends.
    std::vector<double> lengths(chunkCount);
    std::vector<std::atomic<bool>> known(chunkCount);  // false until lengths[c] is set
    const double start = walker.Phase();
    std::vector<std::optional<DashWalker>> walkers(chunkCount);
    ParallelFor(int(chunkCount), threads, [&](int index) {
        const size_t c = size_t(index);
        const size_t first = c * chunkPoints;
        const size_t end = std::min(first + chunkPoints, points.size());
        const auto publish = [&](double length) {
            lengths[c] = length;
            known[c].store(true, std::memory_order_release);
            known[c].notify_all();
        };
        thread_local std::vector<Point> mapped;
        try {
            mapped.resize(end - first + 1);
        } catch (const std::bad_alloc&) {
            publish(0.0);  // the chunks after it must not wait for it; the walk fails
            throw;
        }
        mapped[0] = first == 0 ? from : device.ToDevice(points[first - 1]);
        double length = 0.0;
        for (size_t i = first; i < end; ++i) {
            const Point a = mapped[i - first];
            const Point b = device.ToDevice(points[i]);
            mapped[i - first + 1] = b;
            length += SegmentLength(double(b.x) - a.x, double(b.y) - a.y);
        }
        publish(length);
        // The phase at the chunk's first point, summed in the order of the line.
        double phase = start;
        for (size_t k = 0; k < c; ++k) {
            known[k].wait(false, std::memory_order_acquire);
            phase += lengths[k];
        }
        DashWalker& w = c == 0 ? walker : walkers[c].emplace(walker.StartedAt(phase));
        for (size_t i = 1; i < mapped.size(); ++i)
            w.Add(mapped[i - 1], mapped[i], true);
    });
    for (size_t c = 1; c < chunkCount; ++c)
        walker.Join(std::move(*walkers[c]));
}

bool DashWalker::OpenHasPoints() const
{
    return pieces.points.size() > (pieces.ends.empty() ? 0 : pieces.ends.back());
}

// Appends p to the open piece unless it ends there already.
void DashWalker::Push(Point p)
{
    if (OpenHasPoints() && pieces.points.back() == p)
        return;
    pieces.points.push_back(p);
}

void DashWalker::Cover(int a, int b)
{
    const int low = std::max(std::min(a, b), rowLow);
    const int high = std::min(std::max(a, b), rowHigh - 1);
    if (low > high)
        return;
    ++cover[size_t(low - rowLow)];
    --cover[size_t(high - rowLow + 1)];
    coverLow = std::min(coverLow, low - rowLow);
    coverHigh = std::max(coverHigh, high - rowLow);
}

// A drawn part begins in (or continues into) a segment of the column group.
void DashWalker::NewPart(Point from)
{
    if (!vertical || dense || ++groupParts <= ColumnPartsKept)
        return;
    dense = true;
    if (cover.empty()) {
        cover.assign(size_t(rowHigh - rowLow + 1), 0);
        turns.assign(cover.size(), 0);
    }
    coverLow = rowHigh - rowLow;
    coverHigh = -1;
    if (OpenHasPoints())
        pieces.ends.push_back(uint32_t(pieces.points.size()));
    partY = from.y;
}

void DashWalker::StartAt(Point p)
{
    open = true;
    partStart = p;
    partThroughPoint = false;
    NewPart(p);
    if (vertical && dense)
        partY = p.y;
    else
        Push(p);
}

void DashWalker::EndAt(Point p)
{
    open = false;
    if (vertical && dense) {
        Cover(partY, p.y);
        return;
    }
    Push(p);
    pieces.ends.push_back(uint32_t(pieces.points.size()));
}

void DashWalker::ContinueTo(Point p)
{
    if (vertical && dense) {
        Cover(partY, p.y);
        partY = p.y;
        return;
    }
    Push(p);
}

// The dash being walked turns back at p, the group's point the segment now walked starts at. It
// joins its segments there only when it reaches a pixel on each side of p (its ends are rounded
// to pixels, a dash may begin or end on p).
void DashWalker::MarkTurn(Point p)
{
    const double lastAt = std::max(0.0, pattern[entry] - 1 - into);
    if ((!partThroughPoint && partStart == p) || lastAt < 0.5 || p.y < rowLow || p.y >= rowHigh)
        return;
    turns[size_t(p.y - rowLow)] |= lastY < lastFromY ? TurnUp : TurnDown;
}

void DashWalker::EndGroup()
{
    if (!inGroup)
        return;
    inGroup = false;
    if (!dense)
        return;
    dense = false;
    // A span whose end row a dash turned at keeps that turn (a step back from it), so that the
    // join reaches past the row as the dash's own does on a scaled surface.
    int depth = 0;
    for (int r = coverLow; r <= coverHigh + 1; ++r) {
        const int before = depth;
        depth += cover[size_t(r)];
        if (before == 0 && depth > 0) {
            if (turns[size_t(r)] & TurnUp)
                pieces.points.push_back({groupX, rowLow + r + 1});
            pieces.points.push_back({groupX, rowLow + r});
        } else if (before > 0 && depth == 0) {
            pieces.points.push_back({groupX, rowLow + r - 1});
            if (turns[size_t(r - 1)] & TurnDown)
                pieces.points.push_back({groupX, rowLow + r - 2});
            pieces.ends.push_back(uint32_t(pieces.points.size()));
        }
    }
    for (int r = coverLow; r <= coverHigh + 1; ++r) {
        cover[size_t(r)] = 0;
        turns[size_t(r)] = 0;
    }
    // A dash running on out of the column continues from the group's last point, the pixel
    // before it in the column included, so that it turns there as the whole dash does.
    if (open) {
        pieces.points.push_back({groupX, lastY + (lastY > lastFromY ? -1 : 1)});
        pieces.points.push_back({groupX, lastY});
    }
}

// Runs the pattern on along a segment of length pixels from the walk's phase: the open dash ends
// on its last pixel at t (ends(t)) or runs on past the segment's end (runsOn()), and a dash
// begins at t (starts(t)); at the end the phase has advanced by length.
template <class RunsOn, class Ends, class Starts>
void DashWalker::WalkSegment(double length, RunsOn runsOn, Ends ends, Starts starts)
{
    double t = 0.0;  // pixels of the segment walked
    for (;;) {
        const double entryLength = pattern[entry];
        if (entry % 2 == 0 && open) {
            const double lastAt = t + std::max(0.0, entryLength - 1 - into);
            if (lastAt > length) {
                runsOn();
                into += length - t;
                return;
            }
            ends(lastAt);
        }
        const double remaining = entryLength - into;
        if (t + remaining > length) {
            into += length - t;
            return;
        }
        t += remaining;
        into = 0.0;
        if (++entry == pattern.size())
            entry = 0;
        if (entry % 2 == 0)
            starts(t);
    }
}

// A segment continuing a column group whose parts go to cover, as Add walks it (most of the
// segments of a dense line).
void DashWalker::AddDense(Point from, Point to)
{
    if (open) {
        if ((lastY < lastFromY) != (to.y < from.y))
            MarkTurn(from);
        partThroughPoint = true;
    }
    lastFromY = from.y;
    lastY = to.y;
    const int step = to.y > from.y ? 1 : -1;
    const double length = std::abs(to.y - from.y);
    const auto rowAt = [&](double t) { return from.y + step * int(t + 0.5); };
    WalkSegment(
        length,
        [&] {
            Cover(partY, to.y);
            partY = to.y;
        },
        [&](double lastAt) {
            open = false;
            Cover(partY, rowAt(lastAt));
        },
        [&](double t) {
            open = true;
            partStart = {from.x, rowAt(t)};
            partThroughPoint = false;
            partY = partStart.y;
        });
}

void DashWalker::Add(Point from, Point to, bool merge)
{
    if (from == to)
        return;
    if (merge && dense && from.x == to.x && from.x == groupX) {
        vertical = true;
        AddDense(from, to);
        return;
    }
    vertical = merge && from.x == to.x;
    const bool continuesGroup = vertical && inGroup && groupX == from.x;
    if (!continuesGroup) {
        EndGroup();
        if (vertical) {
            inGroup = true;
            groupX = from.x;
            groupParts = 0;
        }
    }
    if (open) {
        NewPart(from);
        if (!dense || !vertical)
            Push(from);
        else if (continuesGroup && (lastY < lastFromY) != (to.y < from.y))
            MarkTurn(from);
        partThroughPoint = true;
    }
    lastFromY = from.y;
    lastY = to.y;

    const double dx = double(to.x) - from.x;
    const double dy = double(to.y) - from.y;
    const double length = SegmentLength(dx, dy);
    // Rounded half away from zero, as std::lround does, without its call.
    const auto rounded = [](double v) { return v >= 0 ? int(v + 0.5) : -int(0.5 - v); };
    const auto at = [&](double t) {
        return Point{from.x + rounded(dx * t / length), from.y + rounded(dy * t / length)};
    };
    WalkSegment(
        length, [&] { ContinueTo(to); }, [&](double lastAt) { EndAt(at(lastAt)); }, [&](double t) { StartAt(at(t)); });
}

void DashWalker::Finish()
{
    EndGroup();
    if (OpenHasPoints())
        pieces.ends.push_back(uint32_t(pieces.points.size()));
    open = false;
}
