#pragma once
// The choice among the equally good fits of a rank-deficient problem: the fits allowed are the
// Chebyshev series d + N z for any z, where N spans the directions whose singular values were
// cut; the one taken is that whose coefficients of the powers of the original abscissa (those
// the log shows) have the smallest Euclidean norm.
//
// With P the conversion from Chebyshev to power coefficients (invertible), the powers are
// P d + (P N) z, and the shortest is the residual of the least-squares problem min |P d + P N z|,
// solved by Householder QR with column pivoting in long double; directions whose remaining norm
// falls below 1e-16 of the largest (N holds doubles) are taken as dependent and left out.
#include <span>
#include <vector>

#include "analysis/ChebyshevBasis.h"

struct PowerSeries {
    std::vector<double> chebyshev;  // d + N z, the series drawn
    std::vector<long double> powers;  // its power coefficients, P (d + N z)
};

// d: k Chebyshev coefficients over map; nullSpace: directions of k values each (may be empty).
PowerSeries ShortestPowerSeries(std::span<const double> d, const std::vector<std::vector<double>>& nullSpace,
                                const ChebyshevMap& map);
