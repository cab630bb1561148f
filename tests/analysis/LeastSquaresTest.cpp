/*
 * Solves the same least-squares problems in two ways and compares the results. BlockedSolve feeds
 * rows to LeastSquares one block at a time, while DirectSolve decomposes the whole design at once
 * and serves as the reference. MakeProblem supplies repeatable data, optionally with a dependent
 * column. Both ways cut singular values at 1e-5 of the largest, so rank and coefficients are
 * comparable even where the solution is not unique.
 */
#include "analysis/LeastSquares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/Matrix.h"
#include "analysis/Svd.h"

namespace {

// Rows of k values and a y, deterministic; with duplicate, column k - 1 repeats column 0.
struct Problem {
    // The values lie row by row: column j of row i is a[i * k + j].
    int n, k;
    std::vector<double> a;  // n x k
    std::vector<double> y;
};

Problem MakeProblem(int n, int k, bool duplicate)
{
    Problem p{n, k, std::vector<double>(size_t(n) * size_t(k)), std::vector<double>(size_t(n))};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < k; ++j)
            p.a[size_t(i * k + j)] = std::sin(0.7 + 1.3 * i + 0.9 * j * j) + (i % k == j ? 1.5 : 0.0);
        if (duplicate)
            p.a[size_t(i * k + k - 1)] = p.a[size_t(i * k)];
        p.y[size_t(i)] = std::cos(0.3 * i) * 10.0;
    }
    return p;
}

// The reference: the SVD of the whole design (padded with zero rows to be at least square).
LeastSquaresSolution DirectSolve(const Problem& p)
{
    // With 3 rows and 6 columns, three zero rows are added; they change neither the singular
    // values nor the solution.
    const int rows = std::max(p.n, p.k);
    Matrix u(rows, p.k);
    std::vector<double> y(size_t(rows), 0.0);
    for (int i = 0; i < p.n; ++i) {
        for (int j = 0; j < p.k; ++j)
            u(i, j) = p.a[size_t(i * p.k + j)];
        y[size_t(i)] = p.y[size_t(i)];
    }
    LeastSquaresSolution s;
    Matrix v;
    Svd(u, s.singularValues, v);
    // The cut works on a copy: s.singularValues keeps the small values, which the test compares
    // too.
    std::vector<double> w = s.singularValues;
    s.rank = CutSingularValues(w, 1e-5);
    s.coefficients = SvdBackSubstitute(u, w, v, y);
    // Summed over the original rows in long double, so that rounding in the reference stays well
    // below the tolerance.
    long double chi = 0.0L;
    for (int i = 0; i < p.n; ++i) {
        long double fitted = 0.0L;
        for (int j = 0; j < p.k; ++j)
            fitted += (long double)p.a[size_t(i * p.k + j)] * s.coefficients[size_t(j)];
        chi += (p.y[size_t(i)] - fitted) * (p.y[size_t(i)] - fitted);
    }
    s.chiSquare = double(chi);
    return s;
}

LeastSquaresSolution BlockedSolve(const Problem& p)
{
    LeastSquares problem(p.k);
    int rows = 0;
    for (int i = 0; i < p.n; ++i) {
        const std::span<double> row = problem.Row(rows);
        std::copy_n(p.a.begin() + i * p.k, p.k, row.begin());
        // A row holds the k design values followed by its y, so y goes through the same reduction
        // as the design.
        row[size_t(p.k)] = p.y[size_t(i)];
        // Row numbers count within the block, so they restart at 0 once a full block is reduced
        // and its rows can be overwritten.
        if (++rows == LeastSquares::BlockRows) {
            problem.ReduceBlock(rows);
            rows = 0;
        }
    }
    // Takes the remaining rows; when n is a multiple of BlockRows there are none, and ReduceBlock
    // has to accept 0.
    problem.ReduceBlock(rows);
    return problem.Solve(1e-5);
}

TEST(LeastSquaresTest, BlockedReductionEqualsTheDirectSolve)
{
    struct Case {
        int n, k;
        bool duplicate;
    };
    // Panels of four reflections and a last one of 1 to 3; one block, a block and a row, many
    // blocks; fewer rows than columns; a dependent column.
    const Case cases[] = {
        {1, 1, false},   {2, 2, false},    {5, 3, false},   {64, 4, false}, {65, 4, false},
        {200, 5, false}, {1000, 11, false}, {300, 8, false}, {3, 6, false},  {129, 13, false},
        {100, 6, true},  {500, 30, false},
    };
    for (const Case& c : cases) {
        const Problem p = MakeProblem(c.n, c.k, c.duplicate);
        const LeastSquaresSolution blocked = BlockedSolve(p);
        const LeastSquaresSolution direct = DirectSolve(p);
        const std::string what = std::to_string(c.n) + " x " + std::to_string(c.k);
        EXPECT_EQ(blocked.rank, direct.rank) << what;
        EXPECT_TRUE(blocked.converged) << what;
        ASSERT_EQ(blocked.coefficients.size(), size_t(c.k)) << what;
        // Coefficients are measured against the largest one, since one that is nearly zero has no
        // meaningful relative error of its own.
        double scale = 0.0;
        for (double x : direct.coefficients)
            scale = std::fmax(scale, std::fabs(x));
        for (int j = 0; j < c.k; ++j) {
            EXPECT_NEAR(blocked.coefficients[size_t(j)], direct.coefficients[size_t(j)], 1e-11 * scale)
                << what << " x" << j;
            EXPECT_NEAR(blocked.singularValues[size_t(j)], direct.singularValues[size_t(j)],
                        1e-12 * direct.singularValues[0])
                << what << " w" << j;
        }
        // An exact fit, such as 2 x 2, leaves only rounding noise in chi-square; the floor of 1
        // keeps the tolerance from shrinking with it.
        EXPECT_NEAR(blocked.chiSquare, direct.chiSquare, 1e-10 * std::fmax(direct.chiSquare, 1.0)) << what;
    }
}

TEST(LeastSquaresTest, NoRowsGiveZeros)
{
    // Without data the system is all zeros: every singular value is cut, so the rank is 0 and
    // nothing is divided by zero.
    LeastSquares problem(3);
    problem.ReduceBlock(0);
    const LeastSquaresSolution s = problem.Solve(1e-5);
    EXPECT_EQ(s.coefficients, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(s.chiSquare, 0.0);
    EXPECT_EQ(s.rank, 0);
}

}
