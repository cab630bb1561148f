#pragma once
// The Data menu's fit and smoothing commands with their dialogs: choose the trace, collect the
// dialog's values, run the analysis (FitTrace, SmoothCommand), whose results go to the log and
// onto the page.
#include "analysis/FitModels.h"
#include "document/FitCommand.h"
#include "platform/Geometry.h"

class AnzaDoc;
class LogSink;
class Trace;

// What the fit dialog of model opens with: order 1, 60 evenly spaced points, and as X range the
// data values under the left and right edges of focusRect (client pixels of the trace's view)
// when it is not empty, else the smallest and largest value of the trace's X column.
FitRequest InitialFitRequest(Trace& trace, FitModel model, const Rect& focusRect);

// The fit of model: ChooseTrace (one trace, or Select Data Set), the fit dialog, then FitTrace.
// Returns the fitted trace added, or null (cancelled, or nothing fitted).
MemTrace* RunFitCommand(AnzaDoc& document, FitModel model, const Rect& focusRect, LogSink& log);

// Smooth: ChooseTrace, the Smooth dialog (window 5, 3 ... SmoothWindowLimit), then SmoothCommand.
// Returns the smoothed trace added, or null.
MemTrace* RunSmoothCommand(AnzaDoc& document);
