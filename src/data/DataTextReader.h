#pragma once
// Reads the rows of numbers of a data file's text into columns.
//
// The rules (lines, tokens and numbers as DataTextPiece says): a UTF-8 byte-order mark at the
// start of the text is skipped. Empty lines are skipped wherever they stand. A row is a line
// holding at least one number; up to three text lines (titles, comments, units) may stand before
// the first row and between rows, a fourth ends the data, and so does an overlong line. Comment
// lines (those that begin with a comment prefix, when one is given) are skipped as empty lines are. The first
// row's numbers (the first MaxColumns of them) set the column count; a later row takes its first
// numbers up to that count, the missing ones 0.0. The data end early when anything but empty
// lines follows the line that ended them.
//
// The text is read once, from its start. The first small windows are parsed line by line on the
// calling thread until the first row sets the column count (so that a text that ends its data
// at once, a file without a line break, is judged on its first bytes). The rest is read in pieces
// on several threads, each parsing the whole lines between its first and last line end; the pieces are
// joined in order, with the lines that run across their ends, which gives exactly the rows of one
// piece over the whole text. Pieces after the end of the data are not read, and only a few may
// wait to be joined.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Progress.h"
#include "data/DataTextJoin.h"
#include "data/DataTextPiece.h"
#include "data/ValueBlock.h"

// The rows read from a text.
struct DataText {
    // One block per column, each of rowCount values; none when the text holds no first row.
    std::vector<ValueBlock> columns;
    int32_t rowCount = 0;
    // The line that ended the data early, numbered from 1 at the start of the text (every line
    // end counts): the fourth of four text lines in a row or an overlong line. 0 when the data
    // were read to the end of the text, or when there was no first row.
    int64_t stopLine = 0;
    // The rules' state after the text's last line end, and the bytes up to that end: where a
    // follower of the growing text goes on from (DataTextFollower). An unfinished last line, or
    // one ending in CR (an LF may continue it), is not in them.
    DataTextJoin linesJoined;
    uint64_t linesLength = 0;
};

class DataTextReader {
public:
    static constexpr int MaxColumns = DataTextPiece::MaxColumns;
    static constexpr size_t MaxLineLength = DataTextPiece::MaxLineLength;
    static constexpr int LinesPerRow = DataTextPiece::LinesPerRow;

    // Puts the count bytes of the text from offset on into bytes (offset + count never exceeds
    // the text's length); raises a failure when it cannot, which passes through the reader. May
    // be called on several threads at once, for parts that do not overlap.
    using Source = std::function<void(uint64_t offset, char* bytes, size_t count)>;

    // How a text is cut: the windows read and parsed line by line on the calling thread until
    // the first row is found (the first of at least 3 bytes, doubled up to the largest), the
    // size of the pieces the rest is read in, and the threads that parse them. Results never
    // depend on it.
    struct Layout {
        size_t firstWindow = 64 * 1024;
        size_t largestWindow = 32 * 1024 * 1024;
        size_t pieceBytes = 256 * 1024;
        int threads = 1;
    };
    // The sizes above on the cores the process may use.
    static Layout Parallel();
    // One window over a text of length bytes, parsed as one piece on the calling thread.
    static Layout Serial(uint64_t length);
    // The bytes of the longest line with its CR and LF.
    static constexpr size_t MinWindow = MaxLineLength + 2;

    // Reads the text of length bytes from source, telling progress the bytes parsed; nothing
    // when progress answered stop. commentPrefix empty: no comment lines. Raises a memory
    // failure when the rows do not fit in memory or exceed a column's 32-bit count.
    static std::optional<DataText> Read(const Source& source, uint64_t length, const Layout& layout = Parallel(),
                                        Progress& progress = NoProgress(), std::string_view commentPrefix = {});
};

// The source of the text of the open file fd (read with pread, so that parts may be read at
// once). Raises a file failure naming path with the system's error text when a read fails, and
// when the file ends before the bytes asked for (it became shorter while it was read).
DataTextReader::Source FileSource(int fd, const std::string& path);
