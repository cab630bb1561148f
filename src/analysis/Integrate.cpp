#include "analysis/Integrate.h"

#include <cmath>
#include <limits>
#include <span>

#include "analysis/Interpolate.h"
#include "analysis/SortedNumbers.h"
#include "data/DataColumn.h"
#include "data/Trace.h"
#include "model/Messages.h"
#include "base/NumberFormat.h"
#include "platform/LogSink.h"

namespace {
// The log window's lines hold at most this many characters.
constexpr size_t LogLineLimit = 79;
}

double Integrate(Trace& trace, double start, double end)
{
    if (std::isnan(start) || std::isnan(end))
        return std::numeric_limits<double>::quiet_NaN();
    if (end <= start)
        return 0.0;
    trace.BindColumns();
    if (!trace.xColumn || SortedNumberCount(*trace.xColumn) == 0)
        return 0.0;
    const DataColumn& xs = *trace.xColumn;
    const DataColumn& ys = *trace.yColumn;
    const double yEnd = Interpolate(trace, end, 2);
    const double yStart = Interpolate(trace, start, 2);

    // The points in X order: sorted position p holds X(p) in row Row(p). For rows in ascending X
    // the positions are the rows themselves.
    const std::span<const int32_t> index = xs.GetSortIndex();
    const auto row = [index](int32_t p) { return index[size_t(p)] - 1; };
    const auto x = [&xs, &row](int32_t p) { return xs.GetValue(row(p)); };
    const auto y = [&ys, &row](int32_t p) { return ys.GetValue(row(p)); };

    // Step 1: pb, the last point strictly below end (the first point when none is below), and
    // pa, the first point at or above start.
    const int32_t pb = xs.Locate(end);
    const int32_t belowStart = xs.Locate(start);
    const int32_t pa = x(belowStart) < start ? belowStart + 1 : belowStart;

    // Step 2: no point in [start, end): the end pieces would overlap.
    if (pa > pb || !(x(pb) < end))
        return (yStart + yEnd) * (end - start) / 2.0;

    // Step 3: the end pieces, then the trapezoids between the points pa and pb.
    double area = (yEnd + y(pb)) * (end - x(pb)) / 2.0;
    area += (yStart + y(pa)) * (x(pa) - start) / 2.0;
    for (int32_t p = pa; p < pb; ++p)
        area += (y(p + 1) + y(p)) * (x(p + 1) - x(p)) / 2.0;
    return area;
}

IntegrationResult IntegrateCommand(Trace& trace, double start, double end, LogSink& log)
{
    const double area = Integrate(trace, start, end);
    const std::string tail = "-- " + LoadString(MessageId::IntegrationFrom) + FormatG(start, log.digits) +
                             LoadString(MessageId::IntegrationTo) + FormatG(end, log.digits);
    const size_t nameRoom = tail.size() < LogLineLimit ? LogLineLimit - tail.size() : 0;
    log.AppendToLog(trace.name.substr(0, nameRoom) + tail);
    log.AppendToLog(FormatG(area, log.digits));
    return {area, FormatG(area)};
}

std::optional<IntegrationLimits> LimitsFromFocusRect(const Trace& trace, const Rect& focusRect)
{
    if (focusRect.IsEmpty())
        return std::nullopt;
    return IntegrationLimits{trace.DeviceToData({focusRect.left, 0}).x, trace.DeviceToData({focusRect.right, 0}).x};
}
