/*
 * Takes one fit from request to result: a log entry and a new trace in the document. FitTrace
 * asserts what the caller must guarantee and turns exhausted memory into a memory failure, while
 * RunFit does the work. The order in RunFit matters: points are read and logarithmised, questions
 * asked, the fit run and the new trace built before the log or the document's object list is
 * touched. An early return up to that point therefore has nothing to undo.
 */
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
#include "data/DataColumn.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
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
    std::vector<double> x;  // ascending
    std::vector<double> y;  // of the same rows
};

PointsInRange GetPointsInRange(const Trace& trace, double xStart, double xEnd)
{
    // GetRange supplies the X values together with their rows, and gathering Y by those same rows
    // keeps y[i] paired with x[i].
    IndexedValues range = trace.xColumn->GetRange(xStart, xEnd);
    std::vector<double> y = trace.yColumn->Gather(range.rows);
    return {std::move(range.values), std::move(y)};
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

FitOutcome RunFit(AnzaDoc& document, Trace& trace, const FitRequest& request, Host& host, LogSink& log)
{
    // The column pointers are tested only after binding.
    trace.BindColumns();
    if (!trace.xColumn || !trace.yColumn)
        return {nullptr, FitRefusal::NoData};
    double xStart = request.xStart;
    double xEnd = request.xEnd;
    if (xStart > xEnd)
        std::swap(xStart, xEnd);
    // Written as a negation so that a NaN end is refused too, since each comparison with NaN is
    // false.
    if (!(xStart < xEnd))
        return {nullptr, FitRefusal::EmptyRange};

    int order = request.order;
    if (request.model == FitModel::Polynomial) {
        // The count is that of the whole trace, not of the range: 5 points with order 8 lower the
        // order to 5.
        const int32_t count = trace.GetPointCount();
        if (count < OrderLoweringLimit && count < order)
            order = count;
    }

    // 1. The points in range and the variables fitted: (x, y), (ln x, ln y) or (x, ln y).
    PointsInRange points;
    std::vector<double> lnX;
    int64_t nonPositive = 0;
    {
        // The block limits this wait cursor to the preparation, so it has ended before a message
        // is shown.
        WaitCursor wait(host);
        points = GetPointsInRange(trace, xStart, xEnd);
        // Counted before the logarithms, which overwrite the Y values.
        nonPositive = CountNonPositive(request.model, points.x, points.y);
        if (request.model != FitModel::Polynomial) {
            // Elements 0 and 1 are the X limits, 2 and 3 the Y limits. fabs allows for a reversed
            // axis; a Y axis from 50 to 0 gives a substitute of 5e-11.
            const std::array<double, 4>& limits = trace.axisLimits;
            Logarithmise(points.y, std::fabs(limits[3] - limits[2]) * ZeroSubstituteFraction);
            if (request.model == FitModel::Power) {
                // The logarithms go into a copy because points.x may still become the abscissas of
                // the fitted trace.
                lnX = points.x;
                Logarithmise(lnX, std::fabs(limits[1] - limits[0]) * ZeroSubstituteFraction);
            }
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

    // 4. The fit and the fitted trace, built before anything is logged or added; a fit stopped
    //    through its progress changes nothing.
    WaitCursor wait(host);
    const std::unique_ptr<Progress> progress = host.ShowProgress(FormatMessage(MessageId::FitProgress, CodePageToUtf8(trace.name)));
    const std::optional<ModelFit> outcome =
        FitModelTo(request.model, order, request.model == FitModel::Power ? lnX : points.x, points.y,
                   AffinityCoreCount(), *progress);
    if (!outcome)
        return {nullptr, FitRefusal::Stopped};
    const ModelFit& fit = *outcome;
    // Assigning an empty vector gives the memory back before the fitted trace is built, which
    // clear() need not do. points.x stays, as UseXData moves it into xs.
    points.y = std::vector<double>();
    lnX = std::vector<double>();
    std::vector<double> xs = request.sampling == FitSampling::UseXData
                                 ? std::move(points.x)
                                 : EvenXValues(xStart, xEnd, request.pointCount);
    std::unique_ptr<MemTrace> fitted = MakeFittedTrace(trace, fit, std::move(xs));

    // 5. Log, append, refresh.
    for (const std::string& line : FitLogLines(trace.name, fit, log.digits))
        log.AppendToLog(line);
    // Tested after logging, so the parameters are recorded even when there is no curve to add.
    if (!fitted)
        return {nullptr, FitRefusal::NoFiniteValue};
    // Taken before the move below leaves fitted empty.
    MemTrace* added = fitted.get();
    document.objects.AddIfAbsent(std::move(fitted));
    document.Refresh();
    document.SetModifiedFlag();
    return {added};
}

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
