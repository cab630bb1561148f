#include "analysis/FitStatistics.h"

#include <boost/math/distributions/students_t.hpp>
#include <cassert>
#include <cmath>
#include <limits>

#include "analysis/ChebyshevBasis.h"
#include "analysis/FitModels.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// How the parameters of a series fit change with a change s of its Chebyshev coefficients: the
// conversion to powers is linear, so this is exact for the polynomial; for a, n (a, b) it is
// the first order of a = exp(q0); for the Gaussian that of a, b^2 and xo from the parabola's
// vertex in t (GaussianParameters).
std::vector<long double> ParameterChange(const ModelFit& fit, std::span<const double> s)
{
    const SeriesFit& series = fit.series;
    if (fit.model == FitModel::Gaussian) {
        const std::vector<double>& d = series.coefficients;
        const long double h = series.map.halfWidth;
        // e = M d with e0 = d0 - d2, e1 = d1, e2 = 2 d2; vertex = -e1 / (2 e2), ln a = e0 - e1^2 / (4 e2),
        // b^2 = -e2 / h^2, xo = center + h vertex.
        const long double e1 = d[1];
        const long double e2 = 2.0L * d[2];
        const long double de0 = (long double)s[0] - s[2];
        const long double de1 = s[1];
        const long double de2 = 2.0L * s[2];
        const long double dLnA = de0 - e1 / (2.0L * e2) * de1 + e1 * e1 / (4.0L * e2 * e2) * de2;
        const long double dVertex = -de1 / (2.0L * e2) + e1 / (2.0L * e2 * e2) * de2;
        return {fit.parameters[0] * dLnA, -de2 / (h * h), h * dVertex};
    }
    std::vector<long double> change = PowerCoefficients(s, series.map);
    if (fit.model != FitModel::Polynomial)
        change[0] *= fit.parameters[0];
    return change;
}

// The root of a covariance (rows: quantities, columns: the factor's columns): the square root of
// the sum of squares of each row.
std::vector<double> RowNorms(const std::vector<std::vector<long double>>& columns, size_t rows)
{
    std::vector<double> norms(rows);
    for (size_t i = 0; i < rows; ++i) {
        long double sum = 0.0L;
        for (const std::vector<long double>& column : columns)
            sum += column[i] * column[i];
        norms[i] = double(std::sqrt(sum));
    }
    return norms;
}

double ErrorScale(const FitStatistics& statistics)
{
    return statistics.scaled ? std::sqrt(statistics.reducedChiSquare) : 1.0;
}

}

FitStatistics StatisticsOf(const ModelFit& fit, bool weighted)
{
    FitStatistics statistics;
    const Matrix& root = fit.onY ? fit.onY->errorRoot : fit.series.errorRoot;
    const double chiSquare = fit.onY ? fit.onY->chiSquare : fit.series.chiSquare;
    const int64_t points = fit.onY ? fit.onY->pointCount : fit.series.pointCount;
    const double totalSquares = fit.onY ? fit.onY->totalSquares : fit.series.totalSquares;
    statistics.degreesOfFreedom = points - root.Columns();
    const int64_t dof = statistics.degreesOfFreedom;
    statistics.reducedChiSquare = dof > 0 ? chiSquare / double(dof) : NaN;
    statistics.rSquared = 1.0 - chiSquare / totalSquares;
    statistics.scaled = !weighted;

    std::vector<std::vector<long double>> columns;
    std::vector<double> column(size_t(root.Rows()));
    for (int j = 0; j < root.Columns(); ++j) {
        for (int i = 0; i < root.Rows(); ++i)
            column[size_t(i)] = root(i, j);
        if (fit.onY)
            columns.emplace_back(column.begin(), column.end());
        else
            columns.push_back(ParameterChange(fit, column));
    }
    statistics.standardErrors = RowNorms(columns, fit.parameters.size());
    const double scale = ErrorScale(statistics);
    for (double& error : statistics.standardErrors)
        error *= scale;
    return statistics;
}

double CurveStandardError(const ModelFit& fit, const FitStatistics& statistics, double x)
{
    // The gradient of the curve by what the factor's rows belong to: the parameters (on y) or
    // the Chebyshev coefficients, times the curve for the logarithmic models.
    std::vector<double> gradient;
    double factor = 1.0;
    if (fit.onY) {
        gradient.resize(fit.parameters.size());
        ModelAt(fit.model, fit.parameters, x, gradient);
    } else {
        double u = x;
        if (fit.model == FitModel::Power) {
            if (!(x > 0.0))
                return NaN;
            u = std::log(x);
        }
        gradient.resize(fit.series.coefficients.size());
        ChebyshevValues(fit.series.map.ToUnit(u), gradient);
        if (fit.model != FitModel::Polynomial)
            factor = std::fabs(ModelValue(fit, x));
    }
    const Matrix& root = fit.onY ? fit.onY->errorRoot : fit.series.errorRoot;
    long double variance = 0.0L;
    for (int j = 0; j < root.Columns(); ++j) {
        long double product = 0.0L;
        for (int i = 0; i < root.Rows(); ++i)
            product += (long double)gradient[size_t(i)] * root(i, j);
        variance += product * product;
    }
    return factor * double(std::sqrt(variance)) * ErrorScale(statistics);
}

double StudentQuantile975(int64_t degreesOfFreedom)
{
    if (degreesOfFreedom <= 0)
        return NaN;
    const boost::math::students_t_distribution<double> distribution{static_cast<double>(degreesOfFreedom)};
    return boost::math::quantile(distribution, 0.975);
}
