#include "axes/TickLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "axes/Axis.h"
#include "axes/AxisMapping.h"

namespace {

// Indices beyond this no longer give distinct positions in double arithmetic.
constexpr double MaxIndex = 9007199254740992.0;  // 2^53

// Candidate indices lo .. hi of a walk, both inclusive; empty when lo > hi.
struct IndexWindow {
    double lo = 0.0;
    double hi = 0.0;
};

// The indices 0 .. last with |j * step| <= span, last corrected by one for the rounding of the
// division.
IndexWindow WalkWindow(double span, double step)
{
    double last = std::floor(span / std::fabs(step));
    if (std::isfinite(last)) {
        if (std::fabs((last + 1.0) * step) <= span)
            last += 1.0;
        else if (last > 0.0 && std::fabs(last * step) > span)
            last -= 1.0;
    }
    return {0.0, last};
}

// Narrows window to the indices j where a + b * j may be at least -tolerance, widened by two
// indices and by the rounding of the root, so that no index the exact test would accept is lost.
void KeepNonNegative(IndexWindow& window, double a, double b, double tolerance)
{
    if (b == 0.0 || !std::isfinite(a / b))
        return;
    const double root = -a / b;
    const double margin = 2.0 + std::fabs(tolerance / b) + std::fabs(root) * 1e-12;
    if (b > 0.0)
        window.lo = std::max(window.lo, std::floor(root - margin));
    else
        window.hi = std::min(window.hi, std::ceil(root + margin));
}

// The window as integers, or nothing when it holds more than maxCount indices or lies where
// indices times stride no longer give distinct positions.
std::optional<std::pair<int64_t, int64_t>> Bounded(const IndexWindow& window, double maxCount, int stride = 1)
{
    const double last = MaxIndex / stride;
    const double lo = std::max(window.lo, 0.0);
    const double hi = std::min(window.hi, last);
    if (lo > hi)
        return std::pair<int64_t, int64_t>{1, 0};
    if (hi - lo + 1.0 > maxCount || lo >= last)
        return std::nullopt;
    return std::pair<int64_t, int64_t>{int64_t(lo), int64_t(hi)};
}

// Keeps the indices whose distance d(j) = (a + b * j) inches along the axis can give a logical
// point not before the origin in x and in y: d * cosine and d * sine each no less than about
// one logical unit below zero.
void KeepNotBeforeOrigin(IndexWindow& window, double a, double b, const AxisMapping& mapping)
{
    for (const double component : {mapping.cosine, mapping.sine}) {
        if (component == 0.0)
            continue;
        const double tolerance = 1.0 / (PageUnitsPerInch * std::fabs(component));
        if (component > 0.0)
            KeepNonNegative(window, a, b, tolerance);
        else
            KeepNonNegative(window, -a, -b, tolerance);
    }
}

}  // namespace

std::optional<TickWalk> WalkOf(const Axis& axis)
{
    const tickstruct& t = axis.ticks;
    const AxisMapping mapping = AxisMapping::Of(axis);
    TickWalk walk;
    walk.first = t.firstLabel;
    walk.spacing = t.spacing;
    walk.interval = t.labelInterval;
    walk.span = std::fabs(t.firstLabel - mapping.ToAxisUnits(axis.end));
    const bool finite = std::isfinite(walk.first) && std::isfinite(walk.spacing) && std::isfinite(walk.span) &&
                        std::isfinite(mapping.scale) && std::isfinite(mapping.origin) &&
                        std::isfinite(mapping.cosine) && std::isfinite(mapping.sine);
    if (!finite || walk.spacing == 0.0 || walk.interval < 1)
        return std::nullopt;
    return walk;
}

std::vector<TickMark> LinearTickMarks(const TickWalk& walk, const AxisMapping& mapping)
{
    const double s = walk.spacing;
    IndexWindow window = WalkWindow(walk.span, s);
    KeepNotBeforeOrigin(window, mapping.Distance(walk.first), s * mapping.scale, mapping);
    const auto range = Bounded(window, double(MaxTicks));
    std::vector<TickMark> marks;
    if (!range)
        return marks;
    for (int64_t j = range->first; j <= range->second; ++j) {
        if (std::fabs(double(j) * s) > walk.span)
            break;
        marks.push_back({walk.first + double(j) * s, 0.0, j % walk.interval == 0});
    }
    return marks;
}

std::vector<TickMark> LogTickMarks(const TickWalk& walk, const AxisMapping& mapping)
{
    const int n = walk.interval;
    const double d = n * walk.spacing;  // decades between major marks
    if (!std::isfinite(d))
        return {};
    IndexWindow window = WalkWindow(walk.span, d);
    KeepNotBeforeOrigin(window, mapping.Distance(walk.first), d * mapping.scale, mapping);
    const int minorPerMajor = std::max(0, n - 2);
    const auto range = Bounded(window, double(MaxTicks) / (1 + minorPerMajor));
    std::vector<TickMark> marks;
    if (!range)
        return marks;
    const double logN = std::log10(double(n));
    for (int64_t m = range->first; m <= range->second; ++m) {
        if (std::fabs(double(m) * d) > walk.span)
            break;
        const double position = walk.first + double(m) * d;
        marks.push_back({position, 0.0, true});
        for (int i = 2; i < n; ++i) {
            const double f = std::log10(double(i)) / logN;
            if ((f + double(m)) * d <= walk.span)
                marks.push_back({position, f, false, i});
        }
    }
    return marks;
}

std::vector<int64_t> LabelIndices(const TickWalk& walk, double start, bool logScale)
{
    const double n = walk.interval;
    const double step = n * walk.spacing;  // between labels
    if (!std::isfinite(step))
        return {};
    // The walk tests |j * S| rather than |k * N * S|; one more candidate covers the rounding.
    IndexWindow window = WalkWindow(walk.span, step);
    window.hi += 1.0;
    const double bound = logScale ? std::log10(start) : start;
    if (std::isfinite(bound))
        KeepNonNegative(window, walk.first - bound, step, 0.0);
    const auto range = Bounded(window, double(MaxTicks), walk.interval);
    std::vector<int64_t> labels;
    if (!range)
        return labels;
    for (int64_t k = range->first; k <= range->second; ++k) {
        const int64_t j = k * walk.interval;
        const double u = walk.first + double(j) * walk.spacing;
        if (std::fabs(double(j) * walk.spacing) > walk.span)
            break;
        const bool notBelowStart = logScale ? std::pow(10.0, u) >= start : u >= start;
        if (notBelowStart)
            labels.push_back(j);
    }
    return labels;
}

double LogMinorValue(const TickWalk& walk, const TickMark& mark)
{
    const double d = walk.interval * walk.spacing;
    return std::pow(10.0, mark.position) * std::pow(double(mark.minor), d / std::log10(double(walk.interval)));
}

std::optional<LinearLayout> ChooseLinearLayout(double start, double end)
{
    // 1. A quarter of the range and its sign; the halves first where the range itself overflows.
    const double range = end - start;
    const double quarter = std::isfinite(range) ? range / 4.0 : end / 4.0 - start / 4.0;
    if (!std::isfinite(quarter))
        return std::nullopt;
    // The layout is worked out in float32 wherever float32 holds the quarter range as a normal
    // number; data beyond (a range above 1.7e38 or below 1.2e-38) are worked out in double, which
    // the tick record's first label and spacing hold.
    const double magnitude = std::fabs(quarter);
    const bool single = magnitude <= std::numeric_limits<float>::max() &&
                        (magnitude == 0.0 || magnitude >= std::numeric_limits<float>::min());
    const auto held = [single](double v) { return single ? double(float(v)) : v; };
    double r = held(quarter);
    double sign = 1.0;
    if (r < 0.0) {
        sign = -1.0;
        r = -r;
    }
    double step = 1.0;
    if (r > 0.0) {
        // 2. The decade of r and the mantissa m in 1 .. 10 (3. repairs rounding of log10).
        double p = std::pow(10.0, std::floor(std::log10(r)));
        double m = held(r / p);
        if (m < 1.0) {
            m = held(m * 10.0);
            p /= 10.0;
        }
        if (m >= 10.0) {
            m = held(m / 10.0);
            p *= 10.0;
        }
        // 4. The first round multiplier not below m.
        constexpr double nice[] = {1.0, 2.0, 2.5, 5.0, 10.0};
        double multiplier = nice[0];
        if (m > 1.0) {
            multiplier = nice[4];
            for (int i = 1; i < 4; ++i) {
                if (nice[i] >= m) {
                    multiplier = nice[i];
                    break;
                }
            }
        }
        // 5. The step, at least r, so never 0; in double where float32 would overflow.
        const double exact = multiplier * p;
        if (!std::isfinite(exact))
            return std::nullopt;
        step = exact <= std::numeric_limits<float>::max() ? held(exact) : exact;
    }
    // 6., 7. Two tick intervals per step; the first tick at or below start.
    LinearLayout layout;
    layout.step = step;
    layout.spacing = sign * step / 2.0;
    layout.first = std::floor(start / step) * step;
    if (!std::isfinite(layout.first))
        return std::nullopt;
    return layout;
}
