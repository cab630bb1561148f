#pragma once
// The least-squares fits: the general linear fit on the Chebyshev basis (FitSeries) and the four
// models built on it. The power, exponential and Gaussian models are fitted to logarithms:
//     polynomial   y = c_0 + c_1 x + ... + c_m x^m      (u, v) = (x, y),        k = m + 1
//     power        y = a x^n                              (u, v) = (ln x, ln y),  k = 2
//     exponential  y = a exp(b x)                         (u, v) = (x, ln y),     k = 2
//     Gaussian     y = a exp(-b^2 (x - xo)^2)             (u, v) = (x, ln y),     k = 3
// so every model is v = q_0 + q_1 u + ... in the variables fitted, with unit weights; chi-square
// is measured in those variables (on ln y for the logarithmic models).
//
// The fit works on t = the abscissa u mapped onto [-1, 1] over the points used, with the basis
// T_0(t) ... T_(k-1)(t); singular values below 1e-5 of the largest are cut. Of the series the
// cut leaves equally good, the one whose power coefficients in u have the smallest norm is taken
// (ShortestPowerSeries); with full rank there is just one. The parameters (c_j; a, n; a, b; a, b^2, xo) are converted
// from the Chebyshev coefficients exactly, in long double; the fitted curve is evaluated in the
// Chebyshev basis, so it stays accurate where the parameters' own evaluation would cancel.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/ChebyshevBasis.h"
#include "analysis/Matrix.h"
#include "base/ParallelFor.h"
#include "base/Progress.h"

enum class FitModel { Polynomial, Power, Exponential, Gaussian };

// Singular values below this fraction of the largest are set to zero.
inline constexpr double FitRelativeCut = 1e-5;
// The highest polynomial order.
inline constexpr int MaximumFitOrder = 200;

// A fitted series sum d_j T_j(map.ToUnit(u)) in the variables fitted.
struct SeriesFit {
    ChebyshevMap map;
    std::vector<double> coefficients;  // d_0 ... d_(k-1)
    std::vector<long double> powers;   // the same polynomial as sum powers[j] u^j
    double chiSquare = 0.0;            // sum of w (v - fit)^2, w = 1 / sigma^2 or 1
    int64_t pointCount = 0;  // points used
    int rank = 0;            // singular values kept
    // The covariance of d for unit errors of the rows, (A^T W A)^+ = errorRoot errorRoot^T, taken
    // from the same SVD as d: k x rank, column j the right singular vector j over its singular
    // value. Squares of its products are summed, so no covariance is ever formed.
    Matrix errorRoot;
    double totalSquares = 0.0;  // sum of w (v - the weighted mean of v)^2 over the points used
    int64_t leftOut = 0;        // pairs with finite u and v left out for a sigma not finite or <= 0
};

// The least-squares fit of v by k >= 1 Chebyshev polynomials of u (u and v of equal length),
// reducing the rows in blocks: memory O(k^2) per chunk, time O(n k^2) shared by up to threads
// cores. The pairs are cut into chunks by their count alone, each reduced on its own and merged
// in a fixed tree (ReduceInChunks), so the result is the same for any number of threads. A pair
// with a non-finite u or v is left out; without any pair left, pointCount is 0 and all
// coefficients are 0. With sigma (one per pair), pair i has weight 1 / sigma[i]^2 and a pair whose
// sigma is not finite or not above 0 is left out too (counted in leftOut). progress is told the
// pairs gone through (of u.size()); nothing when it answered stop. Raises std::bad_alloc.
std::optional<SeriesFit> FitSeries(std::span<const double> u, std::span<const double> v, int k,
                                   int threads = AffinityCoreCount(), Progress& progress = NoProgress(),
                                   std::span<const double> sigma = {});

// The sum of w_i (v_i - the weighted mean of v)^2 over the i with used(i) (at least one), w_i =
// 1 / sigma_i^2 (1 without sigma), in long double: R squared's total sum of squares.
template <class Used>
double TotalSquares(std::span<const double> v, std::span<const double> sigma, const Used& used)
{
    const auto weight = [&](size_t i) { return sigma.empty() ? 1.0L : 1.0L / ((long double)sigma[i] * sigma[i]); };
    long double weightSum = 0.0L;
    long double weightedSum = 0.0L;
    for (size_t i = 0; i < v.size(); ++i) {
        if (used(i)) {
            weightSum += weight(i);
            weightedSum += weight(i) * v[i];
        }
    }
    const long double mean = weightedSum / weightSum;
    long double total = 0.0L;
    for (size_t i = 0; i < v.size(); ++i)
        if (used(i))
            total += weight(i) * (v[i] - mean) * (v[i] - mean);
    return double(total);
}

// The pairs a fit uses: those with finite u and v.
int64_t CountUsablePairs(std::span<const double> u, std::span<const double> v);

// Points the logarithmic models cannot take as they are: x <= 0 (power only) or y <= 0. 0 for
// the polynomial. NaN counts as neither.
int64_t CountNonPositive(FitModel model, std::span<const double> x, std::span<const double> y);

// values[i] = ln |values[i]|, with zeroSubstitute in place of a 0.
void Logarithmise(std::span<double> values, double zeroSubstitute);

// A fit of y itself by a logarithmic model's parameters (RefineOnY).
struct YFit {
    double chiSquare = 0.0;     // sum of w (y - model)^2, w = 1 / sigma^2 or 1
    int64_t pointCount = 0;     // points used
    double totalSquares = 0.0;  // sum of w (y - the weighted mean of y)^2
    // The parameters' covariance for unit errors of the rows, (J^T W J)^+ = errorRoot
    // errorRoot^T at the solution: parameters x rank.
    Matrix errorRoot;
    int iterations = 0;  // Levenberg-Marquardt steps taken
};

struct ModelFit {
    FitModel model = FitModel::Polynomial;
    SeriesFit series;
    // polynomial: c_0 ... c_m; power: a, n; exponential: a, b; Gaussian: a, b^2, xo.
    std::vector<double> parameters;
    // Set when the parameters are those of a converged least-squares fit of y itself, which
    // replaced the series': the curve is then ModelAt of them.
    std::optional<YFit> onY;
};

// The model fitted to (u, v), the variables fitted (see above); order m (1 ... 200) for the
// polynomial, ignored otherwise; sigma, when given, the standard deviations of v (see
// FitSeries). Nothing when progress answered stop.
std::optional<ModelFit> FitModelTo(FitModel model, int order, std::span<const double> u, std::span<const double> v,
                                   int threads = AffinityCoreCount(), Progress& progress = NoProgress(),
                                   std::span<const double> sigma = {});

// The power, exponential or Gaussian model with parameters p (a, n; a, b; a, b^2, xo) at x, and
// into gradient (as many values as p, when given) its derivatives by the parameters. The power
// model at x <= 0 is a x^e with e = n for x = 0 and e = n + 0.5 truncated towards zero for x < 0
// (a whole power of a negative base), whose derivative by n is taken as 0.
double ModelAt(FitModel model, std::span<const double> p, double x, std::span<double> gradient = {});

// The fitted y at x: with onY, ModelAt of the parameters; otherwise the series in the Chebyshev
// basis (its exponential for the logarithmic models), the power model at x <= 0 as ModelAt.
// May be infinite or NaN (a 0 raised to a negative n, overflow).
double ModelValue(const ModelFit& fit, double x);
