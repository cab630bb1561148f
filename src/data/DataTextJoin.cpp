/*
 * Carries the run of text lines and the line count from piece to piece, so that pieces parsed
 * separately end the data at the line a single pass would.
 */
#include "data/DataTextJoin.h"

#include <cassert>

#include "base/Failure.h"

int32_t DataTextJoin::Add(const DataTextPiece& piece)
{
    assert(!ended && "DataTextJoin::Add: no piece after the data ended");
    // Empty pieces leave the end open and StopLine() at 0; the first piece with content makes it
    // an early stop.
    if (checkingRest) {
        ended = !piece.IsEmpty();
        return 0;
    }
    const int leading = piece.GetLeadingTexts();
    if (texts + leading >= DataTextPiece::LinesPerRow) {
        // The leading text lines of the piece complete the four that end the data.
        const int k = DataTextPiece::LinesPerRow - texts;
        const bool nothingAfter = k == leading && piece.GetRowCount() == 0 &&
                                  (piece.GetStop() == DataTextPiece::Stop::None ||
                                   (piece.GetStop() == DataTextPiece::Stop::FourthText && piece.RestIsEmpty()));
        End(linesBefore + piece.GetLeadingTextLine(k - 1), nothingAfter);
        return 0;
    }
    if (piece.GetRowCount() == 0) {
        if (piece.GetStop() == DataTextPiece::Stop::Overlong) {
            End(linesBefore + piece.GetStopLine(), false);
        } else {
            // Added, not set: without a row the run continues from earlier pieces.
            texts += leading;
            linesBefore += piece.GetLineCount();
        }
        return 0;
    }
    // Subtracting keeps the check itself from overflowing.
    if (piece.GetRowCount() > INT32_MAX - rowCount)
        ThrowMemory("more rows than a column holds");
    if (columnCount == 0)
        columnCount = piece.GetColumnCount();
    rowCount += piece.GetRowCount();
    switch (piece.GetStop()) {
    case DataTextPiece::Stop::None:
        // A row broke the earlier run, so only texts after the last row carry over.
        texts = piece.GetTrailingTexts();
        linesBefore += piece.GetLineCount();
        break;
    case DataTextPiece::Stop::FourthText: End(linesBefore + piece.GetStopLine(), piece.RestIsEmpty()); break;
    case DataTextPiece::Stop::Overlong: End(linesBefore + piece.GetStopLine(), false); break;
    }
    return piece.GetRowCount();
}

