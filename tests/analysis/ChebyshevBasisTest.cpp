/*
 * Checks the Chebyshev helpers against values known independently: basis values and sums against
 * cos(j acos t), the map onto -1 ... 1 at the ends and centre of an interval, and the conversion
 * to powers against polynomials worked out by hand. The tests share no state.
 */
#include "analysis/ChebyshevBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(ChebyshevBasisTest, ValuesAndSumsFollowTheCosineDefinition)
{
    for (const double t : {-1.0, -0.3, 0.0, 0.5, 1.0}) {
        std::vector<double> values(12);
        ChebyshevValues(t, values);
        const std::vector<double> d = {0.5, -1.0, 2.0, 0.25, 3.0, -0.75, 1.0, 0.0, 0.5, -2.0, 1.5, 0.125};
        double sum = 0.0;
        for (size_t j = 0; j < values.size(); ++j) {
            const double exact = std::cos(double(j) * std::acos(t));
            EXPECT_NEAR(values[j], exact, 1e-13) << "T" << j << "(" << t << ")";
            sum += d[j] * exact;
        }
        EXPECT_NEAR(ChebyshevSum(d, t), sum, 1e-12) << t;
    }
    EXPECT_EQ(ChebyshevSum({}, 0.5), 0.0);
    EXPECT_EQ(ChebyshevSum(std::vector<double>{4.0}, 0.5), 4.0);
}

TEST(ChebyshevBasisTest, MapsOntoTheUnitInterval)
{
    const ChebyshevMap map = ChebyshevMap::Onto(99990.0, 100010.0);
    EXPECT_EQ(map.ToUnit(99990.0), -1.0);
    EXPECT_EQ(map.ToUnit(100000.0), 0.0);
    EXPECT_EQ(map.ToUnit(100010.0), 1.0);
    // The full width, 3.4e308, is above the largest double (about 1.8e308), so subtracting the
    // ends directly would overflow.
    const ChebyshevMap huge = ChebyshevMap::Onto(-1.7e308, 1.7e308);
    EXPECT_EQ(huge.ToUnit(1.7e308), 1.0);
    // An interval without width gets half-width 1, which keeps ToUnit from dividing zero by zero.
    const ChebyshevMap point = ChebyshevMap::Onto(3.0, 3.0);
    EXPECT_EQ(point.halfWidth, 1.0);
    EXPECT_EQ(point.ToUnit(3.0), 0.0);
}

TEST(ChebyshevBasisTest, ConvertsToPowerCoefficients)
{
    struct Case {
        const char* what;
        std::vector<double> d;
        ChebyshevMap map;
        std::vector<long double> c;
    };
    // Each map is the centre, then the half-width. In the fourth case 1.5 + 0.5 (2t^2 - 1) = 1 +
    // t^2 with t = (u - 1e5) / 10, which expands to 1e8 + 1 - 2000 u + 0.01 u^2.
    const Case cases[] = {
        {"T2 = 2t^2 - 1", {0, 0, 1}, {0, 1}, {-1, 0, 2}},
        {"T3 = 4t^3 - 3t", {0, 0, 0, 1}, {0, 1}, {0, -3, 0, 4}},
        {"(u - 2) / 4", {0, 1}, {2, 4}, {-0.5L, 0.25L}},
        {"1 + (u - 1e5)^2 / 100 as 1.5 + 0.5 T2", {1.5, 0, 0.5}, {1e5, 10}, {1e8 + 1, -2000, 0.01L}},
        {"constant", {7}, {5, 2}, {7}},
        {"nothing", {}, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<long double> power = PowerCoefficients(c.d, c.map);
        ASSERT_EQ(power.size(), c.c.size()) << c.what;
        for (size_t j = 0; j < power.size(); ++j)
            EXPECT_NEAR(double(power[j]), double(c.c[j]), 1e-15 * std::fmax(1.0, std::fabs(double(c.c[j]))))
                << c.what << " c" << j;
    }
}

}
