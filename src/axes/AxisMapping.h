#pragma once
// The map from values along an axis to the page. Positions along the axis are in axis units:
// data values on a linear axis, decades (log10 of the value) on a logarithmic one. Page points
// are inches; logical points are 1/1000 inch, each coordinate formed in floating point and
// truncated towards zero once.
#include <cstdint>

#include "model/PageMapping.h"
#include "platform/Geometry.h"

class Axis;

// The largest logical coordinate the axes produce (about 537 000 inches): small enough that a
// point plus an offset plus a text extent cannot overflow an int.
inline constexpr int MaxLogical = 1 << 29;

// v truncated towards zero; NaN gives 0 and magnitudes beyond MaxLogical are clamped, so that
// any value read from a file converts without overflow.
int TruncToLogical(double v);
// floor(v) with the clamping of TruncToLogical.
int FloorToLogical(double v);
// v rounded to float, magnitudes beyond the float range becoming infinities.
float NarrowToFloat(double v);
// v clamped to the int16 range.
int16_t ClampToInt16(long long v);

struct PagePoint {
    double x = 0.0;  // inches
    double y = 0.0;
};

struct AxisMapping {
    double x0 = 0.0;      // origin, inches
    double y0 = 0.0;
    double cosine = 1.0;
    double sine = 0.0;
    double scale = 1.0;   // inches per axis unit
    double origin = 0.0;  // axis units at the origin: start, or log10 start
    bool logScale = false;

    static AxisMapping Of(const Axis& axis);

    // A data value in axis units (log10 on a log axis: NaN or -inf for values not positive).
    double ToAxisUnits(double value) const;
    // Inches from the origin along the axis of a position in axis units.
    double Distance(double units) const { return (units - origin) * scale; }
    // The logical point of a position in axis units.
    Point UnitsToLogical(double units) const;
    // The page point and logical point of a data value.
    PagePoint DataToPage(double value) const;
    Point DataToLogical(double value) const;
    // The origin in logical units.
    Point OriginLogical() const;
    // The point lengthInches along the axis from the origin, in logical units.
    Point AlongLogical(double lengthInches) const;
};
