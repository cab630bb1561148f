#pragma once
// Linear least squares, min |A x - y| over n rows of k basis values with unit weights, without
// ever holding A: the caller fills a block of rows at a time, and each block is reduced at once
// into the k x k upper triangular factor R of A = Q R by Householder reflections (four at a time,
// applied together in the compact WY form Q = I - Y T Y^T). Q^T y is carried along as column k;
// the part of Q^T y beyond the first k rows, the residual of the full-rank problem, is summed as
// it leaves each block. Since A = Q R with orthonormal Q, the SVD of R gives the singular values,
// V and minimum-norm solution of the whole problem.
//
// Storage: R is k x (k + 1) with Q^T y in its last column; a block is BlockRows rows. Rows of
// both are RowStride() doubles apart, padded with zeros to a multiple of four so that the
// reflections always apply to whole groups of four columns (the padding stays zero). Memory is
// O(k^2 + BlockRows k), whatever n is.
#include <cstddef>
#include <new>
#include <span>
#include <vector>

#include "analysis/Matrix.h"

struct LeastSquaresSolution {
    std::vector<double> coefficients;    // x, k values
    double chiSquare = 0.0;              // sum of (y - A x)^2 over all rows
    std::vector<double> singularValues;  // of A, descending, before the cut
    int rank = 0;                        // singular values kept by the cut
    bool converged = true;               // every singular value converged
    // The columns of V whose singular values were cut, k values each: coefficients + any
    // combination of them fits as well up to the cut.
    std::vector<std::vector<double>> nullSpace;
    Matrix v;  // V of the SVD, k x k: column j belongs to singularValues[j]
};

// The k x rank factor S of the solution's covariance for unit errors of the rows, (A^T A)^+ =
// S S^T: column j is V's column j over the kept singular value j.
Matrix CovarianceRoot(const LeastSquaresSolution& solution);

class LeastSquares {
public:
    // Rows reduced at a time. The panels sweep the whole block 51 times for k = 201, so it must
    // stay in a 512 KB second-level cache: 128 rows of 204 doubles are 209 KB. Blocks of 32 to 128
    // rows ran alike here, 256 rows a third slower.
    static constexpr int BlockRows = 128;

    // A problem with k >= 1 basis functions and no rows yet. Raises std::bad_alloc.
    explicit LeastSquares(int k);

    int BasisCount() const { return k; }

    // Row i (0 <= i < BlockRows) of the block, to be filled before ReduceBlock: the k basis
    // values of a point, then its y. k + 1 values; row i + 1 starts RowStride() doubles further.
    std::span<double> Row(int i) { return {block.data() + size_t(i) * size_t(stride), size_t(k) + 1}; }
    size_t RowStride() const { return size_t(stride); }

    // Reduces the rows 0 ... rowCount - 1 of the block into R and Q^T y; the block is scratch
    // again afterwards. Values must be finite (a non-finite value makes the whole solution NaN).
    void ReduceBlock(int rowCount);

    // Takes in the rows other has reduced (the same k): afterwards this problem is that of both
    // sets of rows, as if other's had been reduced here after this one's. The rows of other's R
    // go through the blocks, its residual is added.
    void Merge(const LeastSquares& other);

    // The SVD of R, every singular value below relativeCut times the largest set to zero, and the
    // minimum-norm solution; chi-square is the residual carried out of the blocks plus
    // |R x - Q^T y|^2 over the first k rows. Without rows, all coefficients are 0.
    LeastSquaresSolution Solve(double relativeCut) const;

    // |A x - y|^2 over all rows reduced so far, for any k coefficients x: the residual carried
    // out of the blocks plus |R x - Q^T y|^2 over the first k rows.
    double ChiSquare(std::span<const double> x) const;

    // The reduction so far: R(row, column) for column < k, (Q^T y)[row] for column k; row < k.
    double Factor(int row, int column) const { return r[size_t(row) * size_t(stride) + size_t(column)]; }

private:
    static constexpr int PanelWidth = 4;

    double& R(int row, int column) { return r[size_t(row) * size_t(stride) + size_t(column)]; }
    double* BlockRowData(int i) { return block.data() + size_t(i) * size_t(stride); }
    double* PanelRow(int i) { return panel.data() + size_t(i) * PanelWidth; }
    // Reflections of the panel's columns 0 ... width - 1 (the block's j0 ... j0 + width - 1)
    // against R's diagonal, in place: the panel's column p holds the tail of reflection j0 + p
    // (its head is a 1 in R's row j0 + p), R gains the new rows within the panel, and t the
    // triangular factor of the panel's block reflection.
    void FactorPanel(int j0, int width, int rows);
    // The panel's block reflection applied to the columns from j0 + width on (y and padding too).
    void ApplyPanel(int j0, int width, int rows);
    void ApplyPanelOfFour(int j0, int rows);

    // Storage on 64-byte boundaries: with rows a multiple of four doubles apart, no group of four
    // columns straddles a cache line.
    template <class T>
    struct CacheLineAllocator {
        using value_type = T;
        static constexpr std::align_val_t alignment{64};
        CacheLineAllocator() = default;
        template <class U>
        CacheLineAllocator(const CacheLineAllocator<U>&) {}
        T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), alignment)); }
        void deallocate(T* p, size_t) { ::operator delete(p, alignment); }
        bool operator==(const CacheLineAllocator&) const = default;
    };
    using Rows = std::vector<double, CacheLineAllocator<double>>;

    int k;
    int stride;
    Rows r;
    Rows block;
    // The block's four columns from j0 on while their panel is reduced, BlockRows x 4: the
    // reflections' tails stay in the first-level cache while they are applied to the block.
    Rows panel;
    double t[PanelWidth][PanelWidth] = {};  // upper triangular; t[q][p] for q <= p
    long double residual = 0.0L;            // long double: a sum of squares of any finite y
};
