#pragma once
// The serial rules of a data file's text over its pieces joined in order (DataTextPiece): what
// they carry from one line to the next (the text lines since the last row, the lines counted,
// whether the data ended), and the rows taken. The reader joins the pieces it parses on several
// threads with it; the follower of a growing file the pieces appended.
#include <cstdint>

#include "data/DataTextPiece.h"

class DataTextJoin {
public:
    // Joins the next piece, parsed with ColumnCount() columns; returns the rows of it that belong
    // to the data (all or none). Raises a memory failure past a column's 32-bit count.
    int32_t Add(const DataTextPiece& piece);

    // No more text can change the result.
    bool Ended() const { return ended; }
    int ColumnCount() const { return columnCount; }
    int32_t RowCount() const { return rowCount; }
    // After the last piece: the line that ended the data early, or 0.
    int64_t StopLine() const { return ended && rowCount > 0 ? stopLine : 0; }

private:
    // The data end at line; only empty lines may follow when restEmpty holds so far.
    void End(int64_t line, bool restEmpty)
    {
        stopLine = line;
        checkingRest = restEmpty && rowCount > 0;
        ended = !checkingRest;
    }

    int columnCount = 0;
    int32_t rowCount = 0;
    int texts = 0;            // text lines since the last row
    int64_t linesBefore = 0;  // lines of the text before the next piece
    int64_t stopLine = 0;
    bool checkingRest = false;  // the data ended at a fourth text line: only empty lines may follow
    bool ended = false;
};
