#pragma once
// Moving-average smoothing of a trace in X order, and the Smooth command that adds the result.
#include <memory>

class AnzaDoc;
class Host;
class MemTrace;
class Trace;

// The largest window the Smooth dialog accepts for trace (the smallest is 3): half its point
// count minus 1, or 32000 when that is larger or negative.
int SmoothWindowLimit(Trace& trace);

// A new MemTrace made from trace and named by its name followed by " (sm)": its points are
// trace's points in ascending X, each Y the mean of the Y values within window / 2 points on
// either side in that order (fewer at the two ends). Under the wait cursor. Null, silently,
// when the trace has fewer than 2 * window points or the working arrays do not fit in memory.
//
// A NaN among the Y values makes exactly the means whose window holds it NaN; an infinity makes
// them that infinity (NaN when both infinities are in the window). The running sum is
// compensated, so a huge value leaving the window does not wipe out the small ones after it.
std::unique_ptr<MemTrace> Smooth(Trace& trace, int window, Host& host);

// The Smooth command after its dialog: a window outside 3 ... SmoothWindowLimit is refused
// (nothing asked, nothing made); an even window asks text 130 (OK/Cancel) and OK smooths with
// window - 1. A trace made is appended to document, which is refreshed and marked modified.
// Returns the new trace (owned by document) or null.
MemTrace* SmoothCommand(AnzaDoc& document, Trace& trace, int window, Host& host);
