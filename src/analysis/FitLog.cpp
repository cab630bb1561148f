/*
 * Turns a finished fit into text lines for a log: a heading that opens with the trace name given,
 * then chi square and the parameters, laid out by model.
 */
#include "analysis/FitLog.h"

#include "analysis/FitModels.h"
#include "base/NumberFormat.h"

std::vector<std::string> FitLogLines(const std::string& name, const ModelFit& fit, int digits)
{
    const auto number = [digits](double v) { return FormatG(v, digits); };
    const std::vector<double>& p = fit.parameters;
    const std::string chiSquare = "chi square = " + number(fit.series.chiSquare);
    switch (fit.model) {
    case FitModel::Polynomial: {
        // The order is one less than the number of coefficients, so p must not be empty: three
        // coefficients give "order 2" and lines c[0] to c[2].
        std::vector<std::string> lines{name + "-- polynomial fit of order " + std::to_string(p.size() - 1), chiSquare};
        for (size_t j = 0; j < p.size(); ++j)
            lines.push_back("c[" + std::to_string(j) + "] = " + number(p[j]));
        return lines;
    }
    case FitModel::Power: return {name + "-- fit to y = a x^n", "a= " + number(p[0]) + " n= " + number(p[1]), chiSquare};
    case FitModel::Exponential:
        return {name + "-- fit to y = a exp(bx)", "a= " + number(p[0]) + " b= " + number(p[1]), chiSquare};
    case FitModel::Gaussian:
        return {name + "-- fit to y = a exp(-b^2 (x-xo)^2)",
                "a= " + number(p[0]) + " b^2= " + number(p[1]) + " xo =" + number(p[2]), chiSquare};
    }
    // Reached only for a model without a case above; it yields no lines.
    return {};
}
