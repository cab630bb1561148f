/*
 * Turns finished fits into lines of text for the log and returns them; the caller does the
 * writing. Each function reads the result structs without changing them and keeps no state, so the
 * calls may come in any order. The fit's model selects the wording and how many parameters are
 * read, and the chi-square and parameter lines share their helpers, so a fit on y reads like the
 * fit to the logarithms.
 */
#include "analysis/FitLog.h"

#include "analysis/FitModels.h"
#include "analysis/FitStatistics.h"
#include "base/NumberFormat.h"

namespace {

std::string ChiSquareLine(double chiSquare, int digits) { return "chi square = " + FormatG(chiSquare, digits); }

// The parameters' line of the power, exponential and Gaussian fits.
std::string ParameterLine(const ModelFit& fit, int digits)
{
    // The indices below rely on the parameter order set in FitModels.cpp: two values for the power
    // and exponential models, three for the Gaussian.
    const auto number = [digits](double v) { return FormatG(v, digits); };
    const std::vector<double>& p = fit.parameters;
    switch (fit.model) {
    case FitModel::Polynomial: break;
    case FitModel::Power: return "a= " + number(p[0]) + " n= " + number(p[1]);
    case FitModel::Exponential: return "a= " + number(p[0]) + " b= " + number(p[1]);
    case FitModel::Gaussian: return "a= " + number(p[0]) + " b^2= " + number(p[1]) + " xo =" + number(p[2]);
    }
    // Reached for the polynomial, whose coefficients get a line each in FitLogLines.
    return {};
}

// The parameters' names as the log shows them.
std::vector<std::string> ParameterNames(const ModelFit& fit)
{
    switch (fit.model) {
    case FitModel::Polynomial: {
        std::vector<std::string> names;
        for (size_t j = 0; j < fit.parameters.size(); ++j)
            names.push_back("c[" + std::to_string(j) + "]");
        return names;
    }
    case FitModel::Power: return {"a", "n"};
    case FitModel::Exponential: return {"a", "b"};
    case FitModel::Gaussian: return {"a", "b^2", "xo"};
    }
    return {};
}

}

std::vector<std::string> FitLogLines(const std::string& name, const ModelFit& fit, int digits)
{
    const std::vector<double>& p = fit.parameters;
    // This is the series' chi-square, measured on ln y for the logarithmic models; the one on y
    // comes from OnYLogLines.
    const std::string chiSquare = ChiSquareLine(fit.series.chiSquare, digits);
    switch (fit.model) {
    case FitModel::Polynomial: {
        // The order is one less than the number of coefficients, so three coefficients give order
        // 2. The list must not be empty, as the unsigned subtraction would wrap around.
        std::vector<std::string> lines{name + "-- polynomial fit of order " + std::to_string(p.size() - 1), chiSquare};
        for (size_t j = 0; j < p.size(); ++j)
            lines.push_back("c[" + std::to_string(j) + "] = " + FormatG(p[j], digits));
        return lines;
    }
    case FitModel::Power: return {name + "-- fit to y = a x^n", ParameterLine(fit, digits), chiSquare};
    case FitModel::Exponential: return {name + "-- fit to y = a exp(bx)", ParameterLine(fit, digits), chiSquare};
    case FitModel::Gaussian:
        return {name + "-- fit to y = a exp(-b^2 (x-xo)^2)", ParameterLine(fit, digits), chiSquare};
    }
    return {};
}

std::string WeightLogLine(int64_t leftOut)
{
    return "weighted by 1/error^2, " + std::to_string(leftOut) + (leftOut == 1 ? " point" : " points") +
           " left out (error not a finite number above 0)";
}

std::vector<std::string> OnYLogLines(const ModelFit& refined, int digits)
{
    // onY is read unchecked, so it must be set, which means the refinement converged.
    const int iterations = refined.onY->iterations;
    return {"least squares on y: converged in " + std::to_string(iterations) +
                (iterations == 1 ? " iteration" : " iterations"),
            ParameterLine(refined, digits), ChiSquareLine(refined.onY->chiSquare, digits)};
}

std::string NotConvergedLogLine() { return "least squares on y: did not converge"; }

std::vector<std::string> StatisticsLogLines(const ModelFit& fit, const FitStatistics& statistics, int digits)
{
    std::vector<std::string> lines;
    const std::vector<std::string> names = ParameterNames(fit);
    // Names and errors are paired by index; StatisticsOf gives one error per parameter, in the
    // same order.
    for (size_t j = 0; j < names.size(); ++j)
        lines.push_back("s(" + names[j] + ") = " + FormatG(statistics.standardErrors[j], digits));
    lines.push_back("degrees of freedom = " + std::to_string(statistics.degreesOfFreedom));
    lines.push_back("reduced chi square = " + FormatG(statistics.reducedChiSquare, digits));
    lines.push_back("R squared = " + FormatG(statistics.rSquared, digits));
    // StatisticsOf sets this for unweighted fits, and the errors above already include the factor.
    if (statistics.scaled)
        lines.push_back("errors scaled by reduced chi square");
    return lines;
}
