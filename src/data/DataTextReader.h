#pragma once
// Reads rows of numbers from the text of a data file.
//
// Lines end at LF; a CR before the LF belongs to the line end. Empty lines are skipped wherever
// they stand. A line is split into tokens at runs of ',', ' ' and '\t'; a token that converts as
// a whole (TextToDouble) is a number, any other token is skipped and the numbers after it move
// left. A row is a line holding at least one number; up to three lines without numbers (titles,
// comments, units) may stand before the first row and between rows, a fourth ends the reading.
// A line of more than MaxLineLength characters ends the reading where it stands.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

class DataTextReader {
public:
    static constexpr int MaxColumns = 20;
    static constexpr size_t MaxLineLength = 254;
    // Non-empty lines without numbers that end the search for a row.
    static constexpr int LinesPerRow = 4;

    // A reader over text, which must outlive it.
    explicit DataTextReader(std::string_view text) : text(text) {}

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

    // True when nothing but empty lines is left to read: after the last row this tells a text
    // that was read to its end from one whose data stopped early (a block of lines without
    // numbers before more text, or an overlong line).
    bool AtEnd() const;

private:
    // The next non-empty line, without its line end; false at the end of the text or at an
    // overlong line, which is left unread.
    bool NextLine(std::string_view& line);
    // Puts the first numbers of line, at most limit, into values; returns how many.
    int SplitNumbers(std::string_view line, int limit);
    // Reads up to LinesPerRow lines for one holding numbers; their count, at most limit, with
    // values padded to limit with 0.0; 0 when there is none, then and ever after.
    int FindRow(int limit);

    std::string_view text;
    size_t position = 0;
    int columnCount = 0;
    bool finished = false;
    std::array<double, MaxColumns> values{};
};
