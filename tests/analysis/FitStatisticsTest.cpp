/*
 * Checks least-squares polynomial fits and their statistics against certified reference values,
 * and the Student quantile against tabulated ones. For each set the first test reads the file into
 * a NistSet, swaps in a closed-form intercept fit where the certified one has none, then runs
 * FitModelTo and StatisticsOf on the same data and compares by significant digits. The data files
 * have to be installed, since one that cannot be read fails the test.
 */
#include "analysis/FitStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/FitModels.h"

namespace {

// Where Debian's gretl-data installs the NIST StRD files (scripts/setup.sh installs it).
const std::string NistFolder = "/usr/share/gretl/data/nist/";

// A linear StRD set: the certified estimates and their standard deviations, the residual
// standard deviation and R squared, and the data.
struct NistSet {
    std::vector<double> estimates;
    std::vector<double> deviations;
    double residualDeviation = 0.0;
    double rSquared = 0.0;
    std::vector<double> x;
    std::vector<double> y;
};

// Reads in two phases: header lines are matched against the patterns until the data header, and
// after it each line is taken as a data row. An unreadable file gives an empty set and a non-fatal
// failure, so the caller has to check the sizes.
NistSet ReadNistSet(const std::string& name)
{
    std::ifstream file(NistFolder + name + ".dat");
    EXPECT_TRUE(file) << NistFolder << name << ".dat (Debian's gretl-data) cannot be read";
    NistSet set;
    // The whole line has to match, so "B1 2.5 0.1" gives the estimate 2.5 and the deviation 0.1,
    // while a line with further columns is passed over.
    const std::regex parameter(R"(^\s*B\d+\s+(\S+)\s+(\S+)\s*$)");
    const std::regex residual(R"(^\s*Standard Deviation\s+(\S+)\s*$)");
    const std::regex rSquared(R"(^\s*R-Squared\s+(\S+)\s*$)");
    const std::regex dataHeader(R"(^Data:\s+y\s+x\s*$)");
    std::string line;
    bool data = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch match;
        if (data) {
            std::istringstream values(line);
            double y = 0.0;
            double x = 0.0;
            // The file lists y before x. Blank lines and others that do not begin with two numbers
            // add nothing, which keeps x and y the same length.
            if (values >> y >> x) {
                set.y.push_back(y);
                set.x.push_back(x);
            }
        } else if (std::regex_match(line, match, parameter)) {
            set.estimates.push_back(std::strtod(match[1].str().c_str(), nullptr));
            set.deviations.push_back(std::strtod(match[2].str().c_str(), nullptr));
        } else if (std::regex_match(line, match, residual)) {
            set.residualDeviation = std::strtod(match[1].str().c_str(), nullptr);
        } else if (std::regex_match(line, match, rSquared)) {
            set.rSquared = std::strtod(match[1].str().c_str(), nullptr);
        } else if (std::regex_match(line, dataHeader)) {
            data = true;
        }
    }
    return set;
}

// value agrees with expected to digits significant digits; an expected 0 (an exact fit) asks for
// value below 10^-digits of scale.
void ExpectDigits(double value, double expected, int digits, double scale, const std::string& what)
{
    // An expected 2.5 to 8 digits allows 2.5e-8. A relative bound would shrink to nothing at an
    // expected 0, so there scale takes its place: 100 to 8 digits allows 1e-6.
    const double tolerance = std::pow(10.0, -digits) * (expected != 0.0 ? std::fabs(expected) : scale);
    EXPECT_NEAR(value, expected, tolerance) << what;
}

// The intercept fit y = b0 + b1 x of the sets certified without an intercept, in closed form in
// long double: b1 = Sxy / Sxx, s(b1) = s / sqrt(Sxx), s(b0) = s sqrt(1/n + mean(x)^2 / Sxx),
// R^2 = Sxy^2 / (Sxx Syy).
NistSet WithIntercept(NistSet set)
{
    const size_t n = set.x.size();
    long double mx = 0.0L;
    long double my = 0.0L;
    for (size_t i = 0; i < n; ++i) {
        mx += set.x[i];
        my += set.y[i];
    }
    mx /= n;
    my /= n;
    long double sxx = 0.0L;
    long double sxy = 0.0L;
    long double syy = 0.0L;
    // The sums are taken about the means, which needs a second pass but avoids subtracting large,
    // nearly equal raw sums.
    for (size_t i = 0; i < n; ++i) {
        sxx += (set.x[i] - mx) * (set.x[i] - mx);
        sxy += (set.x[i] - mx) * (set.y[i] - my);
        syy += (set.y[i] - my) * (set.y[i] - my);
    }
    const long double b1 = sxy / sxx;
    const long double b0 = my - b1 * mx;
    // The residual sum of squares without another pass. For x 0, 1, 2 and y 0, 1, 3: sxx = 2, sxy
    // = 3, syy = 14/3, so b1 = 1.5 and the residual is 1/6, over n - 2 = 1 degree of freedom.
    const long double residual = syy - b1 * sxy;
    const long double s = std::sqrt(residual / (n - 2));
    set.estimates = {double(b0), double(b1)};
    set.deviations = {double(s * std::sqrt(1.0L / n + mx * mx / sxx)), double(s / std::sqrt(sxx))};
    set.residualDeviation = double(s);
    set.rSquared = double(sxy * sxy / (sxx * syy));
    return set;
}

TEST(FitStatisticsTest, MeetTheCertifiedValuesOfTheNistLinearSets)
{
    struct Case {
        const char* name;
        int order;
        bool intercept;  // certified without an intercept: compared with the intercept fit
        // Digits asked of the standard errors only; the other comparisons ask for 8 in every set.
        int deviationDigits;
    };
    const Case cases[] = {
        {"Norris", 1, false, 6},   {"Pontius", 2, false, 6},  {"NoInt1", 1, true, 6},
        {"NoInt2", 1, true, 6},    {"Filip", 10, false, 5},   {"Wampler1", 5, false, 6},
        {"Wampler2", 5, false, 6}, {"Wampler3", 5, false, 6}, {"Wampler4", 5, false, 5},
        {"Wampler5", 5, false, 5},
    };
    for (const Case& c : cases) {
        NistSet set = ReadNistSet(c.name);
        if (c.intercept)
            set = WithIntercept(set);
        ASSERT_EQ(set.estimates.size(), size_t(c.order + 1)) << c.name;
        // Needed besides the size check above, because WithIntercept writes two estimates even for
        // a set without data.
        ASSERT_FALSE(set.x.empty()) << c.name;
        const ModelFit fit = FitModelTo(FitModel::Polynomial, c.order, set.x, set.y).value();
        const FitStatistics statistics = StatisticsOf(fit, false);
        ASSERT_EQ(statistics.standardErrors.size(), set.estimates.size()) << c.name;
        // One degree is lost for each of the order + 1 coefficients: 11 points at order 1 leave 9.
        EXPECT_EQ(statistics.degreesOfFreedom, int64_t(set.x.size()) - c.order - 1) << c.name;
        EXPECT_TRUE(statistics.scaled) << c.name;
        // The largest |y| is the yardstick for the residual deviation of an exact fit, whose
        // expected value is 0.
        double spread = 0.0;
        for (const double y : set.y)
            spread = std::max(spread, std::fabs(y));
        for (size_t j = 0; j < set.estimates.size(); ++j) {
            const std::string what = std::string(c.name) + " B" + std::to_string(j);
            ExpectDigits(fit.parameters[j], set.estimates[j], 8, 1.0, what);
            // Where the certified deviation is 0, the error may reach 10^-deviationDigits of the
            // coefficient itself.
            ExpectDigits(statistics.standardErrors[j], set.deviations[j], c.deviationDigits,
                         std::fabs(set.estimates[j]), what + " deviation");
        }
        ExpectDigits(std::sqrt(statistics.reducedChiSquare), set.residualDeviation, 8, spread,
                     std::string(c.name) + " residual deviation");
        ExpectDigits(statistics.rSquared, set.rSquared, 8, 1.0, std::string(c.name) + " R squared");
    }
}

TEST(FitStatisticsTest, StudentQuantiles)
{
    // Tables: t(0.975, 1) = 12.706, t(0.975, 10) = 2.228, large counts towards 1.960.
    EXPECT_NEAR(StudentQuantile975(1), 12.7062047, 1e-6);
    EXPECT_NEAR(StudentQuantile975(10), 2.22813885, 1e-7);
    EXPECT_NEAR(StudentQuantile975(1000000), 1.95996597, 1e-6);
    // No degrees of freedom means no quantile, reported as NaN and not as a number that could pass
    // for one.
    EXPECT_TRUE(std::isnan(StudentQuantile975(0)));
}

}
