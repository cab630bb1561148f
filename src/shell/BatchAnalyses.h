#pragma once
// The analysis steps of batch mode: the dialogs' values taken from the command line, run through
// the same commands as the windows. A step that makes nothing is a usage failure saying why.
#include <optional>
#include <string>

class AnzaDoc;
class DeviceContext;
class Host;
class LogSink;
class Trace;
struct BatchOptions;
struct BatchStep;

// --fit: fits trace with the step's model, order and fit options over the X range of the options
// (by default the X column's minimum and maximum), sampled as the options say; the fitted trace
// (and what the fit options add) joins document. Least squares on y that does not converge
// fails the step. Weights for a trace without error bars, which the dialog does not offer, are
// refused as a dialog refuses a value: refusal is set to why before the step fails.
void RunFit(AnzaDoc& document, Trace& trace, const BatchStep& step, const BatchOptions& options, Host& host,
            LogSink& log, std::optional<std::string>& refusal);

// --smooth: the moving average of trace over window points joins document.
void RunSmooth(AnzaDoc& document, Trace& trace, int window, Host& host);

// --interpolate: logs the value at x of the interpolation of order in trace; dc is a context of
// the trace's view with the page mapping prepared. Refused when the value is not finite.
void RunInterpolate(Trace& trace, double x, int order, DeviceContext& dc, LogSink& log);

// --integrate: logs the area under trace from start to end. Refused when end lies below start
// (the window's 0 is not the area), when the trace has no X value, and when the area is not
// finite.
void RunIntegrate(Trace& trace, double start, double end, LogSink& log);
