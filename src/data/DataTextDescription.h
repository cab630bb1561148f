#pragma once
// What the reader makes of the first lines of a data file's text, line by line, for the person
// to see before trusting a graph: rows with their numbers, text lines, comment and empty lines,
// and the line where the data stop and why. Each line is judged by the reader's own rules
// (DataTextPiece), so the description and a read never disagree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataTextReader.h"

struct DescribedLine {
    enum class Kind {
        Row,         // a row of the data
        Text,        // a line without numbers: a title, a comment or units
        Comment,     // a line that begins with the comment prefix, skipped
        Empty,       // skipped
        FourthText,  // the fourth line without numbers in a row: the data end here
        Overlong,    // more than MaxLineLength characters: the data end here
    };
    int64_t number = 0;  // from 1 at the start of the text
    Kind kind = Kind::Empty;
    std::string text;  // the line without its end; of an overlong line its first MinWindow bytes
    int32_t row = 0;   // Row: its number from 1; the others: the rows before it
    std::vector<double> values;  // Row: the values it gives the columns
    bool wordsSkipped = false;   // Row: a token that is no number stood before a number taken
};

struct DataTextHead {
    // The first lines, up to and including the line where the data end.
    std::vector<DescribedLine> lines;
    int columnCount = 0;        // of the first row; 0 when the text holds none
    int64_t firstDataLine = 0;  // the line of the first row; 0 when none
    // The words of the nearest text line before the first row (empty and comment lines between
    // them skipped) when it holds exactly one word per column; empty otherwise.
    std::vector<std::string> columnNames;
};

// How a data file just read was read, for the File Settings dialog of Open Data File.
struct DataFilePreview {
    DataTextHead head;
    int32_t rowCount = 0;  // of the read
    int64_t stopLine = 0;  // of the read: the line that stopped the data early, 0 when none did
    std::string unreadable;  // why the first lines could not be read again; empty when they were
};

// Describes the first maxLines lines of the text of length bytes from source (read from its
// start, only as far as needed), and looks on for the first row when they hold none. Raises what
// source raises.
DataTextHead DescribeDataHead(const DataTextReader::Source& source, uint64_t length, std::string_view commentPrefix,
                              size_t maxLines = 30);

// DescribeDataHead over the file at path, as it is now. Raises a file failure naming path with the
// system's reason when it cannot be opened or read, or is not a regular file.
DataTextHead DescribeFileHead(const std::string& path, std::string_view commentPrefix);

// What the reader made of line: "row 3: 1, 2.5", "row 4: 1, 2 (words skipped, numbers moved
// left)", "title or comment line", "comment line, skipped", "empty line, skipped", "the data
// stop: a fourth line without numbers in a row", "the data stop: longer than 254 characters".
std::string LineReading(const DescribedLine& line);
// The same without a row's values: "row 3", "row 4 (words skipped, numbers moved left)".
std::string LineKindText(const DescribedLine& line);
// A value of a row as the description writes it: the shortest text that reads back as value.
std::string DescribedValueText(double value);

// "rows: R, columns: C, first line of data: L", with ", the data stop at line S" when they
// stopped early; "no row of numbers" without columns.
std::string DataSummary(const DataTextHead& head, int32_t rowCount, int64_t stopLine);

// The name column choice k (1 ... columnCount) shows: "2: voltage" with a name, else "2".
std::string ColumnChoiceText(const DataTextHead& head, int k);

// The whole description as lines of text: "LINE  READING  |TEXT" for each line, then the summary.
std::string DescriptionReport(const DataTextHead& head, int32_t rowCount, int64_t stopLine);
