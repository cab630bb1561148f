#include "analysis/Svd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

// The decomposition in six steps:
// 0. a is scaled by a power of two (exactly) so that its largest magnitude lies in [0.5, 1):
//    the shift of step 4 squares values, which would overflow beyond 1e154 or underflow.
// 1. Householder reflections from the left (zeroing a column below the diagonal) and from the
//    right (zeroing a row beyond the superdiagonal) reduce a to upper bidiagonal form with
//    diagonal d and superdiagonal e (e[j] couples d[j - 1] and d[j]; e[0] = 0).
// 2. The right reflections are accumulated into V, 3. the left ones into U, in place of a.
// 4. Implicit-shift QR sweeps (Golub-Kahan) drive e to zero, one singular value at a time from
//    the bottom, rotating the columns of U and V along.
// 5. Values sorted in descending order and scaled back.
// Steps 1 to 3 update rows, never columns, so every inner loop runs over contiguous storage;
// step 4 rotates rows of the transposed factors for the same reason.

namespace {

// A column of a matrix (or a part of one): count values spaced stride apart.
struct Strided {
    double* first;
    size_t stride;
    int count;
    double& operator[](int i) const { return first[size_t(i) * stride]; }
};

struct Reflection {
    double alpha = 0.0;
    double h = 0.0;
};

// Turns x into the vector v of a reflection H = I - v v^T / h mapping x onto (alpha, 0, ... 0).
// x is divided by the sum of its magnitudes first, so that its sum of squares neither overflows
// nor underflows (v is then that multiple of x - alpha e1, and v v^T / h is unchanged). Returns
// alpha and h > 0; h = 0 when x is zero and nothing is reflected.
Reflection MakeReflection(Strided x)
{
    double scale = 0.0;
    for (int i = 0; i < x.count; ++i)
        scale += std::fabs(x[i]);
    if (scale == 0.0)
        return {};
    double sumOfSquares = 0.0;
    for (int i = 0; i < x.count; ++i) {
        x[i] /= scale;
        sumOfSquares += x[i] * x[i];
    }
    const double f = x[0];
    const double g = -std::copysign(std::sqrt(sumOfSquares), f);
    x[0] = f - g;
    return {scale * g, sumOfSquares - f * g};
}

// Rows first ... rows - 1 of columns firstColumn ... of a: y -= v (v^T y) / h for each column y,
// with v[r] = a(r, vColumn) (rows first ...). s holds one scratch value per column.
void ReflectColumns(Matrix& a, int vColumn, int first, int firstColumn, double h, std::vector<double>& s)
{
    const int columns = a.Columns();
    s.assign(size_t(columns), 0.0);
    for (int r = first; r < a.Rows(); ++r) {
        const double vr = a(r, vColumn);
        const std::span<const double> row = a.Row(r);
        for (int c = firstColumn; c < columns; ++c)
            s[size_t(c)] += vr * row[size_t(c)];
    }
    for (int c = firstColumn; c < columns; ++c)
        s[size_t(c)] /= h;
    for (int r = first; r < a.Rows(); ++r) {
        const double vr = a(r, vColumn);
        const std::span<double> row = a.Row(r);
        for (int c = firstColumn; c < columns; ++c)
            row[size_t(c)] -= vr * s[size_t(c)];
    }
}

// Rows firstRow ... of a, in columns first ...: y -= (y . v) v / h for each row y, with v the
// values of vRow of vSource from column first on.
void ReflectRows(Matrix& a, int firstRow, const Matrix& vSource, int vRow, int first, double h)
{
    const std::span<const double> v = vSource.Row(vRow);
    for (int r = firstRow; r < a.Rows(); ++r) {
        const std::span<double> row = a.Row(r);
        double dot = 0.0;
        for (size_t c = size_t(first); c < row.size(); ++c)
            dot += row[c] * v[c];
        dot /= h;
        for (size_t c = size_t(first); c < row.size(); ++c)
            row[c] -= dot * v[c];
    }
}

// Step 0. Returns the exponent e with a = 2^e times the scaled a; 0 for a zero or non-finite a.
int ScaleToUnit(Matrix& a)
{
    double largest = 0.0;
    for (int r = 0; r < a.Rows(); ++r)
        for (double value : a.Row(r))
            largest = std::fmax(largest, std::fabs(value));
    if (largest == 0.0 || !std::isfinite(largest))
        return 0;
    int exponent = 0;
    std::frexp(largest, &exponent);
    for (int r = 0; r < a.Rows(); ++r)
        for (double& value : a.Row(r))
            value = std::ldexp(value, -exponent);
    return exponent;
}

struct Bidiagonal {
    std::vector<double> d;       // diagonal
    std::vector<double> e;       // superdiagonal, e[0] = 0
    std::vector<double> hLeft;   // h of the left reflection of each column (0: none)
    std::vector<double> hRight;  // h of the right reflection of each row (0: none)
};

// Step 1. Left reflection j is stored in column j from row j on, right reflection j in row j
// from column j + 1 on.
Bidiagonal Bidiagonalize(Matrix& a)
{
    const int m = a.Rows();
    const int n = a.Columns();
    Bidiagonal b{std::vector<double>(size_t(n)), std::vector<double>(size_t(n)), std::vector<double>(size_t(n)),
                 std::vector<double>(size_t(n))};
    std::vector<double> scratch;
    for (int j = 0; j < n; ++j) {
        const Reflection left = MakeReflection({&a(j, j), size_t(n), m - j});
        b.d[size_t(j)] = left.alpha;
        b.hLeft[size_t(j)] = left.h;
        if (left.h != 0.0)
            ReflectColumns(a, j, j, j + 1, left.h, scratch);
        if (j + 1 < n) {
            const Reflection right = MakeReflection({&a(j, j + 1), 1, n - j - 1});
            b.e[size_t(j) + 1] = right.alpha;
            b.hRight[size_t(j)] = right.h;
            if (right.h != 0.0)
                ReflectRows(a, j + 1, a, j, j + 1, right.h);
        }
    }
    return b;
}

// Step 2. V = P_0 P_1 ... P_(n-2), built from the last reflection backwards so that each
// reflection only meets the part of V that it changes.
Matrix AccumulateRight(const Matrix& a, const Bidiagonal& b)
{
    const int n = a.Columns();
    Matrix v(n, n);
    for (int j = 0; j < n; ++j)
        v(j, j) = 1.0;
    std::vector<double> s;
    for (int j = n - 2; j >= 0; --j) {
        const double h = b.hRight[size_t(j)];
        if (h == 0.0)
            continue;
        // V(j+1.., j+1..) = (I - u u^T / h) V(j+1.., j+1..), u = row j of a from column j + 1.
        const std::span<const double> u = a.Row(j);
        s.assign(size_t(n), 0.0);
        for (int r = j + 1; r < n; ++r) {
            const std::span<const double> row = v.Row(r);
            for (int c = j + 1; c < n; ++c)
                s[size_t(c)] += u[size_t(r)] * row[size_t(c)];
        }
        for (int r = j + 1; r < n; ++r) {
            const double f = u[size_t(r)] / h;
            const std::span<double> row = v.Row(r);
            for (int c = j + 1; c < n; ++c)
                row[size_t(c)] -= f * s[size_t(c)];
        }
    }
    return v;
}

// Step 3. U = H_0 H_1 ... H_(n-1) applied to the first n columns of the identity, in place of
// a, again backwards: column j is H_j e_j, the later columns are reflected by H_j.
void AccumulateLeft(Matrix& a, const Bidiagonal& b)
{
    const int m = a.Rows();
    const int n = a.Columns();
    std::vector<double> scratch;
    for (int j = n - 1; j >= 0; --j) {
        for (int c = j + 1; c < n; ++c)
            a(j, c) = 0.0;
        const double h = b.hLeft[size_t(j)];
        if (h == 0.0) {
            for (int r = j; r < m; ++r)
                a(r, j) = 0.0;
            a(j, j) = 1.0;
            continue;
        }
        if (j + 1 < n)
            ReflectColumns(a, j, j, j + 1, h, scratch);
        const double f = a(j, j) / h;
        for (int r = j; r < m; ++r)
            a(r, j) *= -f;
        a(j, j) += 1.0;
    }
}

// Rows i and j of t become c t_i + s t_j and c t_j - s t_i.
void Rotate(Matrix& t, int i, int j, double c, double s)
{
    const std::span<double> x = t.Row(i);
    const std::span<double> y = t.Row(j);
    for (size_t q = 0; q < x.size(); ++q) {
        const double xq = x[q];
        const double yq = y[q];
        x[q] = xq * c + yq * s;
        y[q] = yq * c - xq * s;
    }
}

void Negate(std::span<double> row)
{
    for (double& value : row)
        value = -value;
}

// Step 4 for the bottom value k of the unreduced block l ... k: d[l - 1] is negligible, so e[l]
// is chased out along row l - 1 by rotations with the rows below.
void CancelSuperdiagonal(Bidiagonal& b, Matrix& ut, int l, int k, double norm)
{
    double c = 0.0;
    double s = 1.0;
    for (int i = l; i <= k; ++i) {
        const double f = s * b.e[size_t(i)];
        b.e[size_t(i)] *= c;
        if (std::fabs(f) + norm == norm)
            break;
        const double g = b.d[size_t(i)];
        const double h = Hypotenuse(f, g);
        b.d[size_t(i)] = h;
        c = g / h;
        s = -f / h;
        Rotate(ut, l - 1, i, c, s);
    }
}

// Step 4, one implicit-shift QR sweep over the block l ... k (l < k), the shift taken from the
// trailing 2 x 2 minor so that it converges towards d[k].
void Sweep(Bidiagonal& b, Matrix& ut, Matrix& vt, int l, int k)
{
    std::vector<double>& d = b.d;
    std::vector<double>& e = b.e;
    double x = d[size_t(l)];
    double y = d[size_t(k) - 1];
    double g = e[size_t(k) - 1];
    double h = e[size_t(k)];
    double z = d[size_t(k)];
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    g = Hypotenuse(f, 1.0);
    f = ((x - z) * (x + z) + h * (y / (f + std::copysign(g, f)) - h)) / x;

    double c = 1.0;
    double s = 1.0;
    for (int j = l; j < k; ++j) {
        const int i = j + 1;
        g = e[size_t(i)];
        y = d[size_t(i)];
        h = s * g;
        g = c * g;
        z = Hypotenuse(f, h);
        e[size_t(j)] = z;
        c = z != 0.0 ? f / z : 1.0;
        s = z != 0.0 ? h / z : 0.0;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        Rotate(vt, j, i, c, s);
        z = Hypotenuse(f, h);
        d[size_t(j)] = z;
        if (z != 0.0) {
            c = f / z;
            s = h / z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        Rotate(ut, j, i, c, s);
    }
    e[size_t(l)] = 0.0;
    e[size_t(k)] = f;
    d[size_t(k)] = x;
}

// Step 4. A superdiagonal or diagonal value is negligible when adding it to the norm of the
// bidiagonal leaves the norm unchanged.
bool Diagonalize(Bidiagonal& b, Matrix& ut, Matrix& vt, int iterationLimit)
{
    const int n = int(b.d.size());
    double norm = 0.0;
    for (int j = 0; j < n; ++j)
        norm = std::fmax(norm, std::fabs(b.d[size_t(j)]) + std::fabs(b.e[size_t(j)]));
    bool converged = true;
    for (int k = n - 1; k >= 0; --k) {
        for (int iteration = 1;; ++iteration) {
            // The unreduced block l ... k: e[l] negligible (e[0] always is), or d[l - 1]
            // negligible, when e[l] is cancelled first.
            int l = k;
            for (; l > 0; --l) {
                if (std::fabs(b.e[size_t(l)]) + norm == norm)
                    break;
                if (std::fabs(b.d[size_t(l) - 1]) + norm == norm) {
                    CancelSuperdiagonal(b, ut, l, k, norm);
                    break;
                }
            }
            if (l == k || iteration > iterationLimit) {
                converged = converged && l == k;
                break;
            }
            Sweep(b, ut, vt, l, k);
        }
        if (b.d[size_t(k)] < 0.0) {
            b.d[size_t(k)] = -b.d[size_t(k)];
            Negate(vt.Row(k));
        }
    }
    return converged;
}

// Step 5. Selection by largest value: O(n^2) comparisons for n of a few hundred, and no
// comparison order that NaN could break.
void SortDescending(std::vector<double>& w, Matrix& ut, Matrix& vt)
{
    const int n = int(w.size());
    for (int i = 0; i < n; ++i) {
        int largest = i;
        for (int j = i + 1; j < n; ++j)
            if (w[size_t(j)] > w[size_t(largest)])
                largest = j;
        if (largest == i)
            continue;
        std::swap(w[size_t(i)], w[size_t(largest)]);
        for (Matrix* t : {&ut, &vt}) {
            const std::span<double> x = t->Row(i);
            const std::span<double> y = t->Row(largest);
            std::swap_ranges(x.begin(), x.end(), y.begin());
        }
    }
}

}

double Hypotenuse(double a, double b)
{
    const double absA = std::fabs(a);
    const double absB = std::fabs(b);
    if (absA > absB) {
        const double ratio = absB / absA;
        return absA * std::sqrt(1.0 + ratio * ratio);
    }
    if (absB == 0.0)
        return 0.0;
    const double ratio = absA / absB;
    return absB * std::sqrt(1.0 + ratio * ratio);
}

bool Svd(Matrix& a, std::vector<double>& w, Matrix& v, int iterationLimit)
{
    assert(a.Rows() >= a.Columns() && "Svd: give a matrix with at least as many rows as columns");
    assert(&v != &a && "Svd: v must be another matrix than a");
    const int exponent = ScaleToUnit(a);
    Bidiagonal b = Bidiagonalize(a);
    Matrix vt = AccumulateRight(a, b).Transposed();
    AccumulateLeft(a, b);
    Matrix ut = a.Transposed();
    const bool converged = Diagonalize(b, ut, vt, iterationLimit);
    w = std::move(b.d);
    SortDescending(w, ut, vt);
    for (double& value : w)
        value = std::ldexp(value, exponent);
    a = ut.Transposed();
    v = vt.Transposed();
    return converged;
}

int CutSingularValues(std::span<double> w, double relativeCut)
{
    double largest = 0.0;
    for (double value : w)
        largest = std::fmax(largest, value);
    const double cut = relativeCut * largest;
    int kept = 0;
    for (double& value : w) {
        if (value < cut)
            value = 0.0;
        if (value != 0.0)
            ++kept;
    }
    return kept;
}

std::vector<double> SvdBackSubstitute(const Matrix& u, std::span<const double> w, const Matrix& v,
                                      std::span<const double> b)
{
    assert(b.size() == size_t(u.Rows()) && w.size() == size_t(u.Columns()) && v.Columns() == u.Columns() &&
           "SvdBackSubstitute: give b of U's rows and w and V of U's columns");
    const int n = u.Columns();
    std::vector<double> t(size_t(n), 0.0);
    for (int r = 0; r < u.Rows(); ++r) {
        const std::span<const double> row = u.Row(r);
        for (int j = 0; j < n; ++j)
            t[size_t(j)] += row[size_t(j)] * b[size_t(r)];
    }
    for (int j = 0; j < n; ++j)
        t[size_t(j)] = w[size_t(j)] != 0.0 ? t[size_t(j)] / w[size_t(j)] : 0.0;
    std::vector<double> x(size_t(v.Rows()), 0.0);
    for (int r = 0; r < v.Rows(); ++r) {
        const std::span<const double> row = v.Row(r);
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += row[size_t(j)] * t[size_t(j)];
        x[size_t(r)] = sum;
    }
    return x;
}
