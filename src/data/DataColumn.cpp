#include "data/DataColumn.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "base/Failure.h"
#include "base/ParallelFor.h"

namespace {
// The first of the positions 0 ... count - 1 at which holds is false, count when it holds at all;
// holds must be true on a prefix of the positions and false after it.
template <class Predicate>
int32_t FirstNotHolding(int32_t count, Predicate holds)
{
    int32_t low = 0;
    int32_t high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (holds(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Values per share of ComputeLimits' work on a core.
constexpr size_t LimitsChunk = size_t(1) << 18;

// The smallest and largest finite value of a stretch of a column and the row of the first
// occurrence of each. A later value replaces a limit only when strictly beyond it: the first
// occurrence wins; infinities and NaN are passed over.
struct ChunkLimits {
    bool found = false;
    double minimum = 0.0;
    double maximum = 0.0;
    size_t minimumIndex = 0;
    size_t maximumIndex = 0;

    void Join(const ChunkLimits& later)
    {
        if (!later.found)
            return;
        if (!found) {
            *this = later;
            return;
        }
        if (later.maximum > maximum) {
            maximum = later.maximum;
            maximumIndex = later.maximumIndex;
        }
        if (later.minimum < minimum) {
            minimum = later.minimum;
            minimumIndex = later.minimumIndex;
        }
    }
};

// The limits of values, whose first value stands in row offset.
ChunkLimits LimitsOf(std::span<const double> values, size_t offset)
{
    ChunkLimits limits;
    size_t i = 0;
    while (i < values.size() && !std::isfinite(values[i]))
        ++i;
    if (i == values.size())
        return limits;
    limits = {true, values[i], values[i], offset + i, offset + i};
    for (++i; i < values.size(); ++i) {
        const double value = values[i];
        if (value > limits.maximum && value != HUGE_VAL) {
            limits.maximum = value;
            limits.maximumIndex = offset + i;
        } else if (value < limits.minimum && value != -HUGE_VAL) {
            limits.minimum = value;
            limits.minimumIndex = offset + i;
        }
    }
    return limits;
}

// True when no value is NaN and none is below the one before it.
bool IsAscending(std::span<const double> values)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (std::isnan(values[i]) || (i > 0 && values[i] < values[i - 1]))
            return false;
    return true;
}
}

DataColumn::DataColumn(int32_t count, int16_t columnNumber) : DataVector(count), columnNumber(columnNumber) {}

DataColumn::DataColumn(std::span<const double> source) : DataVector(source) {}

DataColumn::DataColumn(ValueBlock&& block, int16_t columnNumber)
    : DataVector(std::move(block)), columnNumber(columnNumber)
{
}

bool DataColumn::Resize(int32_t count)
{
    Invalidate();
    return DataVector::Resize(count);
}

void DataColumn::SetValues(int32_t position, std::span<const double> source)
{
    Invalidate();
    DataVector::SetValues(position, source);
}

void DataColumn::SetValue(int32_t index, double value)
{
    Invalidate();
    DataVector::SetValue(index, value);
}

void DataColumn::Append(std::span<const double> values)
{
    const int32_t count = GetCount();
    if (values.size() > size_t(INT32_MAX - count) || !DataVector::Resize(count + int32_t(values.size())))
        ThrowMemory("a column of " + std::to_string(size_t(count) + values.size()) + " values");
    DataVector::SetValues(count, values);
    sortIndexBuilt = false;
    sortIndex = {};
    if (!limitsValid || count == 0) {
        limitsValid = false;
        return;
    }
    // The limits so far joined with those of the new values, as one pass over all would find them.
    ChunkLimits all;
    if (!std::isnan(minimum))
        all = {true, minimum, maximum, size_t(minimumIndex), size_t(maximumIndex)};
    all.Join(LimitsOf(values, size_t(count)));
    if (all.found) {
        minimum = all.minimum;
        maximum = all.maximum;
        minimumIndex = int32_t(all.minimumIndex);
        maximumIndex = int32_t(all.maximumIndex);
    }
}

void DataColumn::Invalidate()
{
    limitsValid = false;
    sortIndexBuilt = false;
    sortIndex = {};
}

void DataColumn::ComputeLimits() const
{
    const std::span<const double> values = GetValues();
    minimumIndex = maximumIndex = 0;
    if (values.empty()) {
        minimum = maximum = DBL_MAX;
        limitsValid = true;
        return;
    }
    // Each chunk's limits on their own, joined in row order with the rule of one pass, so the
    // rows found do not depend on the chunks.
    const size_t chunkCount = (values.size() + LimitsChunk - 1) / LimitsChunk;
    std::vector<ChunkLimits> chunks(chunkCount);
    ParallelFor(int(chunkCount), values.size() >= ParallelCheapItems ? AffinityCoreCount() : 1, [&](int c) {
        const size_t first = size_t(c) * LimitsChunk;
        chunks[size_t(c)] = LimitsOf(values.subspan(first, std::min(LimitsChunk, values.size() - first)), first);
    });
    ChunkLimits all;
    for (const ChunkLimits& chunk : chunks)
        all.Join(chunk);
    if (!all.found) {
        minimum = maximum = std::numeric_limits<double>::quiet_NaN();
    } else {
        minimum = all.minimum;
        maximum = all.maximum;
        minimumIndex = int32_t(all.minimumIndex);
        maximumIndex = int32_t(all.maximumIndex);
    }
    limitsValid = true;
}

double DataColumn::GetMinimum() const
{
    if (!limitsValid)
        ComputeLimits();
    return minimum;
}

double DataColumn::GetMaximum() const
{
    if (!limitsValid)
        ComputeLimits();
    return maximum;
}

int32_t DataColumn::GetMinimumIndex() const
{
    if (!limitsValid)
        ComputeLimits();
    return minimumIndex;
}

int32_t DataColumn::GetMaximumIndex() const
{
    if (!limitsValid)
        ComputeLimits();
    return maximumIndex;
}

void DataColumn::BuildSortIndex() const
{
    const std::span<const double> values = GetValues();
    try {
        std::vector<int32_t> index(values.size());
        // Values already in ascending order (the X column of most data files) are their own
        // order: one pass instead of a sort. NaN fails the comparison and takes the sort.
        if (IsAscending(values)) {
            for (size_t row = 0; row < values.size(); ++row)
                index[row] = int32_t(row) + 1;
            numberCount = int32_t(values.size());
            sortIndex = std::move(index);
            sortIndexBuilt = true;
            return;
        }
        // Sorting (value, row) pairs keeps the comparisons in contiguous memory, about twice as
        // fast as sorting rows that point into the column; std::sort also stays O(n log n) on
        // any input a data file can hold. Equal values keep their file order.
        struct Entry {
            double value;
            int32_t row;
        };
        std::vector<Entry> numbers;
        numbers.reserve(values.size());
        for (size_t row = 0; row < values.size(); ++row)
            if (!std::isnan(values[row]))
                numbers.push_back({values[row], int32_t(row)});
        std::sort(numbers.begin(), numbers.end(), [](const Entry& a, const Entry& b) {
            return a.value < b.value || (a.value == b.value && a.row < b.row);
        });

        size_t k = 0;
        for (const Entry& entry : numbers)
            index[k++] = entry.row + 1;
        for (size_t row = 0; row < values.size(); ++row)
            if (std::isnan(values[row]))
                index[k++] = int32_t(row) + 1;
        numberCount = int32_t(numbers.size());
        sortIndex = std::move(index);
    } catch (const std::bad_alloc&) {
        ThrowMemory("sort index of " + std::to_string(values.size()) + " values");
    }
    sortIndexBuilt = true;
}

std::span<const int32_t> DataColumn::GetSortIndex() const
{
    if (!sortIndexBuilt)
        BuildSortIndex();
    return sortIndex;
}

int32_t DataColumn::NumberCount() const
{
    GetSortIndex();
    return numberCount;
}

double DataColumn::SortedValue(int32_t k) const { return GetValue(GetSortIndex()[size_t(k)] - 1); }

IndexedValue DataColumn::GetSorted(int32_t k) const
{
    assert(k >= 0 && k < GetCount() && "DataColumn::GetSorted: k must lie below the count");
    const int32_t row = GetSortIndex()[size_t(k)] - 1;
    return {GetValue(row), row};
}

int32_t DataColumn::Locate(double x) const
{
    const int32_t n = NumberCount();
    if (n == 0)
        return 0;
    // Bounds and midpoints are 1-based sorted positions; 64-bit so that n + 1 cannot overflow.
    const bool ascending = SortedValue(n - 1) > SortedValue(0);
    int64_t lower = 0;
    int64_t upper = int64_t(n) + 1;
    while (upper - lower > 1) {
        const int64_t middle = (upper + lower) / 2;
        if ((SortedValue(int32_t(middle - 1)) < x) == ascending)
            lower = middle;
        else
            upper = middle;
    }
    return lower == 0 ? 0 : int32_t(lower - 1);
}

IndexedValues DataColumn::FindNeighbours(int32_t m, double x) const
{
    const int32_t numbers = NumberCount();
    assert(m >= 1 && m <= numbers && "DataColumn::FindNeighbours: ask for 1 ... number count neighbours");
    const int32_t start = std::clamp(Locate(x) - m / 2, 0, std::max(numbers - m, 0));
    return SortedRun(start, std::clamp(m, 0, GetCount() - start));
}

IndexedValues DataColumn::GetRange(double x1, double x2) const
{
    if (!(x1 <= x2))
        return {};
    const int32_t numbers = NumberCount();
    const int32_t first = FirstNotHolding(numbers, [this, x1](int32_t k) { return SortedValue(k) < x1; });
    const int32_t end = FirstNotHolding(numbers, [this, x2](int32_t k) { return SortedValue(k) <= x2; });
    return SortedRun(first, end - first);
}

IndexedValues DataColumn::SortedRun(int32_t start, int32_t count) const
{
    IndexedValues run;
    try {
        run.values.resize(size_t(count));
        run.rows.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        ThrowMemory("range of " + std::to_string(count) + " values");
    }
    const std::span<const int32_t> index = GetSortIndex();
    for (int32_t i = 0; i < count; ++i) {
        run.rows[size_t(i)] = index[size_t(start + i)] - 1;
        run.values[size_t(i)] = GetValue(run.rows[size_t(i)]);
    }
    return run;
}

std::vector<double> DataColumn::Gather(std::span<const int32_t> rows) const
{
    std::vector<double> gathered;
    try {
        gathered.resize(rows.size());
    } catch (const std::bad_alloc&) {
        ThrowMemory("gathering " + std::to_string(rows.size()) + " values");
    }
    for (size_t i = 0; i < rows.size(); ++i)
        gathered[i] = GetValue(rows[i]);
    return gathered;
}
