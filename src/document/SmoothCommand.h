#pragma once
// The Smooth command: checks the window, asks about an even one, appends the smoothed trace.

class AnzaDoc;
class Host;
class MemTrace;
class Trace;

// The Smooth command after its dialog: a window outside 3 ... SmoothWindowLimit is refused
// (nothing asked, nothing made); an even window asks text 130 (OK/Cancel) and OK smooths with
// window - 1. A trace made is appended to document, which is refreshed and marked modified.
// Returns the new trace (owned by document) or null.
MemTrace* SmoothCommand(AnzaDoc& document, Trace& trace, int window, Host& host);
