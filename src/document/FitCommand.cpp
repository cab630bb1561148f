#include "document/FitCommand.h"

#include <array>
#include <cassert>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/FitLog.h"
#include "analysis/FitStatistics.h"
#include "analysis/RefineOnY.h"
#include "axes/YAxis.h"
#include "data/ErrorTrace.h"
#include "data/DataColumn.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "document/DerivedTraceColours.h"
#include "base/CodePage.h"
#include "base/Failure.h"
#include "model/Messages.h"
#include "platform/Host.h"
#include "platform/LogSink.h"

namespace {

// The order is lowered only for traces of fewer points than this.
constexpr int32_t OrderLoweringLimit = 65536;
// A 0 to be logarithmised becomes this fraction of its axis's span.
constexpr double ZeroSubstituteFraction = 1e-12;

struct PointsInRange {
    std::vector<double> x;      // ascending
    std::vector<double> y;      // of the same rows
    std::vector<int32_t> rows;  // those rows
};

PointsInRange GetPointsInRange(const Trace& trace, double xStart, double xEnd)
{
    IndexedValues range = trace.xColumn->GetRange(xStart, xEnd);
    std::vector<double> y = trace.yColumn->Gather(range.rows);
    return {std::move(range.values), std::move(y), std::move(range.rows)};
}

std::vector<double> EvenXValues(double xStart, double xEnd, int count)
{
    // A single point would make the step below divide by zero.
    if (count == 1)
        return {xStart};
    // The count includes both ends: 0 to 10 with 5 points gives a step of 10 / 4 = 2.5 and the
    // values 0, 2.5, 5, 7.5, 10.
    const double step = (xEnd - xStart) / (count - 1);
    std::vector<double> xs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        xs[size_t(i)] = xStart + i * step;
    return xs;
}

// A copy of source named NAME + suffix holding curve(x) at the xs where it is finite; null when
// it is nowhere.
template <class Curve>
std::unique_ptr<MemTrace> MakeCurveTrace(const Trace& source, const char* suffix, std::span<const double> xs,
                                         const Curve& curve)
{
    std::vector<double> kept;
    std::vector<double> ys;
    for (const double x : xs) {
        const double y = curve(x);
        if (!std::isfinite(y))
            continue;
        kept.push_back(x);
        ys.push_back(y);
    }
    if (ys.empty())
        return nullptr;
    auto made = std::make_unique<MemTrace>(source, kept, ys);
    made->name = source.name + suffix;
    return made;
}

// The fitted trace at the finite values of the fit over xs; null when there is none.
std::unique_ptr<MemTrace> MakeFittedTrace(const Trace& source, const ModelFit& fit, std::vector<double> xs)
{
    std::vector<double> ys;
    ys.reserve(xs.size());
    for (const double x : xs) {
        const double y = ModelValue(fit, x);
        if (!std::isfinite(y))
            continue;
        // Kept abscissas are moved to the front of the same array. ys.size() is the number kept so
        // far and cannot pass the element being read, so no unread value is overwritten. With xs
        // {0, 1, 2} and no finite value at 0, the array becomes {1, 2, 2} and its first two
        // elements are used.
        xs[ys.size()] = x;
        ys.push_back(y);
    }
    if (ys.empty())
        return nullptr;
    auto fitted = std::make_unique<MemTrace>(source, std::span(xs).first(ys.size()), ys);
    fitted->name = source.name + " (fit)";
    return fitted;
}

// A bound of the confidence band: a thin dashed line in the colour of the source's line (of its
// symbols when it has none), without symbols.
void DrawAsBand(Trace& bound)
{
    const Color color = bound.pen ? bound.pen->GetColor() : bound.symbolColor;
    bound.pen = PenDescription::Make(PenStyle::Dash, 0, color);
    bound.lineWidth = 0.0f;
    bound.symbolFont.reset();
}

// The traces the options add beside the fitted one, in the order they are appended.
struct ExtraTraces {
    std::unique_ptr<YAxis> residualAxis;
    std::unique_ptr<MemTrace> residuals;
    std::unique_ptr<MemTrace> low;
    std::unique_ptr<MemTrace> high;
};

// The residuals y - fit at the points (x, y) where finite, on a new Y axis at the right end of
// the X axis, clear of the data's Y axis.
void AddResiduals(ExtraTraces& extra, const Trace& source, const ModelFit& fit, std::span<const double> x,
                  std::span<const double> y)
{
    std::vector<double> xs;
    std::vector<double> residuals;
    for (size_t i = 0; i < x.size(); ++i) {
        const double r = y[i] - ModelValue(fit, x[i]);
        if (!std::isfinite(r))
            continue;
        xs.push_back(x[i]);
        residuals.push_back(r);
    }
    if (residuals.empty())
        return;
    extra.residuals = std::make_unique<MemTrace>(source, xs, residuals);
    extra.residuals->name = source.name + " (res)";
    extra.residualAxis = extra.residuals->MakeYAxis();
    if (source.xAxis)
        extra.residualAxis->x = source.xAxis->x + source.xAxis->length;
    extra.residuals->yAxis = extra.residualAxis.get();
}

// The bounds fit -/+ t(0.975, degrees of freedom) times the curve's standard error at xs.
void AddBand(ExtraTraces& extra, const Trace& source, const ModelFit& fit, const FitStatistics& statistics,
             std::span<const double> xs)
{
    const double t = StudentQuantile975(statistics.degreesOfFreedom);
    const auto bound = [&](double sign) {
        return [&, sign](double x) { return ModelValue(fit, x) + sign * t * CurveStandardError(fit, statistics, x); };
    };
    extra.low = MakeCurveTrace(source, " (lo95)", xs, bound(-1.0));
    extra.high = MakeCurveTrace(source, " (hi95)", xs, bound(1.0));
    for (MemTrace* made : {extra.low.get(), extra.high.get()})
        if (made)
            DrawAsBand(*made);
}

FitOutcome RunFit(AnzaDoc& document, Trace& trace, const FitRequest& request, Host& host, LogSink& log)
{
    trace.BindColumns();
    if (!trace.xColumn || !trace.yColumn)
        return {nullptr, FitRefusal::NoData};
    double xStart = request.xStart;
    double xEnd = request.xEnd;
    if (xStart > xEnd)
        std::swap(xStart, xEnd);
    if (!(xStart < xEnd))
        return {nullptr, FitRefusal::EmptyRange};
    const FitOptions& options = request.options;
    const DataColumn* errors = nullptr;
    if (options.weights) {
        if (!HasErrorValues(trace))
            return {nullptr, FitRefusal::NoErrorBars};
        errors = static_cast<const ErrorTrace&>(trace).errorColumn;
    }

    int order = request.order;
    if (request.model == FitModel::Polynomial) {
        const int32_t count = trace.GetPointCount();
        if (count < OrderLoweringLimit && count < order)
            order = count;
    }

    // 1. The points in range and the variables fitted: (x, y), (ln x, ln y) or (x, ln y), with
    //    the errors of y (carried to ln y) and y itself where the options need them.
    PointsInRange points;
    std::vector<double> lnX;
    std::vector<double> sigma;
    std::vector<double> fittedSigma;
    std::vector<double> y;
    int64_t nonPositive = 0;
    const bool logarithmic = request.model != FitModel::Polynomial;
    {
        WaitCursor wait(host);
        points = GetPointsInRange(trace, xStart, xEnd);
        nonPositive = CountNonPositive(request.model, points.x, points.y);
        if (errors)
            sigma = errors->Gather(points.rows);  // 0, left out, beyond the column
        if (options.leastSquares || options.residuals)
            y = points.y;
        if (logarithmic) {
            const std::array<double, 4>& limits = trace.axisLimits;
            const double zeroSubstitute = std::fabs(limits[3] - limits[2]) * ZeroSubstituteFraction;
            if (errors) {
                fittedSigma = sigma;
                for (size_t i = 0; i < sigma.size(); ++i)
                    fittedSigma[i] /= points.y[i] == 0.0 ? zeroSubstitute : std::fabs(points.y[i]);
            }
            Logarithmise(points.y, zeroSubstitute);
            if (request.model == FitModel::Power) {
                lnX = points.x;
                Logarithmise(lnX, std::fabs(limits[1] - limits[0]) * ZeroSubstituteFraction);
            }
        } else {
            fittedSigma = sigma;
        }
    }

    // 2. Nothing to fit is said, not passed over.
    if (CountUsablePairs(request.model == FitModel::Power ? lnX : points.x, points.y) == 0) {
        host.Message(LoadString(MessageId::NoPointsToFit), {}, MessageButtons::Ok, MessageIcon::Warning);
        return {nullptr, FitRefusal::NoPointsToFit};
    }

    // 3. Absolute values only when the person agrees.
    if (nonPositive > 0 && host.Message(LoadString(MessageId::NegativeData), {}, MessageButtons::YesNo,
                                        MessageIcon::Question) != MessageAnswer::Yes)
        return {nullptr, FitRefusal::Declined};

    // 4. The fit and the traces, built before anything is logged or added; a fit stopped
    //    through its progress changes nothing.
    WaitCursor wait(host);
    const std::unique_ptr<Progress> progress = host.ShowProgress(FormatMessage(MessageId::FitProgress, CodePageToUtf8(trace.name)));
    std::optional<ModelFit> outcome =
        FitModelTo(request.model, order, request.model == FitModel::Power ? lnX : points.x, points.y,
                   AffinityCoreCount(), *progress, fittedSigma);
    if (!outcome)
        return {nullptr, FitRefusal::Stopped};
    ModelFit& fit = *outcome;
    points.y = std::vector<double>();
    lnX = std::vector<double>();
    fittedSigma = std::vector<double>();
    std::vector<std::string> lines = FitLogLines(trace.name, fit, log.digits);
    if (errors)
        lines.push_back(WeightLogLine(fit.series.leftOut));
    bool notConverged = false;
    if (options.leastSquares) {
        assert(logarithmic && "FitTrace: least squares on y is for the logarithmic models");
        const Refinement refined =
            RefineOnY(request.model, fit.parameters, points.x, y, sigma, AffinityCoreCount(), *progress);
        if (refined.status == Refinement::Status::Stopped)
            return {nullptr, FitRefusal::Stopped};
        if (refined.status == Refinement::Status::Converged) {
            fit.parameters = refined.parameters;
            fit.onY = refined.fit;
            for (std::string& line : OnYLogLines(fit, log.digits))
                lines.push_back(std::move(line));
        } else {
            notConverged = true;
            lines.push_back(NotConvergedLogLine());
        }
    }
    FitStatistics statistics;
    if (options.statistics || options.bands) {
        statistics = StatisticsOf(fit, errors != nullptr);
        if (options.statistics)
            for (std::string& line : StatisticsLogLines(fit, statistics, log.digits))
                lines.push_back(std::move(line));
    }

    ExtraTraces extra;
    if (options.residuals)
        AddResiduals(extra, trace, fit, points.x, y);
    std::vector<double> xs = request.sampling == FitSampling::UseXData
                                 ? std::move(points.x)
                                 : EvenXValues(xStart, xEnd, request.pointCount);
    if (options.bands)
        AddBand(extra, trace, fit, statistics, xs);
    std::unique_ptr<MemTrace> fitted = MakeFittedTrace(trace, fit, std::move(xs));

    // 5. Log, append, refresh.
    for (const std::string& line : lines)
        log.AppendToLog(line);
    if (!fitted)
        return {nullptr, FitRefusal::NoFiniteValue, notConverged};
    DerivedTraceColours colours(document);
    colours.Style(*fitted);
    if (extra.residuals)
        colours.Style(*extra.residuals);
    if (colours.On() && (extra.low || extra.high)) {
        // Both bounds of the band in one colour, dashed as a band is.
        const Color color = colours.Next();
        for (MemTrace* bound : {extra.low.get(), extra.high.get()})
            if (bound)
                bound->pen = PenDescription::Make(PenStyle::Dash, 0, color);
    }
    MemTrace* added = fitted.get();
    document.objects.AddIfAbsent(std::move(fitted));
    if (extra.residuals) {
        document.objects.AddIfAbsent(std::move(extra.residualAxis));
        document.objects.AddIfAbsent(std::move(extra.residuals));
    }
    if (extra.low)
        document.objects.AddIfAbsent(std::move(extra.low));
    if (extra.high)
        document.objects.AddIfAbsent(std::move(extra.high));
    document.Refresh();
    document.SetModifiedFlag();
    return {added, FitRefusal::None, notConverged};
}

}

bool HasErrorValues(Trace& trace)
{
    trace.BindColumns();
    const auto* errorTrace = dynamic_cast<const ErrorTrace*>(&trace);
    return errorTrace && errorTrace->errorColumn;
}

FitOutcome FitTrace(AnzaDoc& document, Trace& trace, const FitRequest& request, Host& host, LogSink& log)
{
    assert(document.objects.Contains(&trace) && "FitTrace: fit a trace of the document");
    assert((request.sampling == FitSampling::UseXData || request.pointCount >= 1) &&
           "FitTrace: ask for at least one evenly spaced point");
    try {
        return RunFit(document, trace, request, host, log);
    } catch (const std::bad_alloc&) {
        ThrowMemory("fit of " + trace.name);
    }
}
