#include "analysis/ShortestPowerSeries.h"

#include <cassert>
#include <cmath>
#include <numeric>

namespace {
// A direction whose remaining norm is below this fraction of the largest adds nothing N can
// resolve: the directions come in double precision.
constexpr long double DependentFraction = 1e-16L;

using Column = std::vector<long double>;

long double NormFrom(const Column& column, size_t first)
{
    long double sum = 0.0L;
    for (size_t i = first; i < column.size(); ++i)
        sum += column[i] * column[i];
    return std::sqrt(sum);
}
}

PowerSeries ShortestPowerSeries(std::span<const double> d, const std::vector<std::vector<double>>& nullSpace,
                                const ChebyshevMap& map)
{
    const size_t k = d.size();
    PowerSeries series{{d.begin(), d.end()}, PowerCoefficients(d, map)};
    if (nullSpace.empty())
        return series;

    // 1. B = P N, column by column; the reflections act on copies, the solution uses B itself.
    std::vector<Column> b;
    for (const std::vector<double>& direction : nullSpace) {
        assert(direction.size() == k && "ShortestPowerSeries: give null-space directions of k values");
        b.push_back(PowerCoefficients(direction, map));
    }
    std::vector<Column> reduced = b;
    Column rhs = series.powers;
    const size_t r = b.size();
    long double largest = 0.0L;
    for (const Column& column : b)
        largest = std::fmax(largest, NormFrom(column, 0));

    // 2. Householder QR with column pivoting: step s moves the remaining column of largest norm
    //    to position s and reflects rows s ... k - 1 of it onto its diagonal.
    std::vector<size_t> order(r);
    std::iota(order.begin(), order.end(), size_t(0));
    size_t rank = 0;
    for (size_t s = 0; s < r && s < k; ++s) {
        size_t best = s;
        long double bestNorm = -1.0L;
        for (size_t c = s; c < r; ++c) {
            const long double norm = NormFrom(reduced[order[c]], s);
            if (norm > bestNorm) {
                bestNorm = norm;
                best = c;
            }
        }
        if (!(bestNorm > DependentFraction * largest))
            break;
        std::swap(order[s], order[best]);
        Column& pivot = reduced[order[s]];
        const long double alpha = pivot[s];
        const long double beta = -std::copysign(bestNorm, alpha);
        // H = I - 2 v v^T / (v . v) with v = pivot(s ...) - beta e_s maps the pivot onto beta e_s.
        Column v(pivot.begin() + std::ptrdiff_t(s), pivot.end());
        v[0] -= beta;
        const long double vv = std::inner_product(v.begin(), v.end(), v.begin(), 0.0L);
        const auto reflect = [&](Column& x) {
            long double dot = 0.0L;
            for (size_t i = 0; i < v.size(); ++i)
                dot += v[i] * x[s + i];
            const long double f = 2.0L * dot / vv;
            for (size_t i = 0; i < v.size(); ++i)
                x[s + i] -= f * v[i];
        };
        for (size_t c = s + 1; c < r; ++c)
            reflect(reduced[order[c]]);
        reflect(rhs);
        pivot[s] = beta;
        for (size_t i = s + 1; i < k; ++i)
            pivot[i] = 0.0L;
        rank = s + 1;
    }

    // 3. R z = -(Q^T P d) over the kept directions, by back-substitution; z = 0 for the rest.
    Column z(r, 0.0L);
    for (size_t s = rank; s-- > 0;) {
        long double sum = -rhs[s];
        for (size_t c = s + 1; c < rank; ++c)
            sum -= reduced[order[c]][s] * z[order[c]];
        z[order[s]] = sum / reduced[order[s]][s];
    }

    // 4. The powers P d + B z and the series d + N z.
    Column chebyshev(d.begin(), d.end());
    for (size_t c = 0; c < r; ++c) {
        for (size_t i = 0; i < k; ++i) {
            series.powers[i] += b[c][i] * z[c];
            chebyshev[i] += (long double)nullSpace[c][i] * z[c];
        }
    }
    for (size_t i = 0; i < k; ++i)
        series.chebyshev[i] = double(chebyshev[i]);
    return series;
}
