#pragma once
// Interpolation in a trace's data by Neville's algorithm, and the step of the Interpolate window
// that computes, marks and logs one value.
#include <optional>
#include <string>

class DeviceContext;
class LogSink;
class Trace;

// The highest order the Interpolate window accepts for trace: the smaller of 10 and its point
// count; 0 (no order accepted) for a trace without points.
int InterpolationOrderLimit(Trace& trace);

// The value at x of the polynomial through the order + 1 points FindNeighbours gives for x on the
// X column (each point's Y is the Y column's value of its row, 0.0 beyond that column's end).
// They start (order + 1) / 2 sorted positions before the last point strictly below x, so they lean
// below x: for order 1 both lie below it (unless x is near the start of the data). order from 1
// to 10.
//
// Equal X values would make Neville's divided differences divide by zero: of the points sharing
// one X value only the one of the first row stays, and the degree drops by one for every point
// dropped. The degree drops likewise when the X column holds fewer than order + 1 numbers. NaN
// when it holds none, or when x is NaN.
double Interpolate(Trace& trace, double x, int order);

struct InterpolationResult {
    double y = 0.0;
    std::string text;  // the window's result field: y as "%g"
};

// The "&Interp" step: y = Interpolate(trace, x, order); the data-cursor mark moves to (x, y) on
// dc, a context of the owner view's window with the page mapping prepared; two lines go to log:
// "NAME-- Interpolation of order N: " and five blanks, x, "," and y, the numbers with
// log.digits significant digits. Nothing, and nothing drawn or logged, when order lies outside
// 1 ... InterpolationOrderLimit(trace).
std::optional<InterpolationResult> InterpolateCommand(Trace& trace, double x, int order, DeviceContext& dc,
                                                      LogSink& log);
