#pragma once
// Reads rows of numbers from the text of a data file, pulling the text in pieces through a buffer
// of fixed size, so that the text is never held whole.
//
// A UTF-8 byte-order mark at the start of the text is skipped. Lines end at LF; a CR before the
// LF belongs to the line end. Empty lines are skipped wherever
// they stand. A line is split into tokens at runs of ',', ' ' and '\t'; a token that converts as
// a whole (TextToDouble) is a number, any other token is skipped and the numbers after it move
// left. A row is a line holding at least one number; up to three lines without numbers (titles,
// comments, units) may stand before the first row and between rows, a fourth ends the reading.
// A line of more than MaxLineLength characters ends the reading where it stands.
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

class DataTextReader {
public:
    static constexpr int MaxColumns = 20;
    static constexpr size_t MaxLineLength = 254;
    // Non-empty lines without numbers that end the search for a row.
    static constexpr int LinesPerRow = 4;
    // Text bytes held at once: small enough to stay in the processor's cache while it is parsed.
    static constexpr size_t DefaultBufferSize = 256 * 1024;
    // The smallest buffer: a longest line with CR and LF.
    static constexpr size_t MinBufferSize = MaxLineLength + 2;

    // Puts up to capacity bytes of the text, those after the bytes given before, into buffer and
    // returns how many; 0 means the text has ended. May raise; the failure passes through the reader.
    using Source = std::function<size_t(char* buffer, size_t capacity)>;

    // A reader pulling its text from source through a buffer of bufferSize (>= MinBufferSize) bytes.
    explicit DataTextReader(Source source, size_t bufferSize = DefaultBufferSize);
    // A reader over text in memory, which must outlive it.
    explicit DataTextReader(std::string_view text, size_t bufferSize = DefaultBufferSize);

    // Reads the first row; its numbers (the first MaxColumns of them) set the column count.
    // False when there is none: LinesPerRow lines without numbers, an overlong line, or the end of
    // the text came first.
    bool FirstRow();

    // After FirstRow: reads the next row, its first GetColumnCount() numbers, the missing ones
    // 0.0. False when there is none (as for FirstRow); every later call is false as well.
    bool NextRow();

    int GetColumnCount() const { return columnCount; }
    // The row last read: GetColumnCount() values.
    std::span<const double> GetRow() const { return std::span(values).first(size_t(columnCount)); }

    // After the last row: true when nothing but empty lines is left, that is the text was read to
    // its end; false when the data stopped early (a block of lines without numbers before more
    // text, or an overlong line). Reads the empty lines it passes.
    bool AtEnd();

private:
    // Moves the unread bytes to the front of the buffer and fills it from the source; false when
    // the source has ended and nothing new came.
    bool Refill();
    // Makes at least count unread bytes available when the text holds them; returns how many are.
    size_t Available(size_t count);
    // The next non-empty line, without its line end; false at the end of the text or at an
    // overlong line, which is left unread. The line stays valid until the next read.
    bool NextLine(std::string_view& line);
    // Puts the first numbers of line, at most limit, into values; returns how many.
    int SplitNumbers(std::string_view line, int limit);
    // Reads up to LinesPerRow lines for one holding numbers; their count, at most limit, with
    // values padded to limit with 0.0; 0 when there is none, then and ever after.
    int FindRow(int limit);

    Source source;
    // The text bytes [position, filled) are unread. Bytes past the buffer size are padding that
    // the number scan may read (8 bytes at a time) but never takes as text.
    std::vector<char> buffer;
    size_t bufferSize;
    size_t position = 0;
    size_t filled = 0;
    bool sourceEnded = false;

    int columnCount = 0;
    bool finished = false;
    std::array<double, MaxColumns> values{};
};
