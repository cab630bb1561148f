/*
 * Checks the singular value decomposition and the steps that solve a linear system with it. Svd
 * replaces its first argument by U and fills w and V; CutSingularValues then zeroes the small
 * entries of w, and SvdBackSubstitute turns the three and a right-hand side into a solution. The
 * tests keep the original matrix aside where they multiply the factors back together. They cover
 * each step alone and the whole chain, including singular, huge and tiny input.
 */
#include "analysis/Svd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes the values row by row, so the initializer lists read like the written matrix.
Matrix Make(int rows, int columns, const std::vector<double>& values)
{
    Matrix m(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            m(r, c) = values[size_t(r * columns + c)];
    return m;
}

double LargestMagnitude(const Matrix& m)
{
    double largest = 0.0;
    for (int r = 0; r < m.Rows(); ++r)
        for (double v : m.Row(r))
            largest = std::fmax(largest, std::fabs(v));
    return largest;
}

// U W V^T == a, U^T U == I, V^T V == I, w descending and non-negative; tolerance relative to a.
void ExpectDecomposition(const Matrix& a, const Matrix& u, const std::vector<double>& w, const Matrix& v,
                         const std::string& what)
{
    const int m = a.Rows();
    const int n = a.Columns();
    ASSERT_EQ(u.Rows(), m) << what;
    ASSERT_EQ(u.Columns(), n) << what;
    ASSERT_EQ(w.size(), size_t(n)) << what;
    ASSERT_EQ(v.Rows(), n) << what;
    // The error may grow with the size of the matrix and of its entries. For a zero matrix the
    // smallest normal double stands in, which keeps the tolerance just above 0.
    const double tolerance = 1e-14 * std::fmax(LargestMagnitude(a), std::numeric_limits<double>::min()) * (m + n);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c) {
            double sum = 0.0;
            for (int j = 0; j < n; ++j)
                sum += u(r, j) * w[size_t(j)] * v(c, j);
            EXPECT_NEAR(sum, a(r, c), tolerance) << what << " at " << r << ", " << c;
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Tested for all columns, also those whose singular value is 0. A product with w would
            // hide a bad column there, but U must still be orthonormal.
            double uu = 0.0;
            double vv = 0.0;
            for (int r = 0; r < m; ++r)
                uu += u(r, i) * u(r, j);
            for (int r = 0; r < n; ++r)
                vv += v(r, i) * v(r, j);
            // The comparison i == j converts to 1 on the diagonal and 0 elsewhere, the entries of
            // the identity.
            EXPECT_NEAR(uu, i == j, 1e-14 * (m + n)) << what << " U columns " << i << ", " << j;
            EXPECT_NEAR(vv, i == j, 1e-14 * (m + n)) << what << " V columns " << i << ", " << j;
        }
    for (int j = 0; j < n; ++j) {
        EXPECT_GE(w[size_t(j)], 0.0) << what;
        if (j > 0) {
            EXPECT_LE(w[size_t(j)], w[size_t(j) - 1]) << what;
        }
    }
}

TEST(SvdTest, DecomposesWithKnownSingularValues)
{
    // For {3, 0, 4, 5} the matrix A^T A is {25, 20, 20, 25} with eigenvalues 45 and 5, so the
    // singular values are 3 sqrt(5) and sqrt(5). The huge and tiny cases scale this by 1e200 and
    // 1e-200, where plain squares would overflow or vanish. Signs move into U or V: -3 gives 3.
    struct Case {
        const char* what;
        int rows, columns;
        std::vector<double> values;
        std::vector<double> singularValues;
    };
    const double s5 = std::sqrt(5.0);
    const Case cases[] = {
        {"1 x 1, negative", 1, 1, {-3}, {3}},
        {"column", 3, 1, {1, 2, 2}, {3}},
        {"diagonal, out of order and negative", 3, 3, {2, 0, 0, 0, -7, 0, 0, 0, 5}, {7, 5, 2}},
        {"2 x 2", 2, 2, {3, 0, 4, 5}, {3 * s5, s5}},
        {"rank 1", 3, 3, {1, 2, 3, 2, 4, 6, 3, 6, 9}, {14, 0, 0}},
        {"rank 2, tall", 4, 3, {1, 0, 1, 0, 1, 1, 1, 1, 2, 0, 0, 0}, {3, 1, 0}},
        {"zero", 3, 3, std::vector<double>(9, 0.0), {0, 0, 0}},
        {"huge", 2, 2, {3e200, 0, 4e200, 5e200}, {3e200 * s5, 1e200 * s5}},
        {"tiny", 2, 2, {3e-200, 0, 4e-200, 5e-200}, {3e-200 * s5, 1e-200 * s5}},
    };
    for (const Case& c : cases) {
        const Matrix a = Make(c.rows, c.columns, c.values);
        // Svd works in place, so it gets a copy and a stays available for the check.
        Matrix u = a;
        std::vector<double> w;
        Matrix v;
        EXPECT_TRUE(Svd(u, w, v)) << c.what;
        ExpectDecomposition(a, u, w, v, c.what);
        for (size_t j = 0; j < c.singularValues.size(); ++j)
            EXPECT_NEAR(w[j], c.singularValues[j], 1e-14 * c.singularValues[0]) << c.what << " w" << j;
    }
}

TEST(SvdTest, DecomposesLargerMatrices)
{
    // No singular values are known for these sizes; the reconstruction, the orthogonality and the
    // order of w are checked instead.
    for (const int n : {7, 30, 201}) {
        Matrix a(n + 3, n);
        for (int r = 0; r < a.Rows(); ++r)
            for (int c = 0; c < n; ++c)
                a(r, c) = std::sin(1.0 + r * 0.37 + c * c * 0.11) + (r == c ? 2.0 : 0.0);
        Matrix u = a;
        std::vector<double> w;
        Matrix v;
        EXPECT_TRUE(Svd(u, w, v));
        ExpectDecomposition(a, u, w, v, std::to_string(n) + " columns");
    }
}

TEST(SvdTest, GoesOnAfterTheIterationLimit)
{
    const Matrix a = Make(3, 3, {4, 1, 0, 1, 3, 1, 0, 1, 2});
    Matrix u = a;
    std::vector<double> w;
    Matrix v;
    // With no iterations allowed this matrix cannot be finished: Svd returns false but still
    // leaves finite, non-negative values that a caller can go on with.
    EXPECT_FALSE(Svd(u, w, v, 0));
    for (double value : w)
        EXPECT_TRUE(std::isfinite(value) && value >= 0.0);

    Matrix diagonal = Make(2, 2, {1, 0, 0, 2});
    // A diagonal matrix needs no iteration, so a limit of 0 is enough, and the values are still
    // sorted.
    EXPECT_TRUE(Svd(diagonal, w, v, 0));
    EXPECT_EQ(w, (std::vector<double>{2, 1}));
}

TEST(SvdTest, CutsRelativeToTheLargestValue)
{
    struct Case {
        std::vector<double> w;
        std::vector<double> cut;
        int kept;
    };
    // With a largest value of 2 the threshold is 2e-5: 3e-5 stays and 1e-5 becomes 0. A value
    // exactly at the threshold, 1e-5 against 1, is kept. Zeros do not count as kept, even when the
    // threshold is 0 itself.
    const Case cases[] = {
        {{2, 3e-5, 1e-5}, {2, 3e-5, 0}, 2},
        {{1, 1e-5}, {1, 1e-5}, 2},
        {{0, 0}, {0, 0}, 0},
        {{5}, {5}, 1},
    };
    // Each case is copied because the cut changes w in place.
    for (Case c : cases) {
        EXPECT_EQ(CutSingularValues(c.w, 1e-5), c.kept);
        EXPECT_EQ(c.w, c.cut);
    }
}

TEST(SvdTest, BackSubstitutesTheMinimumNormSolution)
{
    struct Case {
        const char* what;
        int n;
        std::vector<double> a, b, x;
    };
    // Where many solutions fit, the one of least length is expected: for x1 + x2 = 2 that is (1,
    // 1), not (2, 0). The contradictory x1 = 1 and x1 = 3 meet at their mean 2, and the free x2
    // stays 0.
    const Case cases[] = {
        {"full rank", 2, {2, 1, 1, 3}, {3, 5}, {0.8, 1.4}},
        {"x1 + x2 = 2 twice: the shortest x", 2, {1, 1, 1, 1}, {2, 2}, {1, 1}},
        {"zero matrix", 2, {0, 0, 0, 0}, {1, 2}, {0, 0}},
        {"inconsistent rank 1: least squares", 2, {1, 0, 1, 0}, {1, 3}, {2, 0}},
    };
    for (const Case& c : cases) {
        Matrix u = Make(c.n, c.n, c.a);
        std::vector<double> w;
        Matrix v;
        Svd(u, w, v);
        // Must come before the back substitution: a singular value that is only rounding noise
        // would otherwise be divided by and swamp the result.
        CutSingularValues(w, 1e-5);
        const std::vector<double> x = SvdBackSubstitute(u, w, v, c.b);
        for (size_t j = 0; j < x.size(); ++j)
            EXPECT_NEAR(x[j], c.x[j], 1e-14) << c.what << " x" << j;
    }
}

TEST(SvdTest, HypotenuseNeitherOverflowsNorUnderflows)
{
    EXPECT_EQ(Hypotenuse(0.0, 0.0), 0.0);
    EXPECT_EQ(Hypotenuse(-3.0, 4.0), 5.0);
    // Squaring 3e300 directly would overflow to infinity, and squaring 3e-300 would give 0, though
    // both results are ordinary doubles.
    EXPECT_EQ(Hypotenuse(3e300, 4e300), 5e300);
    EXPECT_DOUBLE_EQ(Hypotenuse(3e-300, -4e-300), 5e-300);
}

}
