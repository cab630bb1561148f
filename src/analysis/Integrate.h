#pragma once
// Trapezoid integration over a trace's data with interpolated end pieces, and the step of the
// Integrate window that computes and logs one area.
#include <optional>
#include <string>

#include "platform/Geometry.h"

class LogSink;
class Trace;

// The area under the trace from start to end, in X units times Y units: the trapezoids between
// the points in X order (through the sort index, so rows may stand in any order) from the first
// point at or above start to the last point strictly below end, closed at both ends by a
// trapezoid to the value
// Interpolate(trace, start or end, 2). When no point lies in [start, end) it is the one trapezoid
// between the two interpolated values. 0.0 when end <= start or the trace has no X numbers; NaN
// when a limit is NaN.
double Integrate(Trace& trace, double start, double end);

struct IntegrationResult {
    double area = 0.0;
    std::string text;  // the window's result field: the area with six significant digits
};

// The "&Integrate" step: the area, and two lines to log: "NAME-- Integration from X = START to
// END" (at most 79 characters: a long name is cut, never a number) and the area, the numbers
// with log.digits significant digits.
IntegrationResult IntegrateCommand(Trace& trace, double start, double end, LogSink& log);

// The limits the Integrate window starts with when the view has a focus rectangle (client
// pixels): X of trace's DeviceToData of its left and right edges. Nothing for an empty rectangle.
struct IntegrationLimits {
    double start = 0.0;
    double end = 0.0;
};
std::optional<IntegrationLimits> LimitsFromFocusRect(const Trace& trace, const Rect& focusRect);
