#include "analysis/FitModels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/FitLog.h"
#include "analysis/RowReduction.h"
#include "analysis/Svd.h"
#include "base/ParallelFor.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> Range(double first, double step, int count)
{
    std::vector<double> xs;
    for (int i = 0; i < count; ++i)
        xs.push_back(first + i * step);
    return xs;
}

// sum c_j x^j, evaluated in long double so that the data carry only their own rounding.
std::vector<double> Polynomial(const std::vector<double>& xs, const std::vector<long double>& c)
{
    std::vector<double> ys;
    for (const double x : xs) {
        long double y = 0.0L;
        for (size_t j = c.size(); j-- > 0;)
            y = y * x + c[j];
        ys.push_back(double(y));
    }
    return ys;
}

// The coefficients of prod (x - r) for the given roots.
std::vector<long double> FromRoots(const std::vector<double>& roots)
{
    std::vector<long double> c = {1};
    for (const double r : roots) {
        std::vector<long double> next(c.size() + 1, 0.0L);
        for (size_t j = 0; j < c.size(); ++j) {
            next[j] -= c[j] * r;
            next[j + 1] += c[j];
        }
        c = next;
    }
    return c;
}

// Exact polynomials (the data are exact doubles) where the raw powers are nearly dependent: the
// 1e-5 cut on them keeps one singular value of three near x = 1e5, three of six on 0 ... 20 and
// three of eleven on -9 ... -3, and the curve drawn is wrong. Each coefficient must come back to
// tolerance x max(|c_j|, max |y| / max |x|^j): relative where it matters to the curve, and
// relative to its share of y where it lies below the rounding of y.
TEST(FitModelsTest, PolynomialsFarFromZeroOrOverWideRangesComeBackExactly)
{
    struct Case {
        const char* what;
        std::vector<double> xs;
        std::vector<long double> c;
        double tolerance;
    };
    const Case cases[] = {
        {"the line through (1, 2), (2, 4), (3, 6)", {1, 2, 3}, {0, 2}, 1e-15},
        {"quadratic near 1e5", Range(1e5 - 10, 1, 21), {1e10 + 1, -2e5, 1}, 1e-15},
        {"quadratic near 1e5 in quarters", Range(1e5 - 10, 0.25, 81), {1e10 - 3e5 + 7, 3 - 2e5, 1}, 1e-15},
        {"degree 5 on 0 ... 20", Range(0, 1, 21), {1, -2, 3, -1, 0.5, 0.25}, 1e-13},
        {"degree 10 on -9 ... -3, roots within", Range(-9, 0.5, 13),
         FromRoots({-3.5, -4, -4.5, -5, -5.5, -6, -6.5, -7, -7.5, -8}), 1e-12},
        // y reaches 1e9 while c_0 ... c_5 add at most 1e5 to it.
        {"degree 10 on -9 ... -3, small coefficients", Range(-9, 0.5, 13),
         {1, -1, 2, 0.5, -3, 1, 0.25, -0.5, 2, 1, 0.125}, 1e-6},
        {"cubic spanning decades", {1e-3, 1e-2, 0.1, 1, 10, 100, 1000}, {2, 3, -1, 1}, 1e-13},
    };
    for (const Case& c : cases) {
        const int order = int(c.c.size()) - 1;
        const std::vector<double> ys = Polynomial(c.xs, c.c);
        const ModelFit fit = FitModelTo(FitModel::Polynomial, order, c.xs, ys).value();
        EXPECT_EQ(fit.series.rank, order + 1) << c.what;
        double yLargest = 0.0;
        double xLargest = 0.0;
        for (size_t i = 0; i < ys.size(); ++i) {
            yLargest = std::fmax(yLargest, std::fabs(ys[i]));
            xLargest = std::fmax(xLargest, std::fabs(c.xs[i]));
        }
        ASSERT_EQ(fit.parameters.size(), c.c.size()) << c.what;
        for (size_t j = 0; j < c.c.size(); ++j) {
            const double exact = double(c.c[j]);
            const double scale = std::fmax(std::fabs(exact), yLargest / std::pow(xLargest, double(j)));
            EXPECT_NEAR(fit.parameters[j], exact, c.tolerance * scale) << c.what << " c" << j;
        }
        EXPECT_LT(fit.series.chiSquare, 1e-28 * yLargest * yLargest * double(ys.size())) << c.what;
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(ModelValue(fit, c.xs[i]), ys[i], 1e-14 * yLargest) << c.what << " at " << c.xs[i];
    }
}

TEST(FitModelsTest, HighOrderStaysWellConditioned)
{
    const std::vector<double> xs = Range(-50, 0.05, 2001);
    std::vector<double> ys;
    for (double x : xs)
        ys.push_back(std::sin(x) + 0.001 * x * x);
    const ModelFit fit = FitModelTo(FitModel::Polynomial, 200, xs, ys).value();
    EXPECT_EQ(fit.series.rank, 201);
    EXPECT_EQ(fit.parameters.size(), 201u);
    for (size_t i = 0; i < xs.size(); i += 37)
        EXPECT_NEAR(ModelValue(fit, xs[i]), ys[i], 1e-9) << xs[i];
}

TEST(FitModelsTest, LogarithmicModelsGiveTheirParameters)
{
    struct Case {
        const char* what;
        FitModel model;
        std::vector<double> xs;
        std::function<double(double)> y;
        std::vector<double> parameters;
    };
    const Case cases[] = {
        {"y = 3 x^2", FitModel::Power, Range(1, 1, 10), [](double x) { return 3 * x * x; }, {3, 2}},
        {"y = 3 x^2.6 at 1e3 ... 1e6", FitModel::Power, {1e3, 1e4, 1e5, 1e6}, [](double x) { return 3 * std::pow(x, 2.6); },
         {3, 2.6}},
        {"y = 2 exp(0.5 x)", FitModel::Exponential, Range(-3, 0.5, 13), [](double x) { return 2 * std::exp(0.5 * x); },
         {2, 0.5}},
        {"y = 2 exp(-4 (x - 1)^2)", FitModel::Gaussian, Range(-1, 0.25, 17),
         [](double x) { return 2 * std::exp(-4 * (x - 1) * (x - 1)); }, {2, 4, 1}},
        {"y = 5 exp(-0.25 (x - 1e5)^2)", FitModel::Gaussian, Range(1e5 - 4, 0.5, 17),
         [](double x) { return 5 * std::exp(-0.25 * (x - 1e5) * (x - 1e5)); }, {5, 0.25, 1e5}},
    };
    for (const Case& c : cases) {
        std::vector<double> u = c.xs;
        std::vector<double> v;
        for (double x : c.xs)
            v.push_back(c.y(x));
        Logarithmise(v, 1.0);
        if (c.model == FitModel::Power)
            Logarithmise(u, 1.0);
        const ModelFit fit = FitModelTo(c.model, 0, u, v).value();
        ASSERT_EQ(fit.parameters.size(), c.parameters.size()) << c.what;
        for (size_t j = 0; j < c.parameters.size(); ++j)
            EXPECT_NEAR(fit.parameters[j], c.parameters[j], 1e-10 * std::fabs(c.parameters[j])) << c.what << " p" << j;
        EXPECT_LT(fit.series.chiSquare, 1e-20) << c.what;
        for (double x : c.xs)
            EXPECT_NEAR(ModelValue(fit, x), c.y(x), 1e-10 * c.y(x)) << c.what << " at " << x;
    }
}

TEST(FitModelsTest, PowerModelAtZeroAndNegativeX)
{
    struct Case {
        double a, n, x, y;
    };
    // A negative base is raised to n + 0.5 truncated towards zero.
    const Case cases[] = {
        {3, 2, -2, 12}, {3, 2.6, -2, -24}, {3, -2.7, -2, 0.75}, {3, 2, 0, 0}, {3, 0, 0, 3},
    };
    for (const Case& c : cases) {
        const std::vector<double> u = {0.0, 1.0};
        const std::vector<double> v = {std::log(c.a), std::log(c.a) + c.n};
        const ModelFit fit = FitModelTo(FitModel::Power, 0, u, v).value();
        EXPECT_NEAR(ModelValue(fit, c.x), c.y, 1e-12 * std::fabs(c.a)) << "a " << c.a << " n " << c.n << " x " << c.x;
    }
    const ModelFit negative = FitModelTo(FitModel::Power, 0, std::vector<double>{0, 1}, std::vector<double>{0, -1}).value();
    EXPECT_EQ(ModelValue(negative, 0.0), HUGE_VAL);
}

TEST(FitModelsTest, PairsThatAreNotFiniteAreLeftOut)
{
    const ModelFit fit = FitModelTo(FitModel::Polynomial, 1, std::vector<double>{1, 2, 3, 4},
                                    std::vector<double>{2, NaN, 6, -HUGE_VAL}).value();
    EXPECT_EQ(fit.series.pointCount, 2);
    EXPECT_NEAR(fit.parameters[0], 0.0, 1e-14);
    EXPECT_NEAR(fit.parameters[1], 2.0, 1e-14);

    const ModelFit none = FitModelTo(FitModel::Exponential, 0, std::vector<double>{1}, std::vector<double>{NaN}).value();
    EXPECT_EQ(none.series.pointCount, 0);
}

TEST(FitModelsTest, RankDeficientFitsTakeTheShortestSeries)
{
    // Three points, a cubic: the series through them with the smallest Chebyshev coefficients.
    const std::vector<double> xs = {-1, 0, 1};
    const ModelFit fit = FitModelTo(FitModel::Polynomial, 3, xs, std::vector<double>{1, 0, 1}).value();
    EXPECT_EQ(fit.series.rank, 3);
    for (double x : xs)
        EXPECT_NEAR(ModelValue(fit, x), x * x, 1e-14) << x;
    EXPECT_LT(fit.series.chiSquare, 1e-28);

    // One abscissa: the constant through the mean.
    const ModelFit flat = FitModelTo(FitModel::Polynomial, 2, std::vector<double>{5, 5}, std::vector<double>{1, 3}).value();
    EXPECT_NEAR(ModelValue(flat, 5.0), 2.0, 1e-14);
    EXPECT_NEAR(flat.series.chiSquare, 2.0, 1e-14);
}

// The minimum-norm least-squares coefficients of the powers x^0 ... x^order, solved on their
// own: the SVD of the power design matrix (padded with zero rows to be square), with singular
// values below 1e-10 of the largest cut.
std::vector<double> MinimumNormPowers(const std::vector<double>& xs, const std::vector<double>& ys, int order)
{
    const int k = order + 1;
    const int rows = std::max(int(xs.size()), k);
    Matrix a(rows, k);
    std::vector<double> b(size_t(rows), 0.0);
    for (size_t i = 0; i < xs.size(); ++i) {
        double power = 1.0;
        for (int j = 0; j < k; ++j, power *= xs[i])
            a(int(i), j) = power;
        b[i] = ys[i];
    }
    std::vector<double> w;
    Matrix v;
    Svd(a, w, v);
    CutSingularValues(w, 1e-10);
    return SvdBackSubstitute(a, w, v, b);
}

TEST(FitModelsTest, RankDeficientPolynomialsTakeTheShortestPowerCoefficients)
{
    struct Case {
        const char* what;
        std::vector<double> xs, ys;
        int order;
    };
    const Case cases[] = {
        {"(1, 2), (2, 4), (3, 6), cubic", {1, 2, 3}, {2, 4, 6}, 3},
        {"y = x on 0 ... 4, order 10", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 10},
        {"three abscissas twice, not on a quadratic, order 4", {1, 1, 2, 2, 3, 3}, {1, 1.5, 4, 3, 2, 2.5}, 4},
        {"two abscissas, order 5", {-1, 2, 2}, {3, 1, 2}, 5},
        {"one abscissa, order 2", {5, 5}, {1, 3}, 2},
    };
    for (const Case& c : cases) {
        const ModelFit fit = FitModelTo(FitModel::Polynomial, c.order, c.xs, c.ys).value();
        const std::vector<double> expected = MinimumNormPowers(c.xs, c.ys, c.order);
        double largest = 0.0;
        for (double e : expected)
            largest = std::max(largest, std::fabs(e));
        ASSERT_EQ(fit.parameters.size(), expected.size()) << c.what;
        for (size_t j = 0; j < expected.size(); ++j)
            EXPECT_NEAR(fit.parameters[j], expected[j], 1e-9 * largest) << c.what << " c" << j;
        // The curve drawn is the polynomial logged.
        for (double x : {c.xs.front() - 0.5, c.xs.back() + 0.25}) {
            long double y = 0.0L;
            for (size_t j = expected.size(); j-- > 0;)
                y = y * x + fit.parameters[j];
            EXPECT_NEAR(ModelValue(fit, x), double(y), 1e-9 * std::max(1.0, std::fabs(double(y)))) << c.what << " at " << x;
        }
    }

    // The cubic through (1, 2), (2, 4), (3, 6) is 2 x + t (x - 1)(x - 2)(x - 3) with the t that
    // makes |(-6 t, 2 + 11 t, -6 t, t)| least: t = -44 / 388. Its value at 1.5 is 3 + 0.375 t.
    const ModelFit cubic = FitModelTo(FitModel::Polynomial, 3, std::vector<double>{1, 2, 3}, std::vector<double>{2, 4, 6}).value();
    const double t = -44.0 / 388.0;
    const std::vector<double> powers = {-6 * t, 2 + 11 * t, -6 * t, t};
    for (size_t j = 0; j < powers.size(); ++j)
        EXPECT_NEAR(cubic.parameters[j], powers[j], 1e-13) << "c" << j;
    EXPECT_NEAR(ModelValue(cubic, 1.5), 3 + 0.375 * t, 1e-13);
    EXPECT_LT(cubic.series.chiSquare, 1e-26);
}

// The reduction is shared out over the cores in chunks that depend on the data alone, so the
// log at 17 digits is the same byte for byte on one core, on a few and on all.
TEST(FitModelsTest, TheSameNumbersOnAnyNumberOfCores)
{
    struct Case {
        FitModel model;
        int order;
        size_t count;
    };
    const Case cases[] = {
        {FitModel::Polynomial, 10, 100000}, {FitModel::Polynomial, 40, 3 * RowChunkItems + 17},
        {FitModel::Exponential, 0, 2 * RowChunkItems}, {FitModel::Gaussian, 0, 1000},
        {FitModel::Polynomial, 3, (RowMaxChunks + 3) * RowChunkItems},
    };
    for (const Case& c : cases) {
        std::vector<double> xs(c.count), ys(c.count);
        for (size_t i = 0; i < c.count; ++i) {
            xs[i] = -3.0 + 6.0 * double(i) / double(c.count);
            ys[i] = std::sin(3 * xs[i]) + 0.01 * std::cos(1e4 * xs[i]) - xs[i] * xs[i];
        }
        if (c.model != FitModel::Polynomial)
            for (double& y : ys)
                y = std::log(std::fabs(y) + 1.0);
        const auto log = [&](int threads) {
            return FitLogLines("t", FitModelTo(c.model, c.order, xs, ys, threads).value(), 17);
        };
        const std::vector<std::string> one = log(1);
        EXPECT_EQ(log(3), one) << c.count;
        EXPECT_EQ(log(AffinityCoreCount()), one) << c.count;
        EXPECT_EQ(log(64), one) << c.count;
    }
}

// A sink that answers stop at once.
class StoppingProgress final : public Progress {
public:
    bool Advance(int64_t done, int64_t total) override
    {
        EXPECT_TRUE(0 <= done && done <= total);
        ++reports;
        return false;
    }
    int reports = 0;
};

TEST(FitModelsTest, AStoppedFitGivesNothing)
{
    std::vector<double> xs(100000);
    std::vector<double> ys(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = double(i);
        ys[i] = std::sin(1e-3 * xs[i]);
    }
    for (const int threads : {1, 4}) {
        StoppingProgress stop;
        EXPECT_FALSE(FitModelTo(FitModel::Polynomial, 30, xs, ys, threads, stop)) << threads;
        EXPECT_GT(stop.reports, 0) << threads;
    }
}

TEST(FitModelsTest, LinearisesWithTheZeroSubstitute)
{
    std::vector<double> values = {0.0, -std::exp(1.0), std::exp(2.0)};
    Logarithmise(values, 1e-11);
    EXPECT_EQ(values[0], std::log(1e-11));
    EXPECT_NEAR(values[1], 1.0, 1e-15);
    EXPECT_NEAR(values[2], 2.0, 1e-15);

    const std::vector<double> x = {-1, 0, 1, 2};
    const std::vector<double> y = {1, 2, 0, NaN};
    EXPECT_EQ(CountNonPositive(FitModel::Polynomial, x, y), 0);
    EXPECT_EQ(CountNonPositive(FitModel::Power, x, y), 3);
    EXPECT_EQ(CountNonPositive(FitModel::Exponential, x, y), 1);
    EXPECT_EQ(CountNonPositive(FitModel::Gaussian, x, y), 1);
}

}
