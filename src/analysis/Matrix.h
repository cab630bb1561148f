#pragma once
// A dense matrix of doubles in row-major storage: element (r, c) is values[r * columns + c].
// Small working matrices of the analyses (at most a few hundred rows and columns).
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

class Matrix {
public:
    Matrix() = default;
    // rows x columns zeros. Raises std::bad_alloc when they do not fit in memory.
    Matrix(int rows, int columns) : rowCount(rows), columnCount(columns), values(size_t(rows) * size_t(columns))
    {
        assert(rows >= 0 && columns >= 0 && "Matrix: give non-negative dimensions");
    }

    int Rows() const { return rowCount; }
    int Columns() const { return columnCount; }

    double& operator()(int r, int c) { return values[size_t(r) * size_t(columnCount) + size_t(c)]; }
    double operator()(int r, int c) const { return values[size_t(r) * size_t(columnCount) + size_t(c)]; }

    // Row r as a contiguous span of Columns() values.
    std::span<double> Row(int r) { return {values.data() + size_t(r) * size_t(columnCount), size_t(columnCount)}; }
    std::span<const double> Row(int r) const
    {
        return {values.data() + size_t(r) * size_t(columnCount), size_t(columnCount)};
    }

    // The columns x rows matrix with element (c, r) = (r, c) of this one.
    Matrix Transposed() const
    {
        Matrix t(columnCount, rowCount);
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < columnCount; ++c)
                t(c, r) = (*this)(r, c);
        return t;
    }

private:
    int rowCount = 0;
    int columnCount = 0;
    std::vector<double> values;
};
