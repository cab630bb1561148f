#include "analysis/Interpolate.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "analysis/SortedNumbers.h"
#include "data/DataColumn.h"
#include "data/Trace.h"
#include "model/Messages.h"
#include "base/NumberFormat.h"
#include "platform/LogSink.h"

namespace {
constexpr int MaxOrder = 10;
constexpr size_t MaxPoints = MaxOrder + 1;

// The interpolation table: points with distinct X values in ascending order.
struct Table {
    std::array<double, MaxPoints> x{};
    std::array<double, MaxPoints> y{};
    size_t count = 0;
};

// Step 1: the m neighbours of x and their Y values; of equal X values (adjacent in sorted order)
// the one of the lowest row stays.
Table Neighbours(const Trace& trace, double x, int32_t m)
{
    const IndexedValues found = trace.xColumn->FindNeighbours(m, x);
    const std::vector<double> ys = trace.yColumn->Gather(found.rows);
    Table table;
    int32_t keptRow = 0;
    for (size_t i = 0; i < found.values.size(); ++i) {
        if (table.count > 0 && found.values[i] == table.x[table.count - 1]) {
            if (found.rows[i] < keptRow) {
                keptRow = found.rows[i];
                table.y[table.count - 1] = ys[i];
            }
            continue;
        }
        table.x[table.count] = found.values[i];
        table.y[table.count] = ys[i];
        keptRow = found.rows[i];
        ++table.count;
    }
    return table;
}

// Step 2: Neville's algorithm. c[i] and d[i] are the corrections that raise the degree of the
// polynomial through points i ... i + order by adding a point on the left (d) or the right (c).
// The path starts at the point nearest to x (the first of equally near ones) and at each order
// takes the correction that keeps it nearest to the centre of the table.
double Neville(const Table& table, double x)
{
    const size_t n = table.count;
    size_t nearest = 0;
    double distance = std::abs(x - table.x[0]);
    for (size_t i = 1; i < n; ++i) {
        if (std::abs(x - table.x[i]) < distance) {
            nearest = i;
            distance = std::abs(x - table.x[i]);
        }
    }
    std::array<double, MaxPoints> c = table.y;
    std::array<double, MaxPoints> d = table.y;
    double y = table.y[nearest];
    // Index of the table entry whose correction comes next: c[k] moves right, d[k - 1] left.
    size_t k = nearest;
    for (size_t order = 1; order < n; ++order) {
        for (size_t i = 0; i + order < n; ++i) {
            const double ho = table.x[i] - x;
            const double hp = table.x[i + order] - x;
            // ho - hp = x[i] - x[i + order], never 0: the table's X values are distinct.
            const double factor = (c[i + 1] - d[i]) / (ho - hp);
            d[i] = hp * factor;
            c[i] = ho * factor;
        }
        if (2 * k < n - order) {
            y += c[k];
        } else {
            --k;
            y += d[k];
        }
    }
    return y;
}
}

int InterpolationOrderLimit(Trace& trace)
{
    trace.BindColumns();
    return int(std::min<int32_t>(MaxOrder, trace.GetPointCount()));
}

double Interpolate(Trace& trace, double x, int order)
{
    assert(order >= 1 && order <= MaxOrder && "Interpolate: order from 1 to 10");
    trace.BindColumns();
    if (!trace.xColumn || std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    const int32_t numbers = SortedNumberCount(*trace.xColumn);
    if (numbers == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Neville(Neighbours(trace, x, std::min(order + 1, numbers)), x);
}

std::optional<InterpolationResult> InterpolateCommand(Trace& trace, double x, int order, DeviceContext& dc,
                                                      LogSink& log)
{
    if (order < 1 || order > InterpolationOrderLimit(trace))
        return std::nullopt;
    const double y = Interpolate(trace, x, order);
    trace.DrawCursorMark(dc, x, y);
    log.AppendToLog(trace.name + "-- " + LoadString(MessageId::InterpolationOfOrder) + std::to_string(order) +
                    ": ");
    log.AppendToLog("     " + FormatG(x, log.digits) + "," + FormatG(y, log.digits));
    return InterpolationResult{y, FormatG(y)};
}
