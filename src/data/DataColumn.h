#pragma once
// A column of a data file: a DataVector with cached limits, a sort index built once, and the
// sorted-access operations the analyses use (sorted values, neighbour search, range extraction).
//
// NaN values (a data file may hold "nan") have no place in the order of the numbers: the sort
// index puts them after every number and the sorted-access operations look at the numbers only.
// The limits look at the finite numbers only, so that "inf" in a file leaves the axes a range to
// draw. Without NaN every operation works on all values.
#include <cstdint>
#include <span>
#include <vector>

#include "data/DataVector.h"

// A value and the 0-based row it stands in.
struct IndexedValue {
    double value = 0.0;
    int32_t row = 0;
};

// Values with the 0-based rows they stand in, in ascending order of value; values[i] belongs to
// rows[i].
struct IndexedValues {
    std::vector<double> values;
    std::vector<int32_t> rows;
};

class DataColumn : public DataVector {
public:
    // No values.
    DataColumn() = default;
    // count values 0.0, at position columnNumber (from 0) of its file. Raises a memory failure.
    DataColumn(int32_t count, int16_t columnNumber);
    // A copy of source, column number 0. Raises a memory failure.
    explicit DataColumn(std::span<const double> source);
    // Takes over the values of block.
    DataColumn(ValueBlock&& block, int16_t columnNumber);

    // The modifiers drop the cached limits and sort index.
    bool Resize(int32_t count) override;
    void SetValues(int32_t position, std::span<const double> source) override;
    void SetValue(int32_t index, double value) override;

    // Adds values after the last one; the values there stay as they are, the limits known are
    // brought up to date with the new values alone, the sort index is dropped. Raises a memory
    // failure, changing nothing, when the column cannot grow.
    void Append(std::span<const double> values);

    int16_t GetColumnNumber() const { return columnNumber; }

    // The smallest and largest finite number and the row of its first occurrence, computed
    // together on first request after a change. Both are the largest finite double for a column
    // without values, and NaN (row 0) for a column holding no finite number.
    double GetMinimum() const;
    double GetMaximum() const;
    int32_t GetMinimumIndex() const;
    int32_t GetMaximumIndex() const;

    // One entry per value: the 1-based rows in ascending order of value, NaN rows last; equal
    // values in file order (so rows already ascending are 1, 2, ... n, found in one pass without
    // a sort). Built on first request and kept until the values change
    // (which invalidates the span).
    std::span<const int32_t> GetSortIndex() const;

    // The value at sorted position k (0 <= k < count) and its row.
    IndexedValue GetSorted(int32_t k) const;

    // The sorted position of the last number strictly below x, 0 when none is below (bisection
    // over the sorted numbers; for a column whose numbers are all equal, the bisection takes them
    // as descending). 0 for a column without numbers.
    int32_t Locate(double x) const;

    // m neighbours of x in ascending order (1 <= m <= number of numbers): the numbers at sorted
    // positions start ... start + m - 1 with start = Locate(x) - m / 2, kept within the numbers.
    // FindNeighbours(1, x) is the last number strictly below x, or the smallest number.
    IndexedValues FindNeighbours(int32_t m, double x) const;

    // Every value v with x1 <= v <= x2, in ascending order; empty when x1 > x2 or either is NaN.
    IndexedValues GetRange(double x1, double x2) const;

    // The values at the given rows; 0.0 for a row outside the column.
    std::vector<double> Gather(std::span<const int32_t> rows) const;

private:
    void Invalidate();
    void ComputeLimits() const;
    void BuildSortIndex() const;
    int32_t NumberCount() const;              // sorted positions that hold numbers
    double SortedValue(int32_t k) const;      // the value at 0-based sorted position k
    IndexedValues SortedRun(int32_t start, int32_t count) const;

    mutable double minimum = 0.0;
    mutable double maximum = 0.0;
    mutable int32_t maximumIndex = 0;
    mutable int32_t minimumIndex = 0;
    mutable bool limitsValid = false;
    mutable std::vector<int32_t> sortIndex;
    mutable bool sortIndexBuilt = false;
    mutable int32_t numberCount = 0;
    int16_t columnNumber = 0;
};
