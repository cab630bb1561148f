#include "platform/DashWalk.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "support/Points16.h"

namespace {

// The pieces of line (device points) walked segment by segment from phase 0 and finished.
DashPieces SegmentBySegment(std::span<const int> pattern, const std::vector<Point>& line)
{
    DashWalker walker(pattern, 0.0, 0, 1000);
    for (size_t i = 1; i < line.size(); ++i)
        walker.Add(line[i - 1], line[i], true);
    walker.Finish();
    return walker.Pieces();
}

// A wandering line of steps of up to 7 pixels, straight and slanted, none of them long in one
// column, so that no column group is reduced.
std::vector<Point> Wandering()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> across(0, 3), down(-7, 7);
    std::vector<Point> line{{0, 500}};
    for (int i = 0; i < 3000; ++i) {
        const Point last = line.back();
        line.push_back({last.x + across(random), std::clamp(last.y + down(random), 0, 999)});
    }
    return line;
}

// However the line is cut into chunks and shared out over threads, each chunk walked from the
// phase the line has come to, the pieces are those of walking it segment by segment: a dash
// running on across a chunk's end is one piece, one ending or starting there is not cut.
TEST(DashWalk, ChunkedAndThreadedWalksEqualTheSegmentBySegmentWalk)
{
    const Mapping mapping{DeviceCaps{}};
    const std::vector<Point> line = Wandering();
    for (const PenStyle style : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot}) {
        const std::span<const int> pattern = DashPattern(style);
        const DashPieces expected = SegmentBySegment(pattern, line);
        ASSERT_GT(expected.ends.size(), 100u);
        for (const auto& [threads, chunk] : {std::pair{1, size_t(1)}, {1, size_t(2)}, {3, size_t(3)}, {4, size_t(7)},
                                            {2, size_t(64)}, {1, CollapseChunkPoints}}) {
            const std::string name = std::to_string(int(style)) + ", " + std::to_string(threads) + " threads, chunks of " +
                                     std::to_string(chunk);
            // The first segment added alone, as PolylineTo's LineTo to its first point does.
            DashWalker walker(pattern, 0.0, 0, 1000);
            walker.Add(line[0], line[1], true);
            WalkOn(walker, line[1], mapping, std::span<const Point16>(Points16(line)).subspan(2), threads, chunk);
            walker.Finish();
            EXPECT_EQ(walker.Pieces().points, expected.points) << name;
            EXPECT_EQ(walker.Pieces().ends, expected.ends) << name;
        }
    }
}

}
