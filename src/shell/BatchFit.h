#pragma once
// A --fit step of batch mode: the fit dialog's values taken from the command line.
class AnzaDoc;
class Host;
class LogSink;
class Trace;
struct BatchOptions;
struct BatchStep;

// Fits trace with the step's model and order over the X range of the options (by default the X
// column's minimum and maximum), sampled as the options say; the fitted trace joins document.
void RunFit(AnzaDoc& document, Trace& trace, const BatchStep& step, const BatchOptions& options, Host& host,
            LogSink& log);
