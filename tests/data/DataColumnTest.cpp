/*
 * Small columns with hand-checked contents go through DataColumn's reads, writes, limits,
 * ordering, searches and appends, and the results are compared with literal values. Two tests use
 * larger inputs instead: three million rows for the limits and 5000 generated values for the sort
 * index. Rows returned with values count from 0, while the entries of GetSortIndex count from 1.
 * Where a column is changed, its limits are often read both before and after, so that a result
 * kept from the old values would show.
 */
#include "data/DataColumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {
// NaN equals nothing, itself included, so results that should be NaN are checked with std::isnan
// and not with EXPECT_EQ.
const double NaN = std::nan("");

std::vector<int32_t> Rows(std::initializer_list<int32_t> rows) { return rows; }

TEST(DataVector, ValuesOutsideTheVectorReadAsZero)
{
    const DataColumn column(std::vector<double>{1.5, 2.5});
    EXPECT_EQ(column.GetValue(1), 2.5);
    EXPECT_EQ(column.GetValue(2), 0.0);
    EXPECT_EQ(column.GetValue(-1), 0.0);
}

TEST(DataVector, SetValuesOverwritesWithoutGrowing)
{
    // Three rows of 0.0 in a column numbered 2; the zero left in row 0 at the end shows the
    // initial fill.
    DataColumn column(3, 2);
    EXPECT_EQ(column.GetColumnNumber(), 2);
    // From row 1 on there is room for two values: 7 and 8 land in rows 1 and 2, and the 9 is
    // dropped.
    column.SetValues(1, std::vector<double>{7, 8, 9});
    EXPECT_EQ(std::vector<double>(column.GetValues().begin(), column.GetValues().end()), (std::vector<double>{0, 7, 8}));
}

TEST(DataVector, ResizeKeepsTheValuesAndAddsZeros)
{
    DataColumn column(std::vector<double>{1, 2, 3});
    ASSERT_TRUE(column.Resize(5));
    EXPECT_EQ(std::vector<double>(column.GetValues().begin(), column.GetValues().end()), (std::vector<double>{1, 2, 3, 0, 0}));
    // Shrinking cuts from the end, so rows 0 and 1 keep 1 and 2.
    ASSERT_TRUE(column.Resize(2));
    EXPECT_EQ(column.GetCount(), 2);
    EXPECT_EQ(column.GetValue(1), 2.0);
}

TEST(DataColumn, LimitsKeepTheFirstOccurrence)
{
    // The 1 stands in rows 1 and 3 and the 9 in rows 5 and 7; the lower row wins each tie.
    const DataColumn column(std::vector<double>{3, 1, 4, 1, 5, 9, 2, 9});
    EXPECT_EQ(column.GetMinimum(), 1.0);
    EXPECT_EQ(column.GetMinimumIndex(), 1);
    EXPECT_EQ(column.GetMaximum(), 9.0);
    EXPECT_EQ(column.GetMaximumIndex(), 5);
}

TEST(DataColumn, LimitsOfSpecialColumns)
{
    // With no rows both limits are DBL_MAX, the maximum too, so a caller can't take it for a value
    // of the column.
    const DataColumn empty;
    EXPECT_EQ(empty.GetMinimum(), DBL_MAX);
    EXPECT_EQ(empty.GetMaximum(), DBL_MAX);

    const DataColumn zeros(4, 0);
    EXPECT_EQ(zeros.GetMinimum(), 0.0);
    EXPECT_EQ(zeros.GetMaximum(), 0.0);

    // NaN is passed over but still takes up a row: 2 stays in row 1 and -1 in row 3.
    const DataColumn withNaN(std::vector<double>{NaN, 2, NaN, -1});
    EXPECT_EQ(withNaN.GetMinimum(), -1.0);
    EXPECT_EQ(withNaN.GetMinimumIndex(), 3);
    EXPECT_EQ(withNaN.GetMaximum(), 2.0);
    EXPECT_EQ(withNaN.GetMaximumIndex(), 1);

    // Rows without a number give NaN limits, unlike the empty column's DBL_MAX.
    const DataColumn onlyNaN(std::vector<double>{NaN, NaN});
    EXPECT_TRUE(std::isnan(onlyNaN.GetMinimum()));
    EXPECT_TRUE(std::isnan(onlyNaN.GetMaximum()));
}

// A long column's limits are found in stretches on all cores: the rows are still those of the
// first occurrences, whichever stretch they fall in, and a stretch of only NaN and infinities adds
// nothing.
TEST(DataColumn, LimitsOfLongColumnsKeepTheFirstOccurrence)
{
    std::vector<double> values(3'000'000, 0.5);
    std::fill(values.begin(), values.begin() + 300'000, NaN);
    // An infinity of either sign must not become a limit, or it would hide the 8.0 and the -3.0
    // set below.
    values[300'000] = HUGE_VAL;
    values[1'000'000] = -HUGE_VAL;
    for (const size_t row : {size_t(700'000), size_t(2'100'000), size_t(2'999'999)})
        values[row] = 8.0;
    // Two of the equal minima are neighbours and the third lies a million rows on, so ties are
    // settled both close together and far apart.
    for (const size_t row : {size_t(1'500'000), size_t(1'500'001), size_t(2'500'000)})
        values[row] = -3.0;
    const DataColumn column(values);
    EXPECT_EQ(column.GetMaximum(), 8.0);
    EXPECT_EQ(column.GetMaximumIndex(), 700'000);
    EXPECT_EQ(column.GetMinimum(), -3.0);
    EXPECT_EQ(column.GetMinimumIndex(), 1'500'000);

    // All rows tie here, so both limits must report row 0.
    const DataColumn flat(std::vector<double>(3'000'000, 2.0));
    EXPECT_EQ(flat.GetMinimumIndex(), 0);
    EXPECT_EQ(flat.GetMaximumIndex(), 0);
}

TEST(DataColumn, ChangedValuesGiveNewLimitsAndOrder)
{
    DataColumn column(std::vector<double>{1, 2, 3});
    // Limits and order are asked for before the first change, so that anything kept from 1, 2, 3
    // would be out of date afterwards.
    EXPECT_EQ(column.GetMaximum(), 3.0);
    EXPECT_EQ(column.GetSorted(0).row, 0);
    column.SetValue(0, 10);
    EXPECT_EQ(column.GetMaximum(), 10.0);
    EXPECT_EQ(column.GetMaximumIndex(), 0);
    EXPECT_EQ(column.GetSorted(2).row, 0);
    // The column is now 10, -5, 3, so the smallest value is in row 1.
    column.SetValues(1, std::vector<double>{-5});
    EXPECT_EQ(column.GetMinimum(), -5.0);
    EXPECT_EQ(column.GetSorted(0).row, 1);
}

TEST(DataColumn, SortIndexOrdersTheRowsByValueWithNaNLast)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-50, 50);
    std::vector<double> values(5000);
    // The first draw makes the value NaN for -34, -17, 0, 17 and 34, about one in twenty. The
    // second gives multiples of 0.5 from -25 to 25, at most 101 different values in 5000 rows, so
    // ties are plentiful.
    for (double& v : values)
        v = value(random) % 17 == 0 ? NaN : value(random) * 0.5;
    const DataColumn column(values);

    const std::span<const int32_t> index = column.GetSortIndex();
    ASSERT_EQ(index.size(), values.size());
    std::vector<int32_t> rows(index.begin(), index.end());
    std::sort(rows.begin(), rows.end());
    std::vector<int32_t> oneBased(values.size());
    std::iota(oneBased.begin(), oneBased.end(), 1);
    EXPECT_EQ(rows, oneBased) << "every row exactly once, counted from 1";

    // Index entries count from 1, hence the row - 1. The first NaN splits the index: only NaN may
    // follow it, and the part before must ascend. The order check ends there because comparisons
    // with NaN are false and would prove nothing.
    const auto firstNaN = std::find_if(index.begin(), index.end(), [&](int32_t row) { return std::isnan(values[size_t(row - 1)]); });
    EXPECT_TRUE(std::all_of(firstNaN, index.end(), [&](int32_t row) { return std::isnan(values[size_t(row - 1)]); }));
    EXPECT_TRUE(std::is_sorted(index.begin(), firstNaN, [&](int32_t a, int32_t b) { return values[size_t(a - 1)] < values[size_t(b - 1)]; }));
}

// The values 1 ... 5, stored out of order so that the sort index matters.
const DataColumn& OneToFive()
{
    // Static, so the returned reference stays valid after the call. In ascending order the rows
    // are 3, 1, 4, 0, 2.
    static const DataColumn column(std::vector<double>{4, 2, 5, 1, 3});
    return column;
}

TEST(DataColumn, GetSortedGivesValueAndRow)
{
    const IndexedValue second = OneToFive().GetSorted(1);
    EXPECT_EQ(second.value, 2.0);
    EXPECT_EQ(second.row, 1);
}

TEST(DataColumn, LocateGivesTheLastPositionStrictlyBelow)
{
    // Position 0 has two meanings: for x = 2 the value 1 there is below x, while for 0.5, 1 and
    // NaN nothing is. For x = 5 the answer is 3, the position of 4, as 5 itself is not strictly
    // below.
    const std::pair<double, int32_t> cases[] = {{0.5, 0}, {1, 0}, {2, 0}, {2.5, 1}, {5, 3}, {9, 4}, {NaN, 0}};
    for (const auto& [x, position] : cases)
        EXPECT_EQ(OneToFive().Locate(x), position) << "x = " << x;
    EXPECT_EQ(DataColumn().Locate(1.0), 0);
}

TEST(DataColumn, FindNeighboursAroundX)
{
    struct Case {
        int32_t m;
        double x;
        std::vector<double> values;
    };
    // The neighbours are a run of the sorted values, not the nearest by distance: for m = 2 and x
    // = 3.5 it is 2 and 3, though 4 is as near as 3. The cases fit a run that starts m / 2
    // positions before Locate(x) and is moved to stay inside the column.
    const Case cases[] = {
        {1, 2.5, {2}},        {1, 0.5, {1}}, {1, 9, {5}},     {3, 2.5, {1, 2, 3}},
        {3, 4.5, {3, 4, 5}},  {3, 100, {3, 4, 5}}, {2, 3.5, {2, 3}}, {5, 3, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const IndexedValues neighbours = OneToFive().FindNeighbours(c.m, c.x);
        EXPECT_EQ(neighbours.values, c.values) << "m = " << c.m << ", x = " << c.x;
        EXPECT_EQ(OneToFive().Gather(neighbours.rows), c.values) << "rows belong to the values";
    }
}

TEST(DataColumn, FindNeighboursLeavesNaNOut)
{
    // Sorted, the two NaN come after 3. A run for x = 10 that counted them would end in NaN
    // instead of 2, 3.
    const DataColumn column(std::vector<double>{NaN, 3, 1, NaN, 2});
    EXPECT_EQ(column.FindNeighbours(2, 10).values, (std::vector<double>{2, 3}));
}

TEST(DataColumn, GetRangeGivesExactlyTheValuesWithin)
{
    const DataColumn column(std::vector<double>{5, 3, 1, 4, 2, 3, NaN});
    struct Case {
        double x1;
        double x2;
        std::vector<double> values;
    };
    // Both bounds belong to the range, so 3 to 3 finds both threes. Bounds in the wrong order or a
    // NaN bound give nothing, and infinite bounds take in all but the NaN row.
    const Case cases[] = {
        {2, 4, {2, 3, 3, 4}},   {3, 3, {3, 3}},      {2.5, 3.5, {3, 3}},  {0.5, 1, {1}},
        {5, 9, {5}},            {6, 9, {}},           {-9, 0, {}},          {4, 2, {}},
        {-INFINITY, INFINITY, {1, 2, 3, 3, 4, 5}},    {NaN, 9, {}},         {0, NaN, {}},
    };
    for (const Case& c : cases) {
        const IndexedValues range = column.GetRange(c.x1, c.x2);
        EXPECT_EQ(range.values, c.values) << "[" << c.x1 << ", " << c.x2 << "]";
        EXPECT_EQ(column.Gather(range.rows), c.values) << "rows belong to the values";
    }
    EXPECT_EQ(column.GetRange(3, 3).rows.size(), 2u);
    // Gather can't tell the two threes apart, so this makes sure they are reported as different
    // rows and not one row twice.
    EXPECT_NE(column.GetRange(3, 3).rows[0], column.GetRange(3, 3).rows[1]);
}

TEST(DataColumn, GatherReadsRowsOutsideAsZero)
{
    // Row 5 is one past the end. Rows outside still yield an entry, so the result keeps the length
    // and order of the request.
    EXPECT_EQ(OneToFive().Gather(Rows({2, 0, 5, -1})), (std::vector<double>{5, 4, 0, 0}));
}

// Appending keeps the values and brings the limits up to date as a scan of all would find them.
TEST(DataColumn, AppendKeepsTheValuesAndUpdatesTheLimits)
{
    // Once with the limits already found before Append and once without; both ways must end with
    // the same limits.
    for (const bool limitsKnown : {false, true}) {
        DataColumn column(std::vector<double>{NAN, 3, 1});
        if (limitsKnown) {
            EXPECT_EQ(column.GetMaximum(), 3);
        }
        // The second 5 must not take over from row 3, and the infinity in row 6 is no maximum.
        column.Append(std::vector<double>{5, 0, 5, INFINITY});
        EXPECT_EQ(column.GetCount(), 7);
        EXPECT_EQ(column.GetValue(1), 3);
        EXPECT_EQ(column.GetValue(5), 5);
        EXPECT_EQ(column.GetMaximum(), 5);
        EXPECT_EQ(column.GetMaximumIndex(), 3);
        EXPECT_EQ(column.GetMinimum(), 0);
        EXPECT_EQ(column.GetMinimumIndex(), 4);
        EXPECT_EQ(column.GetSortIndex().size(), 7u);
    }
    // The limits are NaN before the append. As no comparison with NaN is true, the 2 has to
    // replace them without having to win one.
    DataColumn none(std::vector<double>{NAN});
    EXPECT_TRUE(std::isnan(none.GetMaximum()));
    none.Append(std::vector<double>{2});
    EXPECT_EQ(none.GetMinimum(), 2);
    EXPECT_EQ(none.GetMinimumIndex(), 1);
}
}
