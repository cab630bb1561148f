/*
 * Finds where a column's sorted numbers end by stepping back over trailing NaNs.
 */
#include "analysis/SortedNumbers.h"

#include <cmath>
#include <span>

#include "data/DataColumn.h"

int32_t SortedNumberCount(const DataColumn& column)
{
    const std::span<const int32_t> index = column.GetSortIndex();
    size_t count = index.size();
    // Sort index entries count rows from 1, GetValue from 0.
    while (count > 0 && std::isnan(column.GetValue(index[count - 1] - 1)))
        --count;
    return int32_t(count);
}
