#pragma once
// The rows of one piece of a data file's text: a run of whole lines, parsed on its own so that the
// pieces of a text can be parsed at the same time and joined in order (DataTextReader).
//
// A line ends at LF, at CR LF, or at a lone CR (files from desktops that end lines with CR). A line
// is empty when nothing else stands before its end; the last line of a text may lack its end. A
// line is overlong when it holds more than MaxLineLength characters. A line is split into
// tokens at runs of ',', ' ' and '\t'; a token that converts as a whole (TextToDouble) is a number,
// any other token is skipped and the numbers after it move left. A non-empty line holding no
// number is a text line (a title, a comment, units). With a comment prefix, a line whose first
// characters other than blanks (' ', '\t') are the prefix is a comment line, skipped as an empty
// line is; an overlong line stays overlong whatever it begins with.
//
// What a piece cannot know alone, the text lines counted before it, it reports instead: the lines
// before its first row, so that the join can end the data there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class DataTextPiece {
public:
    static constexpr int MaxColumns = 20;
    static constexpr size_t MaxLineLength = 254;
    // Text lines in a row that end the data (a fourth after three).
    static constexpr int LinesPerRow = 4;
    // Bytes after the end of a text that the number scan may read (never takes as text).
    static constexpr size_t Padding = 16;

    enum class Stop {
        None,        // the piece was parsed to its end
        FourthText,  // the fourth text line in a row, counted from the piece's start or a row
        Overlong,    // a line of more than MaxLineLength characters, left unparsed
    };

    // Parses the lines of [begin, end), which starts at the start of a line and ends after a line
    // end or at the end of the text (a CR at end - 1 ends a line); the Padding bytes after end must be readable. columnCount 0 looks
    // for the first row, whose numbers (at most MaxColumns) set GetColumnCount(), and ends after
    // it (see GetEnd); otherwise each row takes its first columnCount numbers, the missing ones
    // 0.0. Parsing ends at a Stop. commentPrefix empty: no comment lines. Keeps the storage of an
    // earlier parse.
    void Parse(const char* begin, const char* end, int columnCount, std::string_view commentPrefix = {});

    int GetColumnCount() const { return columnCount; }
    int32_t GetRowCount() const { return rowCount; }
    // The values of column k (k < GetColumnCount()), one per row.
    const std::vector<double>& GetColumn(int k) const { return columns[size_t(k)]; }

    // Lines are numbered from 1 at the piece's start; empty lines count.
    // The lines parsed: all of the piece, or those up to the end of the first row, or to the stop.
    int64_t GetLineCount() const { return lineCount; }
    // Where parsing ended: end, or after the first row when looking for it, or at the stop line.
    const char* GetEnd() const { return parsedEnd; }
    // The text lines before the first row, or before the stop or the end of a piece without row
    // (at most LinesPerRow), and the numbers of their lines.
    int GetLeadingTexts() const { return leadingTexts; }
    int64_t GetLeadingTextLine(int i) const { return leadingTextLines[size_t(i)]; }
    // The text lines after the last row when the piece was parsed to its end.
    int GetTrailingTexts() const { return trailingTexts; }
    Stop GetStop() const { return stop; }
    int64_t GetStopLine() const { return stopLine; }
    // After a stop at a fourth text line: nothing but empty lines follows it in the piece.
    bool RestIsEmpty() const { return restEmpty; }
    // A piece of empty lines only.
    bool IsEmpty() const { return rowCount == 0 && stop == Stop::None && leadingTexts == 0; }

private:
    std::array<std::vector<double>, MaxColumns> columns;
    int columnCount = 0;
    int32_t rowCount = 0;
    int64_t lineCount = 0;
    const char* parsedEnd = nullptr;
    int leadingTexts = 0;
    std::array<int64_t, LinesPerRow> leadingTextLines{};
    int trailingTexts = 0;
    Stop stop = Stop::None;
    int64_t stopLine = 0;
    bool restEmpty = false;
};

// The prefix that marks comment lines, without the blanks it may begin with.
std::string_view CommentPrefixOf(std::string_view setting);

// Whether the line [begin, end), its line end left out, is a comment line: its first characters
// other than blanks are prefix (as CommentPrefixOf gives it; never with an empty prefix).
bool IsCommentLine(const char* begin, const char* end, std::string_view prefix);

// True when [begin, end) holds nothing but empty lines (every byte an LF or a CR) and comment
// lines of prefix that are not overlong.
bool OnlyEmptyLines(const char* begin, const char* end, std::string_view prefix = {});

// The byte that ends the first line of [begin, end): an LF (also of a CR LF pair), or a CR
// followed by another byte. nullptr when no line end is certain: none, or only a CR at end - 1,
// whose line end depends on the byte after end.
const char* FirstLineEnd(const char* begin, const char* end);
// The byte that ends the last line of [begin, end) by the same rule; nullptr when none is certain.
const char* LastLineEnd(const char* begin, const char* end);
