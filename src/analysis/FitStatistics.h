#pragma once
// The uncertainty and goodness of a fit (ModelFit): the standard error of each parameter, the
// degrees of freedom, the reduced chi-square and R squared, and the standard error of the fitted
// curve for confidence bands.
//
// The errors come from the factor S of the fit's own SVD (SeriesFit::errorRoot, YFit::errorRoot),
// whose columns are carried through the exact (linear) conversion to the logged parameters, in
// long double; a variance is the sum of squares of a row of the result, so no covariance or
// normal equations are formed. For the linearised models the errors of a, b^2 and xo follow by
// the delta method from those of the series. Weighted fits (sigma given) take the errors as they
// are; unweighted ones scale them by the square root of the reduced chi-square.
#include <cstdint>
#include <vector>

struct ModelFit;

struct FitStatistics {
    std::vector<double> standardErrors;  // one per parameter of the fit, in its order
    int64_t degreesOfFreedom = 0;        // points used less the parameters determined
    double reducedChiSquare = 0.0;       // chi-square / degrees of freedom; NaN for none
    double rSquared = 0.0;               // 1 - chi-square / total sum of squares, in the variables fitted
    bool scaled = false;                 // the errors are scaled by sqrt(reducedChiSquare)
};

// The statistics of fit; weighted says whether it was fitted with sigmas.
FitStatistics StatisticsOf(const ModelFit& fit, bool weighted);

// The standard error of the fitted curve (ModelValue) at x by the delta method, scaled as the
// parameters' errors are; NaN where the curve has none (the power series at x <= 0).
double CurveStandardError(const ModelFit& fit, const FitStatistics& statistics, double x);

// The quantile t(0.975, degrees of freedom) of Student's distribution (Boost.Math): a band of the
// curve plus or minus it times CurveStandardError holds the true curve with 95 % confidence.
// NaN for no degrees of freedom.
double StudentQuantile975(int64_t degreesOfFreedom);
