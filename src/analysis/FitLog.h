#pragma once
// The lines a fit writes to the log.
#include <cstdint>
#include <string>
#include <vector>

struct FitStatistics;
struct ModelFit;

// The lines for the fit of the trace named name, numbers with digits (1 ... 17) significant
// digits as "%g" writes them, whole numbers as "%d":
//     polynomial   NAME-- polynomial fit of order m / chi square = X / c[0] = X ... c[m] = X
//     power        NAME-- fit to y = a x^n / a= X n= X / chi square = X
//     exponential  NAME-- fit to y = a exp(bx) / a= X b= X / chi square = X
//     Gaussian     NAME-- fit to y = a exp(-b^2 (x-xo)^2) / a= X b^2= X xo =X / chi square = X
// Lines are not cut to a length, so that no number is lost at 17 digits.
std::vector<std::string> FitLogLines(const std::string& name, const ModelFit& fit, int digits);

// A fit weighted by the error bars:
// "weighted by 1/error^2, N points left out (error not a finite number above 0)".
std::string WeightLogLine(int64_t leftOut);

// Least squares on y, converged: "least squares on y: converged in K iterations", then the
// parameters and chi-square (on y) in FitLogLines' form. Not converged: "least squares on y: did
// not converge".
std::vector<std::string> OnYLogLines(const ModelFit& refined, int digits);
std::string NotConvergedLogLine();

// One line "s(NAME) = X" per parameter (c[0] ..., a, n, b, b^2, xo), then "degrees of freedom =
// N", "reduced chi square = X", "R squared = X", and "errors scaled by reduced chi square" when
// they are.
std::vector<std::string> StatisticsLogLines(const ModelFit& fit, const FitStatistics& statistics, int digits);
