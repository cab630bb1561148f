#include "analysis/FitModels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "analysis/LeastSquares.h"
#include "analysis/RowReduction.h"
#include "analysis/ShortestPowerSeries.h"
#include "base/ParallelFor.h"

namespace {

bool Usable(double u, double v) { return std::isfinite(u) && std::isfinite(v); }

// A sigma weights a pair when it is finite and above 0; without sigmas every pair has unit weight.
bool Weighable(std::span<const double> sigma, size_t i)
{
    return sigma.empty() || (std::isfinite(sigma[i]) && sigma[i] > 0.0);
}

bool Usable(double u, double v, std::span<const double> sigma, size_t i)
{
    return Usable(u, v) && Weighable(sigma, i);
}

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

// Design rows T_0(t) ... T_(k-1)(t), v of the usable pairs, built a block at a time and reduced
// at once, in chunks reduced on all cores and merged in a fixed tree (ReduceInChunks). With
// sigma, each row and its v are divided by the pair's sigma. Progress counts the pairs gone
// through; a chunk stops at its next block once it is to stop, and then the result is null.
std::unique_ptr<LeastSquares> ReduceRows(std::span<const double> u, std::span<const double> v,
                                         std::span<const double> sigma, int k, const ChebyshevMap& map, int threads,
                                         Progress& progress)
{
    const bool weighted = !sigma.empty();
    return ReduceInChunks(u.size(), k, threads, progress,
                          [&](size_t begin, size_t end, LeastSquares& problem, SharedProgress& shared) {
        double ts[LeastSquares::BlockRows];
        double weights[LeastSquares::BlockRows];
        int rows = 0;
        const auto reduce = [&] {
            ChebyshevRows(std::span(ts, size_t(rows)), k, problem.Row(0).data(), problem.RowStride());
            if (weighted)
                for (int i = 0; i < rows; ++i)
                    for (double& value : problem.Row(i).first(size_t(k)))
                        value *= weights[i];
            problem.ReduceBlock(rows);
            rows = 0;
        };
        size_t reported = begin;
        for (size_t i = begin; i < end; ++i) {
            if (!Usable(u[i], v[i], sigma, i))
                continue;
            ts[rows] = map.ToUnit(u[i]);
            if (weighted) {
                weights[rows] = 1.0 / sigma[i];
                problem.Row(rows)[size_t(k)] = v[i] * weights[rows];
            } else {
                problem.Row(rows)[size_t(k)] = v[i];
            }
            if (++rows == LeastSquares::BlockRows) {
                reduce();
                if (!shared.Add(int64_t(i + 1 - reported)))
                    return false;
                reported = i + 1;
            }
        }
        reduce();
        shared.Add(int64_t(end - reported));
        return true;
    });
}

}

std::optional<SeriesFit> FitSeries(std::span<const double> u, std::span<const double> v, int k, int threads,
                                   Progress& progress, std::span<const double> sigma)
{
    assert(u.size() == v.size() && k >= 1 && "FitSeries: give as many v as u and at least one basis function");
    assert((sigma.empty() || sigma.size() == u.size()) && "FitSeries: give a sigma for every pair, or none");
    // 1. The map onto [-1, 1] over the points used, and the weighted mean of their v.
    SeriesFit fit;
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    for (size_t i = 0; i < u.size(); ++i) {
        if (!Usable(u[i], v[i]))
            continue;
        if (!Weighable(sigma, i)) {
            ++fit.leftOut;
            continue;
        }
        low = std::min(low, u[i]);
        high = std::max(high, u[i]);
        ++fit.pointCount;
    }
    if (fit.pointCount == 0) {
        fit.coefficients.assign(size_t(k), 0.0);
        fit.powers.assign(size_t(k), 0.0L);
        return fit;
    }
    fit.map = ChebyshevMap::Onto(low, high);
    fit.totalSquares = TotalSquares(v, sigma, [&](size_t i) { return Usable(u[i], v[i], sigma, i); });

    // 2. The rows reduced on all cores and merged; nothing when stopped.
    const std::unique_ptr<LeastSquares> reduced = ReduceRows(u, v, sigma, k, fit.map, threads, progress);
    if (!reduced)
        return std::nullopt;
    const LeastSquares& problem = *reduced;

    // 3. The cut, and of the solutions it leaves the one with the shortest power coefficients.
    const LeastSquaresSolution solution = problem.Solve(FitRelativeCut);
    PowerSeries shortest = ShortestPowerSeries(solution.coefficients, solution.nullSpace, fit.map);
    fit.coefficients = std::move(shortest.chebyshev);
    fit.powers = std::move(shortest.powers);
    fit.chiSquare = problem.ChiSquare(fit.coefficients);
    fit.rank = solution.rank;
    fit.errorRoot = CovarianceRoot(solution);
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
                                   int threads, Progress& progress, std::span<const double> sigma)
{
    assert((model != FitModel::Polynomial || (order >= 1 && order <= MaximumFitOrder)) &&
           "FitModelTo: give a polynomial order from 1 to 200");
    std::optional<SeriesFit> series = FitSeries(u, v, BasisCount(model, order), threads, progress, sigma);
    if (!series)
        return std::nullopt;
    ModelFit fit{model, std::move(*series), {}, std::nullopt};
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

double ModelAt(FitModel model, std::span<const double> p, double x, std::span<double> gradient)
{
    assert(model != FitModel::Polynomial && (gradient.empty() || gradient.size() == p.size()) &&
           "ModelAt: give a logarithmic model, and a derivative for every parameter or none");
    const auto give = [&](std::initializer_list<double> derivatives) {
        if (!gradient.empty())
            std::copy(derivatives.begin(), derivatives.end(), gradient.begin());
    };
    switch (model) {
    case FitModel::Polynomial: break;
    case FitModel::Power: {
        const double a = p[0];
        const double n = p[1];
        if (x > 0.0) {
            const double power = std::pow(x, n);
            give({power, a * power * std::log(x)});
            return a * power;
        }
        const double power = std::pow(x, x == 0.0 ? n : std::trunc(n + 0.5));
        give({power, 0.0});
        return a * power;
    }
    case FitModel::Exponential: {
        const double e = std::exp(p[1] * x);
        give({e, p[0] * x * e});
        return p[0] * e;
    }
    case FitModel::Gaussian: {
        const double d = x - p[2];
        const double e = std::exp(-(d * d * p[1]));
        give({e, -p[0] * d * d * e, 2.0 * p[0] * p[1] * d * e});
        return p[0] * e;
    }
    }
    return 0.0;
}

double ModelValue(const ModelFit& fit, double x)
{
    if (fit.onY)
        return ModelAt(fit.model, fit.parameters, x);
    const SeriesFit& series = fit.series;
    switch (fit.model) {
    case FitModel::Polynomial: return ChebyshevSum(series.coefficients, series.map.ToUnit(x));
    case FitModel::Power:
        if (x > 0.0)
            return std::exp(ChebyshevSum(series.coefficients, series.map.ToUnit(std::log(x))));
        return ModelAt(fit.model, fit.parameters, x);
    case FitModel::Exponential:
    case FitModel::Gaussian: return std::exp(ChebyshevSum(series.coefficients, series.map.ToUnit(x)));
    }
    return 0.0;
}
