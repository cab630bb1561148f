/*
 * Takes a fit or smoothing from the menu choice to the new trace, as a chain in which a missing
 * trace or a cancelled dialog returns null before the analysis starts. The trace has to be chosen
 * first because the dialogs depend on it: the X range and the presence of error values for a fit,
 * the window limit for smoothing.
 */
#include "document/AnalysisCommands.h"

#include "analysis/Smooth.h"
#include "data/DataColumn.h"
#include "data/MemTrace.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "document/Choosers.h"
#include "document/DocumentDialogs.h"
#include "document/SmoothCommand.h"

namespace {
// The Smooth dialog's first window size.
constexpr int InitialSmoothWindow = 5;
}

FitRequest InitialFitRequest(Trace& trace, FitModel model, const Rect& focusRect)
{
    FitRequest request;
    request.model = model;
    if (!focusRect.IsEmpty()) {
        // Only the x of each converted corner is used, so the top edge serves for both.
        request.xStart = trace.DeviceToData({focusRect.left, focusRect.top}).x;
        request.xEnd = trace.DeviceToData({focusRect.right, focusRect.top}).x;
        return request;
    }
    trace.BindColumns();
    // Without an X column the request keeps the range it was constructed with.
    if (trace.xColumn) {
        request.xStart = trace.xColumn->GetMinimum();
        request.xEnd = trace.xColumn->GetMaximum();
    }
    return request;
}

MemTrace* RunFitCommand(AnzaDoc& document, FitModel model, const Rect& focusRect, LogSink& log)
{
    const Dialogs& dialogs = document.GetDialogs();
    Trace* trace = ChooseTrace(document, dialogs);
    if (!trace)
        return nullptr;
    const bool errorBars = HasErrorValues(*trace);
    const std::optional<FitRequest> request =
        dialogs.document.Fit(InitialFitRequest(*trace, model, focusRect), errorBars);
    if (!request)
        return nullptr;
    return FitTrace(document, *trace, *request, dialogs.host, log).trace;
}

MemTrace* RunSmoothCommand(AnzaDoc& document)
{
    const Dialogs& dialogs = document.GetDialogs();
    Trace* trace = ChooseTrace(document, dialogs);
    if (!trace)
        return nullptr;
    const std::optional<int> window = dialogs.document.SmoothWindow(InitialSmoothWindow, SmoothWindowLimit(*trace));
    if (!window)
        return nullptr;
    return SmoothCommand(document, *trace, *window, dialogs.host).trace;
}
