/*
 * Pins the text FitLogLines produces, line by line, for polynomial, power, exponential and
 * Gaussian fits. The fits are filled in by hand through Fitted, so no fitting runs and the
 * expected strings depend on the given numbers alone.
 */
#include "analysis/FitLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/FitModels.h"

namespace {

using Lines = std::vector<std::string>;

ModelFit Fitted(FitModel model, std::vector<double> parameters, double chiSquare)
{
    ModelFit fit;
    fit.model = model;
    fit.parameters = std::move(parameters);
    fit.series.chiSquare = chiSquare;
    return fit;
}

TEST(FitLogTest, WritesTheLinesOfEachModelWithTheGivenDigits)
{
    struct Case {
        ModelFit fit;
        int digits;
        Lines lines;
    };
    // The digits are significant ones: at 6, 1234567 becomes 1.23457e+06, while at 17 the double
    // nearest to 0.1 shows as 0.10000000000000001. Fitted sets no order; the polynomial's follows
    // from its parameter count, three giving order 2.
    const Case cases[] = {
        {Fitted(FitModel::Polynomial, {1.0 / 3, -2, 1e-20}, 0.1), 6,
         {"1-RUN1.DAT-- polynomial fit of order 2", "chi square = 0.1", "c[0] = 0.333333", "c[1] = -2",
          "c[2] = 1e-20"}},
        {Fitted(FitModel::Polynomial, {1.0 / 3, -2}, 0.1), 17,
         {"1-RUN1.DAT-- polynomial fit of order 1", "chi square = 0.10000000000000001", "c[0] = 0.33333333333333331",
          "c[1] = -2"}},
        {Fitted(FitModel::Power, {3, 2.5}, 1234567), 6,
         {"1-RUN1.DAT-- fit to y = a x^n", "a= 3 n= 2.5", "chi square = 1.23457e+06"}},
        {Fitted(FitModel::Exponential, {0.1, -0.5}, 0), 17,
         {"1-RUN1.DAT-- fit to y = a exp(bx)", "a= 0.10000000000000001 b= -0.5", "chi square = 0"}},
        {Fitted(FitModel::Gaussian, {2, 0.1, 1e5}, 1.0 / 3), 6,
         {"1-RUN1.DAT-- fit to y = a exp(-b^2 (x-xo)^2)", "a= 2 b^2= 0.1 xo =100000", "chi square = 0.333333"}},
        {Fitted(FitModel::Gaussian, {2, 0.1, 1e5}, 1.0 / 3), 17,
         {"1-RUN1.DAT-- fit to y = a exp(-b^2 (x-xo)^2)", "a= 2 b^2= 0.10000000000000001 xo =100000",
          "chi square = 0.33333333333333331"}},
    };
    // Whole vectors are compared, so a missing, extra or reordered line fails too.
    for (const Case& c : cases)
        EXPECT_EQ(FitLogLines("1-RUN1.DAT", c.fit, c.digits), c.lines);
}

}
