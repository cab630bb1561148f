#include "analysis/NearestPoint.h"

#include <cmath>

#include "analysis/SortedNumbers.h"
#include "data/DataColumn.h"

std::optional<DataPoint> NearestPoint(const Trace& trace, double x)
{
    if (!trace.xColumn || !trace.yColumn || std::isnan(x))
        return std::nullopt;
    const DataColumn& xs = *trace.xColumn;
    const int32_t numbers = SortedNumberCount(xs);
    if (numbers == 0)
        return std::nullopt;
    // Locate gives the last number strictly below x, or the smallest when none is below; the
    // nearest is it or the number after it.
    const int32_t below = xs.Locate(x);
    IndexedValue nearest = xs.GetSorted(below);
    if (below + 1 < numbers) {
        const IndexedValue above = xs.GetSorted(below + 1);
        if (above.value - x < x - nearest.value)
            nearest = above;
    }
    return DataPoint{nearest.value, trace.yColumn->GetValue(nearest.row)};
}
