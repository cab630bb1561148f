#pragma once
// A one-pixel patterned line cut into the pieces it draws. The pattern is walked along the line
// in device pixels, its phase advancing by each segment's length (Euclidean), so it runs on
// across the points: a dash of n pixels is the piece from its first point to the point n - 1
// pixels further along, both drawn; a gap follows. Each piece is a polyline of device points, all
// of them drawn, its last point included.
//
// A dense line runs up and down one device column many times, each run cut into dashes of a few
// pixels. Where a column group (consecutive points in one device column) has more than
// ColumnPartsKept drawn parts, the rest of the group's parts are reduced to the union of the rows
// they cover, drawn as a few vertical pieces; the pixels then differ from drawing every part only
// where a dash meets a joint, and a line with fewer points than the pixels it crosses never has
// such a group unless it runs that long within one column.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/CollapseRun.h"
#include "platform/Geometry.h"
#include "platform/Mapping.h"
#include "platform/PenDescription.h"

// The on, off, ... lengths of a one-pixel pen's pattern in pixels at 96 per inch; empty for a
// solid or null pen.
std::span<const int> DashPattern(PenStyle style);

// Drawn parts of a column group kept as they are.
inline constexpr int ColumnPartsKept = 16;

struct DashPieces {
    std::vector<Point> points;
    std::vector<uint32_t> ends;  // ends[k]: one past the last point of piece k in points

    void Clear()
    {
        points.clear();
        ends.clear();
    }
};

class DashWalker {
public:
    // pattern is not empty and outlives the walker; phase is the arc length (pixels) of the
    // pattern already run before the first point, taken modulo its period. Rows outside
    // rowLow .. rowHigh - 1 (the surface's) are left out of reduced column groups.
    DashWalker(std::span<const int> pattern, double phase, int rowLow, int rowHigh);

    // Adds the segment from -> to, from being the last point added (or the first of the line);
    // merge lets its column group be reduced.
    void Add(Point from, Point to, bool merge);
    // Ends the line: closes the open piece and the column group. The walker is then done.
    void Finish();

    // The pieces so far; a piece still open at the end of what was added is not among ends.
    const DashPieces& Pieces() const { return pieces; }
    // The phase after the points added, in [0, period).
    double Phase() const;
    // A walker of this one's pattern and rows starting at phase.
    DashWalker StartedAt(double phase) const { return DashWalker(pattern, phase, rowLow, rowHigh); }
    // Continues this walk by next, a walker started at the phase this one has come to and walked
    // on from the point this one ends on: next's pieces follow this one's (an open piece running
    // on into next's first) and this walker takes on next's state.
    void Join(DashWalker&& next);

private:
    void StartAt(Point p);
    void EndAt(Point p);
    void ContinueTo(Point p);
    void Push(Point p);
    bool OpenHasPoints() const;
    void NewPart(Point from);
    void AddDense(Point from, Point to);
    template <class RunsOn, class Ends, class Starts>
    void WalkSegment(double length, RunsOn runsOn, Ends ends, Starts starts);
    void MarkTurn(Point p);
    void EndGroup();
    void Cover(int a, int b);

    std::span<const int> pattern;
    int rowLow, rowHigh;
    size_t entry = 0;   // the pattern entry the walk is in (even: on)
    double into = 0.0;  // pixels of that entry already run
    bool open = false;
    bool startedOpen = false;  // the first point added lies inside a dash
    DashPieces pieces;

    // The column group of the last vertical segments added with merge.
    bool inGroup = false;
    bool vertical = false;  // the segment being walked belongs to the group
    bool dense = false;     // the group's parts go to cover
    int groupX = 0;
    int groupParts = 0;
    int lastFromY = 0;      // of the point before the group's last point
    int lastY = 0;          // of the group's last point
    int partY = 0;          // where the dense part being walked began
    Point partStart;        // the first point of the dash being walked
    bool partThroughPoint = false;  // it has run on through a point of the line
    int coverLow = 0, coverHigh = -1;  // rows touched in cover, relative to rowLow
    std::vector<int> cover;            // per row from rowLow: parts starting minus parts ended
    // Per row from rowLow: a dash of the group turns there, from going up (TurnUp) or down.
    static constexpr uint8_t TurnUp = 1, TurnDown = 2;
    std::vector<uint8_t> turns;
};

// Continues walker from device point from through points (logical units) through mapping, as
// adding each segment with merge in turn would. The points are taken in chunks of chunkPoints,
// each walked on up to threads threads from the phase the line has come to at its first point
// (the lengths of the chunks before it summed first) and joined in order, so the pieces do not
// depend on the number of threads; only a column group that a chunk's end cuts in two has its
// dashes reduced from the start of each part.
void WalkOn(DashWalker& walker, Point from, const Mapping& mapping, std::span<const Point16> points, int threads,
            size_t chunkPoints = CollapseChunkPoints);
