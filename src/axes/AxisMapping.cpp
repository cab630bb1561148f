/*
 * Carries a value on an axis through axis units and inches along the axis to a page or logical
 * point, with helpers that keep number conversions in range. Of takes a snapshot, so a later
 * change to the axis needs a new mapping.
 */
#include "axes/AxisMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "axes/Axis.h"

int TruncToLogical(double v)
{
    // NaN fails both comparisons below and would reach the int conversion, which is undefined for
    // it.
    if (std::isnan(v))
        return 0;
    if (v >= MaxLogical)
        return MaxLogical;
    if (v <= -MaxLogical)
        return -MaxLogical;
    return int(v);
}

int FloorToLogical(double v) { return TruncToLogical(std::floor(v)); }

float NarrowToFloat(double v)
{
    // Converting a double beyond the float range is undefined, so infinity is returned before the
    // cast.
    constexpr double largest = std::numeric_limits<float>::max();
    if (v > largest)
        return std::numeric_limits<float>::infinity();
    if (v < -largest)
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

int16_t ClampToInt16(long long v) { return int16_t(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }

AxisMapping AxisMapping::Of(const Axis& axis)
{
    AxisMapping m;
    m.x0 = axis.x;
    m.y0 = axis.y;
    m.cosine = axis.cosine;
    m.sine = axis.sine;
    m.scale = axis.scale;
    m.logScale = axis.logScale != 0;
    // ToAxisUnits reads logScale, which must therefore be set first. A log axis starting at 100
    // gets origin 2.
    m.origin = m.ToAxisUnits(axis.start);
    return m;
}

double AxisMapping::ToAxisUnits(double value) const { return logScale ? std::log10(value) : value; }

Point AxisMapping::UnitsToLogical(double units) const
{
    const double d = Distance(units);
    // With x0 = 1, cosine 1 and a distance of 0.5 inches, x becomes 1500.
    return {TruncToLogical((d * cosine + x0) * PageUnitsPerInch), TruncToLogical((d * sine + y0) * PageUnitsPerInch)};
}

PagePoint AxisMapping::DataToPage(double value) const
{
    const double d = Distance(ToAxisUnits(value));
    return {x0 + d * cosine, y0 + d * sine};
}

Point AxisMapping::DataToLogical(double value) const
{
    const PagePoint p = DataToPage(value);
    return {TruncToLogical(p.x * PageUnitsPerInch), TruncToLogical(p.y * PageUnitsPerInch)};
}

Point AxisMapping::OriginLogical() const
{
    return {TruncToLogical(x0 * PageUnitsPerInch), TruncToLogical(y0 * PageUnitsPerInch)};
}

Point AxisMapping::AlongLogical(double lengthInches) const
{
    return {TruncToLogical((lengthInches * cosine + x0) * PageUnitsPerInch),
            TruncToLogical((lengthInches * sine + y0) * PageUnitsPerInch)};
}
