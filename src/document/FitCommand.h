#pragma once
// The Fit commands of the Data menu (Polynomial, Power, Exponential, Gaussian) once the trace is
// chosen and the dialog has collected its values: fit the points of the trace within an X range,
// write the parameters and chi-square to the log, and add the fitted curve to the graph as a new
// in-memory trace named after the source with " (fit)" appended.
#include "analysis/FitModels.h"

class AnzaDoc;
class Host;
class LogSink;
class MemTrace;
class Trace;

// The abscissas of the fitted trace: the X values of the points in range, ascending, or
// pointCount values evenly spaced from X start to X end.
enum class FitSampling { UseXData, EvenXValues };

// The fit dialogs' check boxes, all off by default (the fit then logs its parameters and
// chi-square and adds the fitted trace, nothing else).
struct FitOptions {
    bool statistics = false;    // "Statistics in the log": standard errors and goodness of fit
    bool weights = false;       // "Weight by error bars": weights 1/sigma^2 from the error bars
    bool leastSquares = false;  // "Least squares on y" (power, exponential, Gaussian)
    bool residuals = false;     // "Residuals": a trace of y minus the fit on its own Y axis
    bool bands = false;         // "Confidence band (95 %)": traces of the fit -/+ t s(fit)

    bool operator==(const FitOptions&) const = default;
};

// The values the fit dialogs collect (their limits are the dialogs' to enforce).
struct FitRequest {
    FitModel model = FitModel::Polynomial;
    int order = 1;  // polynomial order m, 1 ... 200
    FitSampling sampling = FitSampling::EvenXValues;
    int pointCount = 60;  // for EvenXValues: >= 1; one point lies at X start
    double xStart = 0.0;  // the X range, either way round
    double xEnd = 0.0;
    FitOptions options;
};

// Whether trace has error values to weight a fit by: an ErrorTrace whose error column binds.
// Binds the trace's columns.
bool HasErrorValues(Trace& trace);

// Fits trace, an object of document, over the points with X start <= x <= X end (the ends
// swapped when reversed):
// 1. The polynomial order is lowered to the trace's point count when that is below 65536 and
//    below the order.
// 2. For the logarithmic models a 0 is replaced by 1e-12 times the span of its axis (the trace's
//    axisLimits) before ln |value| is taken; when a point has x <= 0 (power) or y <= 0, text 125
//    asks through host (Yes/No) whether to go on with absolute values.
// 3. Points whose values to fit are not finite (NaN in the data) are left out of the fit.
// 4. The lines of FitLogLines go to log with log.digits digits. The fitted trace, a copy of trace
//    with its own X and Y values, is built completely, then appended to document's objects;
//    Refresh runs and the document is marked modified. Output points whose fitted value is not
//    finite (a power with a negative exponent at x = 0, overflow) are left out of the trace.
// The options add, each after the lines before it:
// - weights: every point is weighted by 1/sigma^2, sigma the value of its row in the error column
//   of trace (an ErrorTrace; refused without one). The logarithmic models weight ln |y| by
//   1/(sigma/|y|)^2, sigma carried to ln y to first order. A row whose sigma is not finite or
//   not above 0 is left out; WeightLogLine counts them.
// - leastSquares (not the polynomial): RefineOnY from the fit's parameters, on y (weighted as
//   above by sigma itself); OnYLogLines, and the refined parameters draw the curve. Not
//   converged: NotConvergedLogLine, the fit of the logarithms stays and the outcome says so.
// - statistics: StatisticsLogLines of the parameters logged last.
// - residuals: the trace "NAME (res)" of y minus the fitted curve at each X of the points in
//   range, on a new Y axis of its own spanning them, standing at the right end of the X axis.
// - bands: the traces "NAME (lo95)" and "NAME (hi95)", the fitted curve -/+ t(0.975, degrees of
//   freedom) times its standard error (CurveStandardError) at each X of the fitted trace, thin
//   dashed lines of the source's colour without symbols.
// Every trace (and axis) is built before any is appended, in that order after the fitted trace.
// The fit's progress shows through host (ShowProgress); when it is stopped there, nothing is
// logged or added.
// Returns the added trace, or why nothing was added (see FitRefusal). The wait cursor shows while
// it works.
// Raises a memory failure when the working arrays do not fit in memory; the document is then
// unchanged.
enum class FitRefusal {
    None,           // the trace was added
    EmptyRange,     // equal or NaN ends of the range
    NoData,         // the trace has no X or no Y column
    NoPointsToFit,  // no point in range whose values to fit are finite (text 134 was shown)
    Declined,       // question 125 answered No (nothing logged either)
    Stopped,        // stopped through the progress (nothing logged either)
    NoFiniteValue,  // no output point with a finite value (the lines were logged)
    NoErrorBars,    // weights asked for a trace without error values
};
struct FitOutcome {
    MemTrace* trace = nullptr;  // owned by document; null when refused
    FitRefusal refusal = FitRefusal::None;
    bool notConverged = false;  // least squares on y did not converge (the trace is the linearised fit's)
};
FitOutcome FitTrace(AnzaDoc& document, Trace& trace, const FitRequest& request, Host& host, LogSink& log);
