/*
 * Runs the fit, smooth, interpolate and integrate steps of a batch run by handing command-line
 * values to the document and analysis commands, then turning a refused or unusable outcome into a
 * thrown failure. Each message names the trace and says why nothing came of the step. BatchRun
 * calls these functions inside RunCommand, so a throw marks the run as failed and the steps after
 * it are skipped. Results go into the document or the log that the caller passes in; nothing is
 * kept here between calls.
 */
#include "shell/BatchAnalyses.h"

#include <cmath>
#include <string>

#include "analysis/Integrate.h"
#include "analysis/Interpolate.h"
#include "analysis/Smooth.h"
#include "analysis/SortedNumbers.h"
#include "base/CodePage.h"
#include "base/Failure.h"
#include "base/NumberFormat.h"
#include "data/DataColumn.h"
#include "data/Trace.h"
#include "document/AnalysisCommands.h"
#include "document/FitCommand.h"
#include "document/SmoothCommand.h"
#include "shell/BatchOptions.h"

namespace {
std::string Range(double start, double end) { return "X = " + FormatG(start) + " to " + FormatG(end); }

// The trace's name as messages show it (trace names are document text, in the code page).
std::string NameOf(const Trace& trace) { return CodePageToUtf8(trace.name); }

// "the trace has N points".
std::string PointsOf(const Trace& trace)
{
    // Only a count of 1 takes the singular: 0 gives "the trace has 0 points".
    const int32_t count = trace.GetPointCount();
    return "the trace has " + std::to_string(count) + (count == 1 ? " point" : " points");
}

// The request must be the one the fit ran with, since two of the texts quote its X range.
std::string FitRefusalText(FitRefusal refusal, const FitRequest& request)
{
    switch (refusal) {
    case FitRefusal::None: break;
    case FitRefusal::EmptyRange: return "the range " + Range(request.xStart, request.xEnd) + " is empty";
    case FitRefusal::NoData: return "the trace has no data";
    case FitRefusal::NoPointsToFit:
        return "no data point from " + Range(request.xStart, request.xEnd) + " can be fitted";
    case FitRefusal::Declined: return "the question was answered No (--yes answers Yes)";
    case FitRefusal::Stopped: return "the fit was stopped";
    case FitRefusal::NoFiniteValue: return "the fitted curve has no finite value at the X values asked for";
    case FitRefusal::NoErrorBars: return "the trace has no error bars to weight by (--weights)";
    }
    // Reached for None, which has no text to give.
    return {};
}
}

void RunFit(AnzaDoc& document, Trace& trace, const BatchStep& step, const BatchOptions& options, Host& host,
            LogSink& log, std::optional<std::string>& refusal)
{
    // The initial request supplies the X range, which stands unless the options carry one; the
    // assignments below must follow it or they would be overwritten.
    FitRequest request = InitialFitRequest(trace, step.model, {});
    request.order = step.number;
    request.sampling = options.fitUseX ? FitSampling::UseXData : FitSampling::EvenXValues;
    request.pointCount = options.fitPoints;
    if (options.fitRange) {
        request.xStart = options.fitRange->first;
        request.xEnd = options.fitRange->second;
    }
    request.options = step.fitOptions;
    const FitOutcome outcome = FitTrace(document, trace, request, host, log);
    if (!outcome.trace) {
        const std::string refused = "no fit of " + NameOf(trace) + ": " + FitRefusalText(outcome.refusal, request);
        // Set before the throw because BatchRun returns 2 instead of 1 when this holds a value.
        if (outcome.refusal == FitRefusal::NoErrorBars)
            refusal = refused;
        ThrowUsage(refused);
    }
    // A trace exists at this point, but the throw still fails the run, and BatchRun commits no
    // output after a failure.
    if (outcome.notConverged)
        ThrowUsage("no fit of " + NameOf(trace) + ": least squares on y did not converge");
}

void RunSmooth(AnzaDoc& document, Trace& trace, int window, Host& host)
{
    const SmoothOutcome outcome = SmoothCommand(document, trace, window, host);
    const std::string refused = "no smoothing of " + NameOf(trace) + ": ";
    switch (outcome.refusal) {
    case SmoothRefusal::None: return;
    case SmoothRefusal::WindowOutOfRange:
        ThrowUsage(refused + "the window " + std::to_string(window) + " lies outside 3 to " +
                   std::to_string(SmoothWindowLimit(trace)) + " (" + PointsOf(trace) + ")");
    // Quotes the window that OK would have used: 7 when 8 was asked for.
    case SmoothRefusal::Declined:
        ThrowUsage(refused + "the question was answered Cancel (--yes answers OK: a window of " +
                   std::to_string(window - 1) + ")");
    // Windows of 8 and 7 both give used = 7, so the message asks for 14 points.
    case SmoothRefusal::TooFewPoints: {
        const int used = window % 2 == 0 ? window - 1 : window;  // an even window smooths with one less
        ThrowUsage(refused + "a window of " + std::to_string(used) + " needs " + std::to_string(2 * used) +
                   " points, " + PointsOf(trace));
    }
    case SmoothRefusal::OutOfMemory: ThrowMemory("smoothing of " + NameOf(trace));
    }
}

void RunInterpolate(Trace& trace, double x, int order, DeviceContext& dc, LogSink& log)
{
    const std::string refused = "no interpolation in " + NameOf(trace) + " at X = " + FormatG(x) + ": ";
    const std::optional<InterpolationResult> result = InterpolateCommand(trace, x, order, dc, log);
    if (!result)
        ThrowUsage(refused + "the order " + std::to_string(order) + " lies outside 1 to " +
                   std::to_string(InterpolationOrderLimit(trace)) + " (" + PointsOf(trace) + ")");
    // The command has already had the log by now, but BatchRun stages the log only when no step
    // failed.
    if (!std::isfinite(result->y))
        ThrowUsage(refused + "the data there give no finite value");
}

void RunIntegrate(Trace& trace, double start, double end, LogSink& log)
{
    const std::string refused = "no integration of " + NameOf(trace) + " from " + Range(start, end) + ": ";
    // Equal ends pass this test.
    if (end < start)
        ThrowUsage(refused + "the end lies below the start");
    // Binds the columns before xColumn is read; the null test then has to come before the
    // dereference.
    trace.BindColumns();
    if (!trace.xColumn || SortedNumberCount(*trace.xColumn) == 0)
        ThrowUsage(refused + "the trace has no X value");
    // Rejects NaN as well as both infinities.
    if (!std::isfinite(IntegrateCommand(trace, start, end, log).area))
        ThrowUsage(refused + "the data there give no finite area");
}
