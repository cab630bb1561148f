#pragma once
// Chebyshev polynomials T_j of an abscissa mapped affinely onto [-1, 1]: the basis of the fits.
// On [-1, 1] every T_j lies within [-1, 1] and the basis stays well conditioned for high orders
// and for data far from 0 or spanning decades, where the raw powers x^j are nearly dependent.
// A series is evaluated with Clenshaw's recurrence and can be converted to the coefficients of
// the powers of the original abscissa.
#include <cstddef>
#include <span>
#include <vector>

// t = (u - center) / halfWidth maps [center - halfWidth, center + halfWidth] onto [-1, 1].
struct ChebyshevMap {
    double center = 0.0;
    double halfWidth = 1.0;  // > 0

    // The map of [low, high] (low <= high, finite); for low == high the unit half width, so that
    // t = u - low.
    static ChebyshevMap Onto(double low, double high);

    double ToUnit(double u) const { return (u - center) / halfWidth; }
};

// T_0(t) ... T_(n-1)(t) into values (n = values.size()), by T_(j+1) = 2 t T_j - T_(j-1).
inline void ChebyshevValues(double t, std::span<double> values)
{
    if (values.empty())
        return;
    values[0] = 1.0;
    if (values.size() == 1)
        return;
    values[1] = t;
    const double twoT = 2.0 * t;
    for (size_t j = 2; j < values.size(); ++j)
        values[j] = twoT * values[j - 1] - values[j - 2];
}

// ChebyshevValues of every ts[i] into the n doubles from rows + i * stride, the same values by
// the same recurrence, for four abscissas at once.
void ChebyshevRows(std::span<const double> ts, int n, double* rows, size_t stride);

// sum of d[j] T_j(t), by Clenshaw's recurrence; 0 for no coefficients.
double ChebyshevSum(std::span<const double> d, double t);

// The coefficients c_0 ... c_(n-1) of sum c_j u^j, the same polynomial as
// sum d[j] T_j(map.ToUnit(u)): Clenshaw's recurrence carried out on polynomials in u, in long
// double. The conversion is exact but for that rounding; how well the powers represent the
// polynomial is another matter (their coefficients may be huge and cancel).
std::vector<long double> PowerCoefficients(std::span<const double> d, const ChebyshevMap& map);
