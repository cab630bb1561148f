#pragma once
// How many of a column's sorted positions hold numbers. The sort index puts NaN values after
// every number, so positions 0 ... SortedNumberCount - 1 are the numbers in ascending order; the
// sorted-access operations of DataColumn ask for no more neighbours than that.
#include <cstdint>

class DataColumn;

// The count of values that are not NaN; 0 for an empty column. Builds the sort index.
int32_t SortedNumberCount(const DataColumn& column);
