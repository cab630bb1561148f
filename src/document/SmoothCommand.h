#pragma once
// The Smooth command: checks the window, asks about an even one, appends the smoothed trace.

class AnzaDoc;
class Host;
class MemTrace;
class Trace;

// Why SmoothCommand added no trace.
enum class SmoothRefusal {
    None,              // the trace was added
    WindowOutOfRange,  // outside 3 ... SmoothWindowLimit (nothing asked)
    Declined,          // the even window's question answered Cancel
    TooFewPoints,      // fewer than 2 * window points (HasPointsToSmooth)
    OutOfMemory,       // the working arrays do not fit in memory
};
struct SmoothOutcome {
    MemTrace* trace = nullptr;  // owned by document; null when refused
    SmoothRefusal refusal = SmoothRefusal::None;
};

// The Smooth command after its dialog: a window outside 3 ... SmoothWindowLimit is refused
// (nothing asked, nothing made); an even window asks text 130 (OK/Cancel) and OK smooths with
// window - 1. A trace made is appended to document, which is refreshed and marked modified.
// Returns the new trace, or why none was made; the refusals are silent.
SmoothOutcome SmoothCommand(AnzaDoc& document, Trace& trace, int window, Host& host);
