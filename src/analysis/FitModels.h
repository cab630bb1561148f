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
    double chiSquare = 0.0;
    int64_t pointCount = 0;  // points used
    int rank = 0;            // singular values kept
};

// Pairs per chunk of the reduction, and the most chunks: a fit of fewer than 2 FitChunkRows
// pairs is reduced as one chunk on one core.
inline constexpr size_t FitChunkRows = 8192;
inline constexpr size_t FitMaxChunks = 128;

// The least-squares fit of v by k >= 1 Chebyshev polynomials of u (u and v of equal length),
// reducing the rows in blocks: memory O(k^2) per chunk, time O(n k^2) shared by up to threads
// cores. The pairs are cut into chunks by their count alone, each reduced on its own and merged
// in a fixed tree, so the result is the same for any number of threads. A pair with a non-finite
// u or v is left out; without any pair left, pointCount is 0 and all coefficients are 0.
// progress is told the pairs gone through (of u.size()); nothing when it answered stop. Raises
// std::bad_alloc.
std::optional<SeriesFit> FitSeries(std::span<const double> u, std::span<const double> v, int k,
                                   int threads = AffinityCoreCount(), Progress& progress = NoProgress());

// The pairs a fit uses: those with finite u and v.
int64_t CountUsablePairs(std::span<const double> u, std::span<const double> v);

// Points the logarithmic models cannot take as they are: x <= 0 (power only) or y <= 0. 0 for
// the polynomial. NaN counts as neither.
int64_t CountNonPositive(FitModel model, std::span<const double> x, std::span<const double> y);

// values[i] = ln |values[i]|, with zeroSubstitute in place of a 0.
void Logarithmise(std::span<double> values, double zeroSubstitute);

struct ModelFit {
    FitModel model = FitModel::Polynomial;
    SeriesFit series;
    // polynomial: c_0 ... c_m; power: a, n; exponential: a, b; Gaussian: a, b^2, xo.
    std::vector<double> parameters;
};

// The model fitted to (u, v), the variables fitted (see above); order m (1 ... 200) for the
// polynomial, ignored otherwise. Nothing when progress answered stop.
std::optional<ModelFit> FitModelTo(FitModel model, int order, std::span<const double> u, std::span<const double> v,
                                   int threads = AffinityCoreCount(), Progress& progress = NoProgress());

// The fitted y at x: the series in the Chebyshev basis (its exponential for the logarithmic
// models). The power model at x <= 0 is a x^e with e = n for x = 0 and e = n + 0.5 truncated
// towards zero for x < 0, so a negative base is raised to a whole power. May be infinite or NaN
// (a 0 raised to a negative n, overflow).
double ModelValue(const ModelFit& fit, double x);
