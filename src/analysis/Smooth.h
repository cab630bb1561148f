#pragma once
// Moving-average smoothing of a trace in X order.
#include <memory>

class Host;
class MemTrace;
class Trace;

// The largest window the Smooth dialog accepts for trace (the smallest is 3): half its point
// count minus 1, or 32000 when that is larger or negative.
int SmoothWindowLimit(Trace& trace);

// Whether trace has the 2 * window points Smooth needs.
bool HasPointsToSmooth(Trace& trace, int window);

// A new MemTrace made from trace and named by its name followed by " (sm)": its points are
// trace's points in ascending X, each Y the mean of the Y values within window / 2 points on
// either side in that order (fewer at the two ends). Under the wait cursor. Null, silently,
// when the trace has fewer than 2 * window points (HasPointsToSmooth) or the working arrays do
// not fit in memory.
//
// A NaN among the Y values makes exactly the means whose window holds it NaN; an infinity makes
// them that infinity (NaN when both infinities are in the window). The running sum is
// compensated, so a huge value leaving the window does not wipe out the small ones after it.
std::unique_ptr<MemTrace> Smooth(Trace& trace, int window, Host& host);
