#include "analysis/Smooth.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <vector>

#include "data/DataColumn.h"
#include "data/MemTrace.h"
#include "platform/Host.h"

namespace {
// The dialog's largest window when half the point count does not give one.
constexpr int WindowCap = 32000;

// The sum of the values in the sliding window. Finite values go into a compensated (Neumaier)
// sum, whose error stays near one rounding of the largest value ever added instead of growing
// with the count; NaN and infinities are only counted, so they spoil just the windows they are in.
class WindowSum {
public:
    void Add(double v) { Update(v, 1); }
    void Remove(double v) { Update(v, -1); }

    double Mean(int count) const
    {
        if (nans > 0 || (positiveInfinities > 0 && negativeInfinities > 0))
            return std::numeric_limits<double>::quiet_NaN();
        if (positiveInfinities > 0)
            return std::numeric_limits<double>::infinity();
        if (negativeInfinities > 0)
            return -std::numeric_limits<double>::infinity();
        return (sum + compensation) / count;
    }

private:
    void Update(double v, int sign)
    {
        if (std::isnan(v))
            nans += sign;
        else if (std::isinf(v))
            (v > 0 ? positiveInfinities : negativeInfinities) += sign;
        else
            Accumulate(sign * v);
    }

    void Accumulate(double v)
    {
        const double total = sum + v;
        compensation += std::abs(sum) >= std::abs(v) ? (sum - total) + v : (v - total) + sum;
        sum = total;
    }

    double sum = 0.0;
    double compensation = 0.0;  // what the rounding of sum lost
    int nans = 0;
    int positiveInfinities = 0;
    int negativeInfinities = 0;
};

// The moving average of values in place: values[i] becomes the mean of values[i - h ... i + h]
// clipped to the array, h = window / 2. The last window values read are kept in a ring, because
// their places are overwritten before they leave the window.
void MovingAverage(std::span<double> values, int window, std::vector<double>& ring)
{
    const size_t n = values.size();
    const size_t w = size_t(window);
    const size_t h = w / 2;
    WindowSum sum;
    auto enter = [&](size_t i) {
        ring[i % w] = values[i];
        sum.Add(values[i]);
    };
    for (size_t i = 0; i <= h; ++i)
        enter(i);
    values[0] = sum.Mean(int(h + 1));
    for (size_t i = h + 1; i < w; ++i) {
        enter(i);
        values[i - h] = sum.Mean(int(i + 1));
    }
    for (size_t i = w; i < n; ++i) {
        sum.Remove(ring[i % w]);
        enter(i);
        values[i - h] = sum.Mean(window);
    }
    for (size_t i = n; i < n + h; ++i) {
        sum.Remove(ring[i % w]);
        values[i - h] = sum.Mean(int(n + w - i - 1));
    }
}
}

int SmoothWindowLimit(Trace& trace)
{
    trace.BindColumns();
    const int32_t limit = trace.GetPointCount() / 2 - 1;
    return limit > WindowCap || limit < 0 ? WindowCap : int(limit);
}

bool HasPointsToSmooth(Trace& trace, int window)
{
    trace.BindColumns();
    return trace.GetPointCount() >= 2 * int64_t(window);
}

std::unique_ptr<MemTrace> Smooth(Trace& trace, int window, Host& host)
{
    assert(window >= 1 && window % 2 == 1 && "Smooth: the window must be odd");
    if (!HasPointsToSmooth(trace, window))
        return nullptr;
    const int32_t n = trace.GetPointCount();

    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> ring;
    try {
        xs.resize(size_t(n));
        ys.resize(size_t(n));
        ring.resize(size_t(window));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }

    WaitCursor wait(host);
    const std::span<const int32_t> sorted = trace.xColumn->GetSortIndex();
    for (size_t i = 0; i < size_t(n); ++i) {
        const int32_t row = sorted[i] - 1;
        xs[i] = trace.xColumn->GetValue(row);
        ys[i] = trace.yColumn->GetValue(row);
    }
    MovingAverage(ys, window, ring);

    auto smoothed = std::make_unique<MemTrace>(trace, xs, ys);
    smoothed->name = trace.name + " (sm)";
    return smoothed;
}
