#include "analysis/LeastSquares.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "analysis/Matrix.h"
#include "analysis/Svd.h"

// Reflection j acts on the stacked matrix [R; block] and is I - tau v v^T with v = 1 in R's row j
// and the block's column j below it (zero in R's other rows, since R has nothing below its
// diagonal). For a panel of reflections j0 ... j0 + 3, Q = H_j0 ... H_j0+3 = I - Y T Y^T, where
// Y's R part is the identity on the panel's rows, so for a trailing column c
//     W = Y^T c = c(panel rows of R) + V^T c(block),   c -= Y (T^T W).
// The block is row-major, so a row of the block holds a point's four reflection values next to
// the columns being changed; the inner loops run down the rows with 16 running sums.

namespace {

// Four adjacent values, kept in registers when used as a local.
struct Quad {
    double q0 = 0.0;
    double q1 = 0.0;
    double q2 = 0.0;
    double q3 = 0.0;

    static Quad Load(const double* p) { return {p[0], p[1], p[2], p[3]}; }
    void Store(double* p) const
    {
        p[0] = q0;
        p[1] = q1;
        p[2] = q2;
        p[3] = q3;
    }
    void AddScaled(double f, const Quad& c)
    {
        q0 += f * c.q0;
        q1 += f * c.q1;
        q2 += f * c.q2;
        q3 += f * c.q3;
    }
    double Dot(const Quad& c) const { return q0 * c.q0 + q1 * c.q1 + q2 * c.q2 + q3 * c.q3; }
};

int RoundUpToFour(int n) { return (n + 3) / 4 * 4; }

}

LeastSquares::LeastSquares(int k)
    : k(k), stride(RoundUpToFour(k + 1)), r(size_t(k) * size_t(stride)), block(size_t(BlockRows) * size_t(stride))
{
    assert(k >= 1 && "LeastSquares: give at least one basis function");
}

void LeastSquares::ReduceBlock(int rowCount)
{
    assert(rowCount >= 0 && rowCount <= BlockRows && "LeastSquares::ReduceBlock: at most BlockRows rows");
    if (rowCount == 0)
        return;
    for (int j0 = 0; j0 < k; j0 += PanelWidth) {
        const int width = std::min(PanelWidth, k - j0);
        FactorPanel(j0, width, rowCount);
        ApplyPanel(j0, width, rowCount);
    }
    // Every basis column is now zero below R; what is left of y is orthogonal to A's columns.
    long double sum = 0.0L;
    for (int i = 0; i < rowCount; ++i) {
        const long double y = BlockRowData(i)[k];
        sum += y * y;
    }
    residual += sum;
}

void LeastSquares::Merge(const LeastSquares& other)
{
    assert(other.k == k && "LeastSquares::Merge: merge a problem of as many basis functions");
    int rows = 0;
    for (int i = 0; i < k; ++i) {
        const double* row = other.r.data() + size_t(i) * size_t(stride);
        std::copy(row, row + stride, BlockRowData(rows));
        if (++rows == BlockRows) {
            ReduceBlock(rows);
            rows = 0;
        }
    }
    ReduceBlock(rows);
    residual += other.residual;
}

void LeastSquares::FactorPanel(int j0, int width, int rows)
{
    // The loops over the panel's columns run over all four even when width is smaller: the row
    // stride leaves four columns from j0 on, and the extra ones are read but not changed.
    for (int p = 0; p < width; ++p) {
        const int c = j0 + p;
        // 1. Products of column c with the panel's columns over the block; dots[p] is its sum of
        //    squares.
        Quad sums;
        for (int i = 0; i < rows; ++i) {
            const double* row = BlockRowData(i) + j0;
            sums.AddScaled(row[p], Quad::Load(row));
        }
        double dots[PanelWidth] = {sums.q0, sums.q1, sums.q2, sums.q3};
        // 2. The reflection of (R(c, c), column c of the block) onto (beta, 0 ... 0), with
        //    v = column c / (alpha - beta) below R; no reflection (tau = 0) when the block's
        //    column is already zero.
        double tau = 0.0;
        double scale = 1.0;
        if (dots[p] != 0.0) {
            const double alpha = R(c, c);
            const double beta = -std::copysign(Hypotenuse(alpha, std::sqrt(dots[p])), alpha);
            tau = (beta - alpha) / beta;
            scale = 1.0 / (alpha - beta);
            R(c, c) = beta;
        }
        // 3. v into column c, and H_c on the panel's columns right of c: each loses
        //    s = tau (R(c, q) + v . column q) times (1 in R's row c, v below).
        double s[PanelWidth] = {};
        for (int q = p + 1; q < width; ++q) {
            dots[q] *= scale;
            s[q] = tau * (R(c, j0 + q) + dots[q]);
            R(c, j0 + q) -= s[q];
        }
        const Quad factors{s[0], s[1], s[2], s[3]};
        for (int i = 0; i < rows; ++i) {
            double* row = BlockRowData(i) + j0;
            const double v = row[p] * scale;
            Quad updated = Quad::Load(row);
            updated.AddScaled(-v, factors);
            updated.Store(row);
            row[p] = v;
        }
        // 4. Column p of T: T(0..p-1, p) = -tau T(0..p-1, 0..p-1) (V^T v_p), T(p, p) = tau.
        for (int q = 0; q < p; ++q) {
            double sum = 0.0;
            for (int m = q; m < p; ++m)
                sum += t[q][m] * dots[m] * scale;
            t[q][p] = -tau * sum;
        }
        t[p][p] = tau;
    }
}

void LeastSquares::ApplyPanel(int j0, int width, int rows)
{
    const int first = j0 + width;
    if (width == PanelWidth && (stride - first) % 4 == 0) {
        ApplyPanelOfFour(j0, rows);
        return;
    }
    // The last panel of a k that is no multiple of four: one column at a time.
    for (int c = first; c < stride; ++c) {
        double w[PanelWidth] = {};
        for (int p = 0; p < width; ++p)
            w[p] = R(j0 + p, c);
        for (int i = 0; i < rows; ++i) {
            const double* row = BlockRowData(i);
            for (int p = 0; p < width; ++p)
                w[p] += row[j0 + p] * row[c];
        }
        double u[PanelWidth] = {};
        for (int p = 0; p < width; ++p) {
            for (int m = 0; m <= p; ++m)
                u[p] += t[m][p] * w[m];
            R(j0 + p, c) -= u[p];
        }
        for (int i = 0; i < rows; ++i) {
            double* row = BlockRowData(i);
            double s = 0.0;
            for (int p = 0; p < width; ++p)
                s += row[j0 + p] * u[p];
            row[c] -= s;
        }
    }
}

void LeastSquares::ApplyPanelOfFour(int j0, int rows)
{
    for (int c = j0 + PanelWidth; c < stride; c += 4) {
        // W = Y^T C for the four columns c ... c + 3: one Quad per reflection.
        Quad w0 = Quad::Load(&R(j0, c));
        Quad w1 = Quad::Load(&R(j0 + 1, c));
        Quad w2 = Quad::Load(&R(j0 + 2, c));
        Quad w3 = Quad::Load(&R(j0 + 3, c));
        for (int i = 0; i < rows; ++i) {
            const double* row = BlockRowData(i);
            const Quad columns = Quad::Load(row + c);
            w0.AddScaled(row[j0], columns);
            w1.AddScaled(row[j0 + 1], columns);
            w2.AddScaled(row[j0 + 2], columns);
            w3.AddScaled(row[j0 + 3], columns);
        }
        // U = T^T W (T^T is lower triangular); R's panel rows lose U.
        Quad u0, u1, u2, u3;
        u0.AddScaled(t[0][0], w0);
        u1.AddScaled(t[0][1], w0);
        u1.AddScaled(t[1][1], w1);
        u2.AddScaled(t[0][2], w0);
        u2.AddScaled(t[1][2], w1);
        u2.AddScaled(t[2][2], w2);
        u3.AddScaled(t[0][3], w0);
        u3.AddScaled(t[1][3], w1);
        u3.AddScaled(t[2][3], w2);
        u3.AddScaled(t[3][3], w3);
        const auto subtract = [this, j0, c](int p, const Quad& u) {
            Quad updated = Quad::Load(&R(j0 + p, c));
            updated.AddScaled(-1.0, u);
            updated.Store(&R(j0 + p, c));
        };
        subtract(0, u0);
        subtract(1, u1);
        subtract(2, u2);
        subtract(3, u3);
        // The block's columns lose V U: column c + q loses v . (U(0, q) ... U(3, q)).
        const Quad x0{u0.q0, u1.q0, u2.q0, u3.q0};
        const Quad x1{u0.q1, u1.q1, u2.q1, u3.q1};
        const Quad x2{u0.q2, u1.q2, u2.q2, u3.q2};
        const Quad x3{u0.q3, u1.q3, u2.q3, u3.q3};
        for (int i = 0; i < rows; ++i) {
            double* row = BlockRowData(i);
            const Quad v = Quad::Load(row + j0);
            row[c] -= v.Dot(x0);
            row[c + 1] -= v.Dot(x1);
            row[c + 2] -= v.Dot(x2);
            row[c + 3] -= v.Dot(x3);
        }
    }
}

LeastSquaresSolution LeastSquares::Solve(double relativeCut) const
{
    Matrix u(k, k);
    std::vector<double> z(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const double* row = r.data() + size_t(i) * size_t(stride);
        for (int j = i; j < k; ++j)
            u(i, j) = row[j];
        z[size_t(i)] = row[k];
    }
    LeastSquaresSolution solution;
    Matrix v;
    solution.converged = Svd(u, solution.singularValues, v);
    std::vector<double> w = solution.singularValues;
    solution.rank = CutSingularValues(w, relativeCut);
    solution.coefficients = SvdBackSubstitute(u, w, v, z);
    for (int j = 0; j < k; ++j) {
        if (w[size_t(j)] != 0.0)
            continue;
        std::vector<double> direction(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i)
            direction[size_t(i)] = v(i, j);
        solution.nullSpace.push_back(std::move(direction));
    }
    solution.chiSquare = ChiSquare(solution.coefficients);
    return solution;
}

double LeastSquares::ChiSquare(std::span<const double> x) const
{
    assert(x.size() == size_t(k) && "LeastSquares::ChiSquare: give k coefficients");
    long double sum = residual;
    for (int i = 0; i < k; ++i) {
        const double* row = r.data() + size_t(i) * size_t(stride);
        long double fitted = 0.0L;
        for (int j = i; j < k; ++j)
            fitted += (long double)row[j] * x[size_t(j)];
        const long double difference = fitted - row[k];
        sum += difference * difference;
    }
    return double(sum);
}
