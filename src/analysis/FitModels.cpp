#include "analysis/FitModels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "analysis/LeastSquares.h"
#include "analysis/ShortestPowerSeries.h"
#include "base/ParallelFor.h"

namespace {

bool Usable(double u, double v) { return std::isfinite(u) && std::isfinite(v); }

int BasisCount(FitModel model, int order)
{
    switch (model) {
    case FitModel::Polynomial: return order + 1;
    case FitModel::Power:
    case FitModel::Exponential: return 2;
    case FitModel::Gaussian: return 3;
    }
    return 0;
}

// a = exp(q0) and the slope q1 of v = q0 + q1 u.
std::vector<double> LineParameters(const SeriesFit& series)
{
    const std::vector<long double>& q = series.powers;
    return {double(std::exp(q[0])), double(q[1])};
}

// a, b^2 and xo of v = ln a - b^2 (u - xo)^2, from the vertex of the parabola in t, which keeps
// the conversion free of the cancellation between q0 and b^2 xo^2 when xo lies far from 0.
std::vector<double> GaussianParameters(const SeriesFit& series)
{
    const std::vector<double>& d = series.coefficients;
    const long double h = series.map.halfWidth;
    // d0 + d1 t + d2 (2 t^2 - 1) = e0 + e1 t + e2 t^2.
    const long double e0 = (long double)d[0] - d[2];
    const long double e1 = d[1];
    const long double e2 = 2.0L * d[2];
    const long double vertex = -e1 / (2.0L * e2);
    const long double bSquared = -e2 / (h * h);
    const long double xo = series.map.center + h * vertex;
    const long double lnA = e0 + e1 * vertex / 2.0L;
    return {double(std::exp(lnA)), double(bSquared), double(xo)};
}

}

std::optional<SeriesFit> FitSeries(std::span<const double> u, std::span<const double> v, int k, int threads,
                                   Progress& progress)
{
    assert(u.size() == v.size() && k >= 1 && "FitSeries: give as many v as u and at least one basis function");
    // 1. The map onto [-1, 1] over the points used.
    SeriesFit fit;
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    for (size_t i = 0; i < u.size(); ++i) {
        if (!Usable(u[i], v[i]))
            continue;
        low = std::fmin(low, u[i]);
        high = std::fmax(high, u[i]);
        ++fit.pointCount;
    }
    if (fit.pointCount == 0) {
        fit.coefficients.assign(size_t(k), 0.0);
        fit.powers.assign(size_t(k), 0.0L);
        return fit;
    }
    fit.map = ChebyshevMap::Onto(low, high);

    // 2. Design rows T_0(t) ... T_(k-1)(t), y, built a block at a time and reduced at once, in
    //    chunks of the pairs reduced on all cores; the chunks depend on the count of pairs only
    //    and are merged in a fixed tree, so that the numbers do not depend on the cores.
    //    Progress counts the pairs gone through; a chunk stops at the next block once it is to stop.
    const size_t chunkCount = std::clamp<size_t>(u.size() / FitChunkRows, 1, FitMaxChunks);
    std::vector<std::unique_ptr<LeastSquares>> chunks(chunkCount);
    SharedProgress shared(progress, int64_t(u.size()));
    const auto reduceChunk = [&](int c) {
        auto problem = std::make_unique<LeastSquares>(k);
        double ts[LeastSquares::BlockRows];
        int rows = 0;
        const auto reduce = [&] {
            ChebyshevRows(std::span(ts, size_t(rows)), k, problem->Row(0).data(), problem->RowStride());
            problem->ReduceBlock(rows);
            rows = 0;
        };
        const size_t begin = u.size() * size_t(c) / chunkCount;
        const size_t end = u.size() * size_t(c + 1) / chunkCount;
        size_t reported = begin;
        for (size_t i = begin; i < end; ++i) {
            if (!Usable(u[i], v[i]))
                continue;
            ts[rows] = fit.map.ToUnit(u[i]);
            problem->Row(rows)[size_t(k)] = v[i];
            if (++rows == LeastSquares::BlockRows) {
                reduce();
                if (!shared.Add(int64_t(i + 1 - reported)))
                    return;
                reported = i + 1;
            }
        }
        reduce();
        shared.Add(int64_t(end - reported));
        chunks[size_t(c)] = std::move(problem);
    };
    ParallelFor(int(chunkCount), threads, reduceChunk, shared);
    if (shared.Stopped())
        return std::nullopt;
    for (size_t step = 1; step < chunkCount; step *= 2) {
        const int merges = int((chunkCount - step + 2 * step - 1) / (2 * step));
        ParallelFor(merges, threads, [&](int m) {
            const size_t c = size_t(m) * 2 * step;
            chunks[c]->Merge(*chunks[c + step]);
            chunks[c + step].reset();
        });
    }
    const LeastSquares& problem = *chunks.front();

    // 3. The cut, and of the solutions it leaves the one with the shortest power coefficients.
    const LeastSquaresSolution solution = problem.Solve(FitRelativeCut);
    PowerSeries shortest = ShortestPowerSeries(solution.coefficients, solution.nullSpace, fit.map);
    fit.coefficients = std::move(shortest.chebyshev);
    fit.powers = std::move(shortest.powers);
    fit.chiSquare = problem.ChiSquare(fit.coefficients);
    fit.rank = solution.rank;
    return fit;
}

int64_t CountUsablePairs(std::span<const double> u, std::span<const double> v)
{
    int64_t count = 0;
    for (size_t i = 0; i < u.size(); ++i)
        count += Usable(u[i], v[i]);
    return count;
}

int64_t CountNonPositive(FitModel model, std::span<const double> x, std::span<const double> y)
{
    if (model == FitModel::Polynomial)
        return 0;
    int64_t count = 0;
    for (size_t i = 0; i < y.size(); ++i)
        if (y[i] <= 0.0 || (model == FitModel::Power && x[i] <= 0.0))
            ++count;
    return count;
}

void Logarithmise(std::span<double> values, double zeroSubstitute)
{
    for (double& value : values)
        value = std::log(value == 0.0 ? zeroSubstitute : std::fabs(value));
}

std::optional<ModelFit> FitModelTo(FitModel model, int order, std::span<const double> u, std::span<const double> v,
                                   int threads, Progress& progress)
{
    assert((model != FitModel::Polynomial || (order >= 1 && order <= MaximumFitOrder)) &&
           "FitModelTo: give a polynomial order from 1 to 200");
    std::optional<SeriesFit> series = FitSeries(u, v, BasisCount(model, order), threads, progress);
    if (!series)
        return std::nullopt;
    ModelFit fit{model, std::move(*series), {}};
    switch (model) {
    case FitModel::Polynomial:
        for (long double c : fit.series.powers)
            fit.parameters.push_back(double(c));
        break;
    case FitModel::Power:
    case FitModel::Exponential: fit.parameters = LineParameters(fit.series); break;
    case FitModel::Gaussian: fit.parameters = GaussianParameters(fit.series); break;
    }
    return fit;
}

double ModelValue(const ModelFit& fit, double x)
{
    const SeriesFit& series = fit.series;
    switch (fit.model) {
    case FitModel::Polynomial: return ChebyshevSum(series.coefficients, series.map.ToUnit(x));
    case FitModel::Power: {
        if (x > 0.0)
            return std::exp(ChebyshevSum(series.coefficients, series.map.ToUnit(std::log(x))));
        const double a = fit.parameters[0];
        const double n = fit.parameters[1];
        return a * std::pow(x, x == 0.0 ? n : std::trunc(n + 0.5));
    }
    case FitModel::Exponential:
    case FitModel::Gaussian: return std::exp(ChebyshevSum(series.coefficients, series.map.ToUnit(x)));
    }
    return 0.0;
}
