#include "analysis/NearestPoint.h"

#include <cmath>

#include "analysis/SortedNumbers.h"
#include "data/DataColumn.h"

std::optional<DataPoint> NearestPoint(const Trace& trace, double x)
{
    if (!trace.xColumn || !trace.yColumn || std::isnan(x))
        return std::nullopt;
    const DataColumn& xs = *trace.xColumn;
    const DataColumn& ys = *trace.yColumn;
    const int32_t numbers = SortedNumberCount(xs);
    if (numbers == 0)
        return std::nullopt;
    const auto finite = [&](const IndexedValue& p) {
        const double y = ys.GetValue(p.row);
        return std::isfinite(p.value) && std::isfinite(y) && !trace.OffLogAxes(p.value, y);
    };
    // Locate gives the last number strictly below x, or the smallest when none is below; the
    // nearest finite point is the first finite one from there down, or from the next one up.
    const int32_t located = xs.Locate(x);
    std::optional<IndexedValue> below;
    for (int32_t k = located; k >= 0 && !below; --k)
        if (const IndexedValue p = xs.GetSorted(k); finite(p))
            below = p;
    std::optional<IndexedValue> above;
    for (int32_t k = located + 1; k < numbers && !above; ++k)
        if (const IndexedValue p = xs.GetSorted(k); finite(p))
            above = p;
    if (!below && !above)
        return std::nullopt;
    IndexedValue nearest = below ? *below : *above;
    if (below && above && above->value - x < x - below->value)
        nearest = *above;
    return DataPoint{nearest.value, ys.GetValue(nearest.row)};
}
