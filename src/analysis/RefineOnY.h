#pragma once
// Least squares on y itself for the power, exponential and Gaussian models: the parameters that
// minimise sum w_i (y_i - f(x_i))^2 (w_i = 1 / sigma_i^2, or 1), found by Levenberg-Marquardt
// from a start (the fit of the logarithms).
//
// Each step reduces the rows w_i^(1/2) (grad f(x_i), y_i - f(x_i)) into R and Q^T r by the
// blocked Householder QR on all cores (ReduceInChunks), so J^T J is never formed; the step
// solves min |[R; sqrt(lambda) D] d - [Q^T r; 0]| by SVD, D the largest column norms of J seen
// (Marquardt's scaling). A step that lowers the sum is taken and lambda falls tenfold, otherwise
// lambda rises tenfold. Converged when the Gauss-Newton step at the current parameters is below
// RefineStepTolerance of them (scaled by D) or promises no reduction above RefineReductionTolerance
// of the sum; not converged after RefineStepLimit steps, when lambda passes 1e16 or when the sum
// is not finite at the start.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/FitModels.h"
#include "base/ParallelFor.h"
#include "base/Progress.h"

inline constexpr int RefineStepLimit = 200;
inline constexpr double RefineStepTolerance = 1e-12;
inline constexpr double RefineReductionTolerance = 1e-15;

struct Refinement {
    enum class Status { Converged, NotConverged, Stopped };
    Status status = Status::NotConverged;
    std::vector<double> parameters;  // when converged
    YFit fit;                        // when converged; iterations also when not
};

// The least-squares fit of y by model (not the polynomial) from the parameters start, over the
// points with finite x and y (and, with sigma, a finite sigma above 0). progress is told the
// points gone through in each step's pass. Raises std::bad_alloc.
Refinement RefineOnY(FitModel model, std::span<const double> start, std::span<const double> x,
                     std::span<const double> y, std::span<const double> sigma = {},
                     int threads = AffinityCoreCount(), Progress& progress = NoProgress());
