#include "analysis/LeastSquares.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "analysis/Lanes.h"
#include "analysis/Matrix.h"
#include "analysis/Svd.h"

// Reflection j acts on the stacked matrix [R; block] and is I - tau v v^T with v = 1 in R's row j
// and the block's column j below it (zero in R's other rows, since R has nothing below its
// diagonal). For a panel of reflections j0 ... j0 + 3, Q = H_j0 ... H_j0+3 = I - Y T Y^T, where
// Y's R part is the identity on the panel's rows, so for a trailing column c
//     W = Y^T c = c(panel rows of R) + V^T c(block),   c -= Y (T^T W).
// The block is row-major; a panel's four columns are copied out to a small row-major panel that
// stays in the first-level cache while it is factored and applied. The applying loops run down
// the rows, eight columns at a time: sixteen running sums in registers, on four adjacent doubles
// at once (Lanes).

namespace {

int RoundUpToFour(int n) { return (n + 3) / 4 * 4; }

// Four lanes for each of the panel's four reflections: W or U at four adjacent columns. Kept in
// registers when used as a local.
struct PanelLanes {
    Lanes p0, p1, p2, p3;

    // Rows j0 ... j0 + 3 of R (rows stride doubles apart) at the columns of at.
    void Load(const double* at, int stride)
    {
        p0 = *At(at);
        p1 = *At(at + stride);
        p2 = *At(at + 2 * stride);
        p3 = *At(at + 3 * stride);
    }
    // R's four rows at the columns of at lose p0 ... p3.
    void SubtractFrom(double* at, int stride) const
    {
        *At(at) = *At(at) - p0;
        *At(at + stride) = *At(at + stride) - p1;
        *At(at + 2 * stride) = *At(at + 2 * stride) - p2;
        *At(at + 3 * stride) = *At(at + 3 * stride) - p3;
    }
    // W += v (the row's four reflection values) times the row's columns.
    void AddProducts(const double* v, const double* columns)
    {
        const Lanes c = *At(columns);
        p0 += v[0] * c;
        p1 += v[1] * c;
        p2 += v[2] * c;
        p3 += v[3] * c;
    }
    // The row's columns lose v . U.
    void SubtractProducts(const double* v, double* columns) const
    {
        *At(columns) = *At(columns) - (v[0] * p0 + v[1] * p1 + v[2] * p2 + v[3] * p3);
    }
    // U = T^T W (T^T is lower triangular).
    void MultiplyByTTransposed(const double (&t)[4][4])
    {
        const Lanes zero{};
        const Lanes u0 = zero + t[0][0] * p0;
        const Lanes u1 = zero + t[0][1] * p0 + t[1][1] * p1;
        const Lanes u2 = zero + t[0][2] * p0 + t[1][2] * p1 + t[2][2] * p2;
        const Lanes u3 = zero + t[0][3] * p0 + t[1][3] * p1 + t[2][3] * p2 + t[3][3] * p3;
        p0 = u0;
        p1 = u1;
        p2 = u2;
        p3 = u3;
    }
};

// Step P of FactorPanel on a panel of Width columns (panel rows four doubles apart; rAt is
// R(j0, j0), R's rows stride doubles apart), given sums, the products of the panel's column P
// with its four columns over the rows; leaves in sums those of column P + 1. The loops run over
// all four columns even when Width is smaller: the extra ones are read but not changed.
template <int Width, int P>
[[gnu::always_inline]] inline void FactorStep(double* panel, int rows, double* rAt, int stride, double (&t)[4][4],
                                              Lanes& sums)
{
    double* rRow = rAt + size_t(P) * size_t(stride);
    double dots[4] = {sums[0], sums[1], sums[2], sums[3]};
    // 1. The reflection of (R(c, c), column P of the panel), c = j0 + P, onto (beta, 0 ... 0),
    //    with v = column P / (alpha - beta) below R; no reflection (tau = 0) when the panel's
    //    column is already zero.
    double tau = 0.0;
    double scale = 1.0;
    if (dots[P] != 0.0) {
        const double alpha = rRow[P];
        const double beta = -std::copysign(Hypotenuse(alpha, std::sqrt(dots[P])), alpha);
        tau = (beta - alpha) / beta;
        scale = 1.0 / (alpha - beta);
        rRow[P] = beta;
    }
    // 2. v into column P, and H_c on the panel's columns right of P: each loses
    //    s = tau (R(c, q) + v . column q) times (1 in R's row c, v below). The products of the
    //    changed column P + 1 are summed on the way.
    double s[4] = {};
    for (int q = P + 1; q < Width; ++q) {
        dots[q] *= scale;
        s[q] = tau * (rRow[q] + dots[q]);
        rRow[q] -= s[q];
    }
    const Lanes factors{s[0], s[1], s[2], s[3]};
    Lanes next{};
    for (int i = 0; i < rows; ++i) {
        Lanes row = *At(panel + 4 * i);
        const double v = row[P] * scale;
        row = row + -v * factors;
        row[P] = v;
        *At(panel + 4 * i) = row;
        if constexpr (P + 1 < Width)
            next += row[P + 1] * row;
    }
    sums = next;
    // 3. Column P of T: T(0..P-1, P) = -tau T(0..P-1, 0..P-1) (V^T v_P), T(P, P) = tau.
    for (int q = 0; q < P; ++q) {
        double sum = 0.0;
        for (int m = q; m < P; ++m)
            sum += t[q][m] * dots[m] * scale;
        t[q][P] = -tau * sum;
    }
    t[P][P] = tau;
}

template <int Width>
[[gnu::always_inline]] inline void FactorPanelOf(double* panel, int rows, double* rAt, int stride, double (&t)[4][4])
{
    Lanes sums{};
    for (int i = 0; i < rows; ++i) {
        const Lanes row = *At(panel + 4 * i);
        sums += row[0] * row;
    }
    FactorStep<Width, 0>(panel, rows, rAt, stride, t, sums);
    if constexpr (Width > 1)
        FactorStep<Width, 1>(panel, rows, rAt, stride, t, sums);
    if constexpr (Width > 2)
        FactorStep<Width, 2>(panel, rows, rAt, stride, t, sums);
    if constexpr (Width > 3)
        FactorStep<Width, 3>(panel, rows, rAt, stride, t, sums);
}

// W = Y^T C and C -= Y (T^T W) for four columns c ... c + 3 of the block and R's panel rows
// j0 ... j0 + 3, and as many from c + 4 on when Eight: one pass down the block's rows for W,
// one for C.
template <bool Eight>
[[gnu::always_inline]] inline void ApplyToColumns(double* r, double* block, int stride, const double* panel,
                                                  const double (&t)[4][4], int j0, int c, int rows)
{
    double* rAt = r + size_t(j0) * size_t(stride) + size_t(c);
    PanelLanes w0, w1;
    w0.Load(rAt, stride);
    if constexpr (Eight)
        w1.Load(rAt + 4, stride);
    for (int i = 0; i < rows; ++i) {
        const double* row = block + size_t(i) * size_t(stride);
        const double* v = panel + 4 * i;
        w0.AddProducts(v, row + c);
        if constexpr (Eight)
            w1.AddProducts(v, row + c + 4);
    }
    w0.MultiplyByTTransposed(t);
    w0.SubtractFrom(rAt, stride);
    if constexpr (Eight) {
        w1.MultiplyByTTransposed(t);
        w1.SubtractFrom(rAt + 4, stride);
    }
    for (int i = 0; i < rows; ++i) {
        double* row = block + size_t(i) * size_t(stride);
        const double* v = panel + 4 * i;
        w0.SubtractProducts(v, row + c);
        if constexpr (Eight)
            w1.SubtractProducts(v, row + c + 4);
    }
}

}

Matrix CovarianceRoot(const LeastSquaresSolution& solution)
{
    const int k = solution.v.Rows();
    Matrix root(k, solution.rank);
    for (int j = 0; j < solution.rank; ++j)
        for (int i = 0; i < k; ++i)
            root(i, j) = solution.v(i, j) / solution.singularValues[size_t(j)];
    return root;
}

LeastSquares::LeastSquares(int k)
    : k(k), stride(RoundUpToFour(k + 1)), r(size_t(k) * size_t(stride)), block(size_t(BlockRows) * size_t(stride)),
      panel(size_t(BlockRows) * PanelWidth)
{
    assert(k >= 1 && "LeastSquares: give at least one basis function");
}

[[gnu::target_clones("avx2", "default")]] void LeastSquares::FactorPanel(int j0, int width, int rows)
{
    double* rAt = &R(j0, j0);
    switch (width) {
    case 1: FactorPanelOf<1>(panel.data(), rows, rAt, stride, t); break;
    case 2: FactorPanelOf<2>(panel.data(), rows, rAt, stride, t); break;
    case 3: FactorPanelOf<3>(panel.data(), rows, rAt, stride, t); break;
    default: FactorPanelOf<4>(panel.data(), rows, rAt, stride, t); break;
    }
}

[[gnu::target_clones("avx2", "default")]] void LeastSquares::ApplyPanelOfFour(int j0, int rows)
{
    int c = j0 + PanelWidth;
    for (; c + 8 <= stride; c += 8)
        ApplyToColumns<true>(r.data(), block.data(), stride, panel.data(), t, j0, c, rows);
    if (c < stride)
        ApplyToColumns<false>(r.data(), block.data(), stride, panel.data(), t, j0, c, rows);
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
            const double* v = PanelRow(i);
            const double column = BlockRowData(i)[c];
            for (int p = 0; p < width; ++p)
                w[p] += v[p] * column;
        }
        double u[PanelWidth] = {};
        for (int p = 0; p < width; ++p) {
            for (int m = 0; m <= p; ++m)
                u[p] += t[m][p] * w[m];
            R(j0 + p, c) -= u[p];
        }
        for (int i = 0; i < rows; ++i) {
            const double* v = PanelRow(i);
            double s = 0.0;
            for (int p = 0; p < width; ++p)
                s += v[p] * u[p];
            BlockRowData(i)[c] -= s;
        }
    }
}

void LeastSquares::ReduceBlock(int rowCount)
{
    assert(rowCount >= 0 && rowCount <= BlockRows && "LeastSquares::ReduceBlock: at most BlockRows rows");
    if (rowCount == 0)
        return;
    for (int j0 = 0; j0 < k; j0 += PanelWidth) {
        const int width = std::min(PanelWidth, k - j0);
        for (int i = 0; i < rowCount; ++i)
            *At(PanelRow(i)) = *At(BlockRowData(i) + j0);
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
    Matrix& v = solution.v;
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
