#pragma once
// Reads a data file's text as it grows, under the reader's rules (DataTextPiece, DataTextJoin):
// each Continue goes on from the byte after the last line it took, so that after any sequence of
// texts, each the one before with bytes appended, the rows taken are those one read of the last
// text gives (DataTextReader::Read), its unfinished last line aside. A last line without its
// end waits for it, and so does one ending in CR (an LF may follow), unless it is already
// overlong, which ends the data as in a read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/DataTextJoin.h"
#include "data/DataTextPiece.h"
#include "data/DataTextReader.h"

class DataTextFollower {
public:
    explicit DataTextFollower(std::string commentPrefix) : commentPrefix(std::move(commentPrefix)) {}
    // Goes on from a read of the text with commentPrefix (its linesJoined and linesLength), as
    // if it had followed the text up to there.
    DataTextFollower(std::string commentPrefix, const DataText& read)
        : commentPrefix(std::move(commentPrefix)), join(read.linesJoined), offset(read.linesLength)
    {
    }

    // Takes the rows of the piece (ColumnCount() columns, in order after those taken before).
    using Sink = std::function<void(const DataTextPiece& rows)>;

    // Parses the whole lines of the text from Offset() up to length (length >= Offset(): the
    // text only grew), read from source in windows, handing their rows to take; returns how many
    // rows were taken. Nothing once the data ended. Raises what source or take raise, and a
    // memory failure past a column's 32-bit count.
    int32_t Continue(const DataTextReader::Source& source, uint64_t length, const Sink& take);

    // The bytes taken: the text up to the end of the last line parsed.
    uint64_t Offset() const { return offset; }
    bool Ended() const { return join.Ended(); }
    int ColumnCount() const { return join.ColumnCount(); }
    int32_t RowCount() const { return join.RowCount(); }
    // The line that ended the data early, as DataText::stopLine; 0 while they did not.
    int64_t StopLine() const { return join.StopLine(); }

private:
    // Joins the lines of [begin, end), which ends after a line end or is an overlong line.
    void Take(const char* begin, const char* end, const Sink& take);

    const std::string commentPrefix;
    DataTextJoin join;
    DataTextPiece piece;
    std::vector<char> window;
    uint64_t offset = 0;
};
