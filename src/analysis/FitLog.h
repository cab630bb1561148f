#pragma once
// The lines a fit writes to the log.
#include <string>
#include <vector>

struct ModelFit;

// The lines for the fit of the trace named name, numbers with digits (1 ... 17) significant
// digits as "%g" writes them, whole numbers as "%d":
//     polynomial   NAME-- polynomial fit of order m / chi square = X / c[0] = X ... c[m] = X
//     power        NAME-- fit to y = a x^n / a= X n= X / chi square = X
//     exponential  NAME-- fit to y = a exp(bx) / a= X b= X / chi square = X
//     Gaussian     NAME-- fit to y = a exp(-b^2 (x-xo)^2) / a= X b^2= X xo =X / chi square = X
// Lines are not cut to a length, so that no number is lost at 17 digits.
std::vector<std::string> FitLogLines(const std::string& name, const ModelFit& fit, int digits);
