#pragma once
// Singular value decomposition by the Golub-Reinsch method, and its use for least squares: the
// relative cut of small singular values and the minimum-norm back-substitution.
//
// Storage. Matrices are row-major (Matrix). Svd overwrites its input with U; w and v are resized
// to the column count. Nothing aliases: w and v must be other objects than a.
#include <span>
#include <vector>

#include "analysis/Matrix.h"

// QR iterations allowed for each singular value; a value still not converged is left as it is
// and the decomposition goes on with the next one.
inline constexpr int SvdIterationLimit = 30;

// sqrt(a^2 + b^2) as |a| sqrt(1 + (b/a)^2) with the larger magnitude outside the root, so that
// neither square overflows or underflows; 0 when both are 0.
double Hypotenuse(double a, double b);

// Decomposes a (m x n, m >= n) as U W V^T: on return a holds U (m x n, orthonormal columns), w
// the n singular values, non-negative and in descending order, v the orthogonal n x n V (column j
// belongs to w[j]). Returns false when some value did not converge within iterationLimit
// iterations; the factors are then the ones reached. A matrix holding NaN gives NaN factors.
bool Svd(Matrix& a, std::vector<double>& w, Matrix& v, int iterationLimit = SvdIterationLimit);

// Sets every singular value below relativeCut x the largest to 0, so that its direction drops out
// of the solution. Returns the number of values kept (non-zero). An all-zero w stays as it is.
int CutSingularValues(std::span<double> w, double relativeCut);

// The minimum-norm solution x of U W V^T x = b: x = V t with t[j] = (U^T b)[j] / w[j] for
// w[j] != 0 and t[j] = 0 otherwise. b holds u.Rows() values; x has v.Rows() values.
std::vector<double> SvdBackSubstitute(const Matrix& u, std::span<const double> w, const Matrix& v,
                                      std::span<const double> b);
