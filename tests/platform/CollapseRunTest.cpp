#include "platform/CollapseRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/CollapsedAtOnce.h"
#include "support/Points16.h"

namespace {

struct MappingCase {
    std::string name;
    Size windowExt;
    Size viewportExt;
    Point windowOrg;
    Point viewportOrg;
};

Mapping Make(const MappingCase& c)
{
    Mapping mapping{DeviceCaps{}};
    mapping.SetMode(MapMode::Anisotropic);
    mapping.SetWindowExt(c.windowExt);
    mapping.SetViewportExt(c.viewportExt);
    mapping.SetWindowOrg(c.windowOrg);
    mapping.SetViewportOrg(c.viewportOrg);
    return mapping;
}

const std::vector<MappingCase>& Mappings()
{
    static const std::vector<MappingCase> cases{
        {"page at 96 pixels per inch", {5000, -5000}, {480, 480}, {0, 0}, {3, 700}},
        {"page at 150 % shown at 37 %", {5000, -5000}, {266, 266}, {-120, 40}, {-9, 300}},
        {"halves on every other unit", {2, -2}, {1, 3}, {1, 0}, {0, 0}},
        {"x mirrored", {-7, 5}, {3, 2}, {0, 0}, {100, 0}},
        {"one unit per pixel", {1, 1}, {1, 1}, {0, 0}, {0, 0}},
        // Device y past 32 bits: MulDiv's -1 breaks the order of y, so every y is mapped.
        {"y past 32 bits", {1, 1}, {1, 2000000}, {0, 0}, {0, 0}},
    };
    return cases;
}

struct PointsCase {
    std::string name;
    std::vector<Point> points;
};

std::vector<PointsCase> PointSets()
{
    std::mt19937 random(5);
    std::vector<PointsCase> sets;
    // A dense sine: hundreds of points per column.
    std::vector<Point> sine;
    for (int i = 0; i < 20000; ++i)
        sine.push_back({i * 400 / 20000, int(std::lround(1000 * std::sin(i * 0.01)))});
    sets.push_back({"dense sine", sine});
    // A random walk that stays in a column for a while.
    std::vector<Point> walk{{0, 0}};
    std::uniform_int_distribution<int> step(-3, 3);
    for (int i = 1; i < 6000; ++i)
        walk.push_back({walk.back().x + (random() % 7 == 0 ? step(random) : 0), walk.back().y + step(random)});
    sets.push_back({"random walk", walk});
    // Scattered points: nearly every point a column of its own.
    std::vector<Point> scatter;
    std::uniform_int_distribution<int> anywhere(-2000, 2000);
    for (int i = 0; i < 3000; ++i)
        scatter.push_back({anywhere(random), anywhere(random)});
    sets.push_back({"scatter", scatter});
    // One column: the run's last group holds everything.
    std::vector<Point> column;
    for (int i = 0; i < 3000; ++i)
        column.push_back({17, anywhere(random)});
    sets.push_back({"one column", column});
    // Repeated points and runs clamped to the point limit, as far-off data is.
    std::vector<Point> repeats;
    for (int i = 0; i < 3000; ++i) {
        const Point p = i % 500 < 100 ? Point{32757, anywhere(random)} : Point{i / 10, (i / 3) % 40};
        repeats.insert(repeats.end(), size_t(1 + i % 3), p);
    }
    sets.push_back({"repeats and clamped runs", repeats});
    // Short runs: up to a few points per column, kept as they are.
    sets.push_back({"two points", {{0, 0}, {0, 1}}});
    sets.push_back({"five in a column", {{0, 0}, {0, 1}, {0, 5}, {0, 2}, {0, 3}, {1, 3}}});
    return sets;
}

// The run after MoveTo(points[0]) and LineTo to every other point, before Flush: the device
// points without repeats, their column groups reduced but the last, which starts at the index
// returned in lastGroup.
std::vector<Point> ExpectedRun(const Mapping& mapping, const std::vector<Point>& points, size_t& lastGroup)
{
    std::vector<Point> device;
    for (const Point p : points)
        device.push_back(mapping.ToDevice(p));
    const std::vector<Point> run = CollapsedGroups(Deduplicated(device), true);
    lastGroup = run.size() - 1;
    while (lastGroup > 0 && run[lastGroup - 1].x == run.back().x)
        --lastGroup;
    return run;
}

// Drawn in two calls, split at split (1: in one call): the second continues the open group the
// first leaves in the run.
std::vector<Point> Extended(const Mapping& mapping, const std::vector<Point>& points, size_t split, int threads,
                            size_t chunk, size_t& groupStart)
{
    std::vector<Point> run{mapping.ToDevice(points[0])};
    groupStart = 0;
    const std::vector<Point16> narrow = Points16(points);
    const std::span<const Point16> all(narrow);
    ExtendCollapsedRun(run, groupStart, mapping, all.subspan(1, split - 1), threads, chunk);
    ExtendCollapsedRun(run, groupStart, mapping, all.subspan(split), threads, chunk);
    return run;
}

TEST(CollapseRun, ChunkedAndThreadedRunsEqualThePointByPointRun)
{
    struct Work {
        int threads;
        size_t chunk;
    };
    const Work works[] = {{1, 1}, {1, 2}, {3, 3}, {4, 5}, {2, 64}, {4, 1000}, {1, CollapseChunkPoints}};
    for (const MappingCase& m : Mappings()) {
        const Mapping mapping = Make(m);
        for (const PointsCase& set : PointSets()) {
            size_t expectedStart = 0;
            const std::vector<Point> expected = ExpectedRun(mapping, set.points, expectedStart);
            for (const size_t split : {size_t(1), set.points.size() / 3, set.points.size() - 1}) {
                for (const Work& work : works) {
                    size_t groupStart = 0;
                    const std::vector<Point> run =
                        Extended(mapping, set.points, std::max<size_t>(1, split), work.threads, work.chunk, groupStart);
                    ASSERT_EQ(run, expected) << m.name << ", " << set.name << ", split " << split << ", chunk "
                                             << work.chunk << ", threads " << work.threads;
                    EXPECT_EQ(groupStart, expectedStart) << m.name << ", " << set.name;
                }
            }
        }
    }
}

// The order of y under a mapping, where MulDiv cannot keep it, decides how a group's extremes are
// found; the rest of the run collection sees only the run.
TEST(CollapseRun, MonotoneOnlyWhereNoQuotientLeavesThirtyBits)
{
    EXPECT_TRUE(Make(Mappings()[0]).YMonotoneOn(-32757, 32757));
    EXPECT_TRUE(Make(Mappings()[5]).YMonotoneOn(-500, 500));
    EXPECT_FALSE(Make(Mappings()[5]).YMonotoneOn(-500, 600));
    EXPECT_FALSE(Make(Mappings()[4]).YMonotoneOn(std::numeric_limits<int>::min(), 0));
}

TEST(CollapseRun, WholeRunCollapseReducesColumnsThenRows)
{
    const std::vector<Point> run{{0, 5}, {5, 5}, {5, 10}, {5, 2}, {5, 8}, {5, 1}, {5, 6}, {9, 6},
                                 {12, 6}, {7, 6}, {15, 6}, {10, 6}, {10, 0}};
    std::vector<Point> collapsed = run;
    CollapseStraightRuns(collapsed);
    EXPECT_EQ(collapsed, CollapsedAtOnce(run));
    EXPECT_EQ(collapsed, (std::vector<Point>{{0, 5}, {5, 5}, {5, 1}, {5, 10}, {5, 6}, {15, 6}, {10, 6}, {10, 0}}));
}

}
