/*
 * Fits a nonlinear model to y by damped least-squares steps, from a given start until a step no
 * longer pays. The points that pass one shared test are counted, then turned into rows of gradient
 * and residual and reduced in parallel to a small triangular factor. Each step is solved from that
 * factor alone, and the data are gone through again only to judge the trial parameters. The
 * parameters, their factor and their sum of squares describe the same point and must change
 * together.
 */
#include "analysis/RefineOnY.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "analysis/LeastSquares.h"
#include "analysis/RowReduction.h"
#include "analysis/Svd.h"

namespace {

// Singular values of a step's system below this fraction of the largest are cut.
constexpr double StepCut = 1e-13;

// The point count, the total squares and the reduced rows all go through this test, so they cover
// the same points.
bool Usable(std::span<const double> x, std::span<const double> y, std::span<const double> sigma, size_t i)
{
    // An empty sigma ends the test before sigma[i] is read.
    return std::isfinite(x[i]) && std::isfinite(y[i]) &&
           (sigma.empty() || (std::isfinite(sigma[i]) && sigma[i] > 0.0));
}

// Holds views of the caller's arrays and a reference to progress, so it must not outlive them.
class Problem {
public:
    Problem(FitModel model, std::span<const double> x, std::span<const double> y, std::span<const double> sigma,
            int threads, Progress& progress)
        : model(model), x(x), y(y), sigma(sigma), threads(threads), progress(progress)
    {
    }

    // The rows at p reduced; null when stopped.
    std::unique_ptr<LeastSquares> Reduce(std::span<const double> p) const
    {
        const int k = int(p.size());
        return ReduceInChunks(x.size(), k, threads, progress,
                              [&](size_t begin, size_t end, LeastSquares& problem, SharedProgress& shared) {
            int rows = 0;
            // Skipped points count as progress too: with 3 of them before a block fills, Add gets
            // BlockRows + 3.
            size_t reported = begin;
            for (size_t i = begin; i < end; ++i) {
                if (!Usable(x, y, sigma, i))
                    continue;
                // A skipped point does not advance rows, so blocks have no gaps.
                const std::span<double> row = problem.Row(rows);
                const double fitted = ModelAt(model, p, x[i], row.first(size_t(k)));
                row[size_t(k)] = y[i] - fitted;
                // The residual is divided along with the gradient: with sigma 2, a residual of 3
                // becomes 1.5 and adds 9 / 4 to the sum.
                if (!sigma.empty())
                    for (double& value : row)
                        value /= sigma[i];
                // A value that is not finite spoils the whole reduction, and so the step.
                if (++rows == LeastSquares::BlockRows) {
                    problem.ReduceBlock(rows);
                    rows = 0;
                    // A stop is noticed only when a block is full; returning false leaves this
                    // chunk out of the merge.
                    if (!shared.Add(int64_t(i + 1 - reported)))
                        return false;
                    reported = i + 1;
                }
            }
            problem.ReduceBlock(rows);
            // The result can be ignored because ReduceInChunks checks for a stop itself.
            shared.Add(int64_t(end - reported));
            return true;
        });
    }

private:
    FitModel model;
    std::span<const double> x;
    std::span<const double> y;
    std::span<const double> sigma;
    int threads;
    Progress& progress;
};

double Norm(std::span<const double> values)
{
    double sum = 0.0;
    for (const double value : values)
        sum += value * value;
    return std::sqrt(sum);
}

// The step d minimising |[R; sqrt(lambda) D] d - [Q^T r; 0]| (lambda = 0: the Gauss-Newton step),
// and the reduction of the sum it promises, |Q^T r|^2 - |Q^T r - R d|^2.
struct Step {
    std::vector<double> d;
    double predicted = 0.0;
};

Step SolveStep(const LeastSquares& reduced, std::span<const double> scaling, double lambda)
{
    const int k = reduced.BasisCount();
    Matrix a(2 * k, k);
    std::vector<double> b(size_t(2 * k), 0.0);
    for (int i = 0; i < k; ++i) {
        for (int j = i; j < k; ++j)
            a(i, j) = reduced.Factor(i, j);
        // Column k of the factor holds Q^T r, the right-hand side.
        b[size_t(i)] = reduced.Factor(i, k);
        a(k + i, i) = std::sqrt(lambda) * scaling[size_t(i)];
    }
    std::vector<double> w;
    Matrix v;
    Svd(a, w, v);
    // Directions the data barely determine get no step instead of a huge one from dividing by a
    // tiny value.
    CutSingularValues(w, StepCut);
    Step step{SvdBackSubstitute(a, w, v, b)};
    double before = 0.0;
    double after = 0.0;
    for (int i = 0; i < k; ++i) {
        double fitted = 0.0;
        // R is read from reduced again because Svd has overwritten a with U.
        for (int j = i; j < k; ++j)
            fitted += reduced.Factor(i, j) * step.d[size_t(j)];
        const double z = reduced.Factor(i, k);
        before += z * z;
        after += (z - fitted) * (z - fitted);
    }
    // For example, Q^T r = (3, 4) and R d = (3, 3) give 25 - 1 = 24.
    step.predicted = before - after;
    return step;
}

// The sum of squares of the rows reduced: |r|^2 (the coefficients 0).
double SumOfSquares(const LeastSquares& reduced)
{
    return reduced.ChiSquare(std::vector<double>(size_t(reduced.BasisCount()), 0.0));
}


}

Refinement RefineOnY(FitModel model, std::span<const double> start, std::span<const double> x,
                     std::span<const double> y, std::span<const double> sigma, int threads, Progress& progress)
{
    assert(model != FitModel::Polynomial && x.size() == y.size() && (sigma.empty() || sigma.size() == x.size()) &&
           "RefineOnY: give a logarithmic model and as many y (and sigmas) as x");
    using Status = Refinement::Status;
    Refinement outcome;
    const auto used = [&](size_t i) { return Usable(x, y, sigma, i); };
    for (size_t i = 0; i < x.size(); ++i)
        outcome.fit.pointCount += used(i);
    // Returns NotConverged; this also keeps empty input from ReduceInChunks, which needs at least
    // one item.
    if (outcome.fit.pointCount == 0)
        return outcome;
    outcome.fit.totalSquares = TotalSquares(y, sigma, used);
    const Problem problem(model, x, y, sigma, threads, progress);
    std::vector<double> p(start.begin(), start.end());
    std::unique_ptr<LeastSquares> reduced = problem.Reduce(p);
    if (!reduced)
        return {Status::Stopped, {}, {}};
    double sum = SumOfSquares(*reduced);
    std::vector<double> scaling(p.size(), 0.0);
    double lambda = 1e-3;
    // After a rejected step only lambda differs, so about twenty rejections in a row from 1e-3 end
    // the loop.
    for (int steps = 0; std::isfinite(sum) && steps < RefineStepLimit && lambda <= 1e16;) {
        // Marquardt's scaling: the largest column norms of J so far (R's columns have J's norms).
        for (size_t j = 0; j < p.size(); ++j) {
            double column = 0.0;
            for (size_t i = 0; i <= j; ++i)
                column += reduced->Factor(int(i), int(j)) * reduced->Factor(int(i), int(j));
            scaling[j] = std::max(scaling[j], std::sqrt(column));
        }
        // Converged when the Gauss-Newton step is negligible, or promises nothing.
        const Step newton = SolveStep(*reduced, scaling, 0.0);
        std::vector<double> scaledStep(p.size());
        std::vector<double> scaledParameters(p.size());
        for (size_t j = 0; j < p.size(); ++j) {
            scaledStep[j] = scaling[j] * newton.d[j];
            scaledParameters[j] = scaling[j] * p[j];
        }
        // Equality counts, so a perfect fit with sum 0 and promise 0 converges.
        if (Norm(scaledStep) <= RefineStepTolerance * Norm(scaledParameters) ||
            newton.predicted <= RefineReductionTolerance * sum) {
            const LeastSquaresSolution solution = reduced->Solve(StepCut);
            outcome.status = Status::Converged;
            outcome.parameters = p;
            outcome.fit.chiSquare = sum;
            outcome.fit.errorRoot = CovarianceRoot(solution);
            return outcome;
        }
        const Step step = SolveStep(*reduced, scaling, lambda);
        std::vector<double> trial = p;
        for (size_t j = 0; j < p.size(); ++j)
            trial[j] += step.d[j];
        ++steps;
        outcome.fit.iterations = steps;
        std::unique_ptr<LeastSquares> next = problem.Reduce(trial);
        if (!next)
            return {Status::Stopped, {}, {}};
        const double trialSum = SumOfSquares(*next);
        // A trial sum that is equal, NaN or infinite is rejected, which keeps sum finite and
        // falling.
        if (std::isfinite(trialSum) && trialSum < sum) {
            p = std::move(trial);
            reduced = std::move(next);
            sum = trialSum;
            // The floor keeps lambda above 0, so that multiplying by ten can still raise it.
            lambda = std::max(lambda / 10.0, 1e-15);
        } else {
            lambda *= 10.0;
        }
    }
    // Not converged: the parameters stay empty, while the counts of points and iterations are set.
    return outcome;
}
