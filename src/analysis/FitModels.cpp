#include "analysis/FitModels.h"

#include <algorithm>
#include <atomic>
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

// The fixed tree that merges the chunks: at the level of step 2^L, chunk c (a multiple of
// 2 step) takes in chunk c + step where there is one. A merge runs on the thread that finished
// the second of its two inputs, so the tree is merged while other chunks are still reduced and
// its shape does not depend on which thread finished first.
class MergeTree {
public:
    explicit MergeTree(std::vector<std::unique_ptr<LeastSquares>>& chunks)
        : chunks(chunks), arrivals(chunks.size() * LevelCount(chunks.size()))
    {
    }

    // Chunk c is reduced: merges it upwards as far as the other inputs are ready.
    void Done(size_t c)
    {
        const size_t n = chunks.size();
        size_t node = c;
        for (size_t level = 0, step = 1; step < n; ++level, step *= 2) {
            const size_t left = node - node % (2 * step);
            if (left + step >= n)
                continue;
            if (arrivals[level * n + left].fetch_add(1) == 0)
                return;
            chunks[left]->Merge(*chunks[left + step]);
            chunks[left + step].reset();
            node = left;
        }
    }

private:
    static size_t LevelCount(size_t n)
    {
        size_t levels = 0;
        for (size_t step = 1; step < n; step *= 2)
            ++levels;
        return levels;
    }

    std::vector<std::unique_ptr<LeastSquares>>& chunks;
    std::vector<std::atomic<int>> arrivals;  // per level and left input: inputs done
};

// Design rows T_0(t) ... T_(k-1)(t), y of the usable pairs, built a block at a time and reduced
// at once, in chunks reduced on all cores; the chunks depend on the count of pairs only and are
// merged in a fixed tree, so that the numbers do not depend on the cores. Progress counts the
// pairs gone through; a chunk stops at its next block once it is to stop, and then the result is
// null.
std::unique_ptr<LeastSquares> ReduceRows(std::span<const double> u, std::span<const double> v, int k,
                                         const ChebyshevMap& map, int threads, Progress& progress)
{
    const size_t chunkCount = std::clamp<size_t>(u.size() / FitChunkRows, 1, FitMaxChunks);
    std::vector<std::unique_ptr<LeastSquares>> chunks(chunkCount);
    MergeTree tree(chunks);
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
            ts[rows] = map.ToUnit(u[i]);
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
        tree.Done(size_t(c));
    };
    ParallelFor(int(chunkCount), threads, reduceChunk, shared);
    if (shared.Stopped())
        return nullptr;
    return std::move(chunks.front());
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

    // 2. The rows reduced on all cores and merged; nothing when stopped.
    const std::unique_ptr<LeastSquares> reduced = ReduceRows(u, v, k, fit.map, threads, progress);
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
