#include "analysis/Integrate.h"

#include <cmath>
#include <limits>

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

    // Step 1: kb, the last row strictly below end (the first sorted row when none is below), and
    // ka, the first row at or above start.
    const int32_t kb = xs.FindNeighbours(1, end).rows[0];
    const int32_t belowStart = xs.FindNeighbours(1, start).rows[0];
    const int32_t ka = xs.GetValue(belowStart) < start ? belowStart + 1 : belowStart;

    // Step 2: no point in [start, end): the end pieces would overlap.
    if (ka > kb || !(xs.GetValue(kb) < end))
        return (yStart + yEnd) * (end - start) / 2.0;

    // Step 3: the end pieces, then the trapezoids between rows ka and kb.
    double area = (yEnd + ys.GetValue(kb)) * (end - xs.GetValue(kb)) / 2.0;
    area += (yStart + ys.GetValue(ka)) * (xs.GetValue(ka) - start) / 2.0;
    for (int32_t i = ka; i < kb; ++i)
        area += (ys.GetValue(i + 1) + ys.GetValue(i)) * (xs.GetValue(i + 1) - xs.GetValue(i)) / 2.0;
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
