#include "analysis/ChebyshevBasis.h"

#include "analysis/Lanes.h"

ChebyshevMap ChebyshevMap::Onto(double low, double high)
{
    // Halves first: low + high and high - low may overflow for finite ends of the double range.
    const double halfWidth = high / 2.0 - low / 2.0;
    if (halfWidth > 0.0)
        return {low / 2.0 + high / 2.0, halfWidth};
    return {low, 1.0};
}

namespace {
// ChebyshevRows on Lanes. Multiversioned functions stay inside this file: clang names the
// dispatching symbol apart from the plain one, so a caller in another file would not find it.
[[gnu::target_clones("avx2", "default")]] void ChebyshevRowsOnLanes(std::span<const double> ts, int n, double* rows,
                                                                    size_t stride)
{
    // The recurrence is a chain of dependent steps per abscissa; four chains side by side keep
    // the processor busy. Each value goes to its own row.
    size_t i = 0;
    for (; i + 4 <= ts.size() && n >= 2; i += 4) {
        double* row[4] = {rows + i * stride, rows + (i + 1) * stride, rows + (i + 2) * stride,
                          rows + (i + 3) * stride};
        const Lanes t = *At(ts.data() + i);
        const Lanes twoT = 2.0 * t;
        Lanes previous = Lanes{} + 1.0;
        Lanes current = t;
        for (int q = 0; q < 4; ++q) {
            row[q][0] = 1.0;
            row[q][1] = current[q];
        }
        for (int j = 2; j < n; ++j) {
            const Lanes next = twoT * current - previous;
            previous = current;
            current = next;
            for (int q = 0; q < 4; ++q)
                row[q][j] = current[q];
        }
    }
    for (; i < ts.size(); ++i)
        ChebyshevValues(ts[i], {rows + i * stride, size_t(n)});
}
}

void ChebyshevRows(std::span<const double> ts, int n, double* rows, size_t stride)
{
    ChebyshevRowsOnLanes(ts, n, rows, stride);
}

double ChebyshevSum(std::span<const double> d, double t)
{
    // b_j = d_j + 2 t b_(j+1) - b_(j+2); the sum is d_0 + t b_1 - b_2.
    double b1 = 0.0;
    double b2 = 0.0;
    const double twoT = 2.0 * t;
    for (size_t j = d.size(); j-- > 1;) {
        const double b = d[j] + twoT * b1 - b2;
        b2 = b1;
        b1 = b;
    }
    return d.empty() ? 0.0 : d[0] + t * b1 - b2;
}

std::vector<long double> PowerCoefficients(std::span<const double> d, const ChebyshevMap& map)
{
    const size_t n = d.size();
    // t = scale u + offset.
    const long double scale = 1.0L / map.halfWidth;
    const long double offset = -(long double)map.center / map.halfWidth;
    // b1, b2 and the result as coefficient vectors of powers of u, n entries each.
    std::vector<long double> b1(n, 0.0L);
    std::vector<long double> b2(n, 0.0L);
    std::vector<long double> b(n, 0.0L);
    // b = factor t p - q + constant, with t p raised by one degree (p of degree < n - 1).
    const auto step = [&](const std::vector<long double>& p, long double factor, const std::vector<long double>& q,
                          long double constant) {
        for (size_t i = 0; i < n; ++i) {
            long double tp = offset * p[i];
            if (i > 0)
                tp += scale * p[i - 1];
            b[i] = factor * tp - q[i];
        }
        b[0] += constant;
    };
    for (size_t j = n; j-- > 1;) {
        step(b1, 2.0L, b2, d[j]);
        b2.swap(b1);
        b1.swap(b);
    }
    if (n == 0)
        return {};
    step(b1, 1.0L, b2, d[0]);
    return b;
}
