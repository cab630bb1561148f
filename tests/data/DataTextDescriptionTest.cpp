#include "data/DataTextDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Kind = DescribedLine::Kind;

DataTextReader::Source TextSource(const std::string& text)
{
    return [&text](uint64_t offset, char* bytes, size_t count) { text.copy(bytes, count, size_t(offset)); };
}

DataTextHead Describe(const std::string& text, std::string_view prefix = {}, size_t maxLines = 30)
{
    return DescribeDataHead(TextSource(text), text.size(), prefix, maxLines);
}

std::vector<Kind> Kinds(const DataTextHead& head)
{
    std::vector<Kind> kinds;
    for (const DescribedLine& line : head.lines)
        kinds.push_back(line.kind);
    return kinds;
}

// Each line as the reader takes it, up to the line where the data stop, with the reader's
// numbers for the rows.
TEST(DataTextDescription, SaysWhatTheReaderMakesOfEachLine)
{
    const std::string text = "\xEF\xBB\xBF" "time voltage\r\n# run 1992\n\n1 2\n3 volt 4\n5\n1 2 3\na\nb\nc\nd\n9\n";
    const DataTextHead head = Describe(text, "#");
    EXPECT_EQ(Kinds(head), (std::vector<Kind>{Kind::Text, Kind::Comment, Kind::Empty, Kind::Row, Kind::Row, Kind::Row,
                                              Kind::Row, Kind::Text, Kind::Text, Kind::Text, Kind::FourthText}));
    EXPECT_EQ(head.lines[0].text, "time voltage");
    EXPECT_EQ(head.columnCount, 2);
    EXPECT_EQ(head.firstDataLine, 4);
    EXPECT_EQ(head.columnNames, (std::vector<std::string>{"time", "voltage"}));
    EXPECT_EQ(LineReading(head.lines[3]), "row 1: 1, 2");
    EXPECT_EQ(LineReading(head.lines[4]), "row 2: 3, 4 (words skipped, numbers moved left)");
    EXPECT_EQ(LineReading(head.lines[5]), "row 3: 5, 0");
    EXPECT_EQ(LineReading(head.lines[6]), "row 4: 1, 2");
    EXPECT_EQ(LineReading(head.lines[1]), "comment line, skipped");
    EXPECT_EQ(LineReading(head.lines[10]), "the data stop: a fourth line without numbers in a row");
    EXPECT_EQ(head.lines[10].number, 11);
    // Without the values, as the File Settings dialog shows them beside the line.
    EXPECT_EQ(LineKindText(head.lines[3]), "row 1");
    EXPECT_EQ(LineKindText(head.lines[4]), "row 2 (words skipped, numbers moved left)");
    EXPECT_EQ(LineKindText(head.lines[10]), LineReading(head.lines[10]));

    // Without the prefix the comment holds a number: it is the first row, of one column.
    const DataTextHead plain = Describe(text);
    EXPECT_EQ(plain.firstDataLine, 2);
    EXPECT_EQ(plain.columnCount, 1);
    EXPECT_EQ(plain.columnNames, std::vector<std::string>{});
    EXPECT_EQ(LineReading(plain.lines[1]), "row 1: 1992 (words skipped, numbers moved left)");
}

// The description agrees with a read of the whole text on the rows, the first row and the line
// that stops the data, whatever the lines.
TEST(DataTextDescription, AgreesWithTheReader)
{
    const std::string texts[] = {
        "1\n2" + std::string(254, ' ') + "\n3\n",
        "x\ry\r1 2\r\r3 4\r",
        "a\nb\nc\nd\n1\n",
        "# c\n\n\n1,,2 , 3\n",
        "1 2\n" + std::string(10000, '7'),
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const DataTextHead head = Describe(text, "#", 1000);
        const DataText read =
            DataTextReader::Read(TextSource(text), text.size(), DataTextReader::Serial(text.size()), NoProgress(), "#").value();
        EXPECT_EQ(head.columnCount, int(read.columns.size()));
        int32_t rows = 0;
        for (const DescribedLine& line : head.lines) {
            if (line.kind != Kind::Row)
                continue;
            ++rows;
            for (int k = 0; k < head.columnCount; ++k)
                EXPECT_EQ(line.values[size_t(k)], read.columns[size_t(k)].Data()[rows - 1]);
        }
        EXPECT_EQ(rows, read.rowCount);
        if (read.stopLine > 0) {
            EXPECT_EQ(head.lines.back().number, read.stopLine);
        }
    }
}

// Only the first lines are described, but the first row is looked for beyond them.
TEST(DataTextDescription, TheFirstLinesAndTheFirstRow)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "\n";
    text += "v\n1\n2\n";
    const DataTextHead head = Describe(text);
    EXPECT_EQ(head.lines.size(), 30u);
    EXPECT_EQ(head.firstDataLine, 42);
    EXPECT_EQ(head.columnNames, std::vector<std::string>{"v"});
    EXPECT_EQ(DataSummary(head, 2, 0), "rows: 2, columns: 1, first line of data: 42");
    EXPECT_EQ(ColumnChoiceText(head, 1), "1: v");
    EXPECT_EQ(ColumnChoiceText(head, 0), "0");
    EXPECT_EQ(DataSummary(Describe("a\n"), 0, 0), "no row of numbers");
}

TEST(DataTextDescription, TheReportNumbersItsLines)
{
    const DataTextHead head = Describe("x y\n1 2\n" + std::string(300, 'x') + "\n");
    EXPECT_EQ(DescriptionReport(head, 1, 3),
              "     1  title or comment line  |x y\n"
              "     2  row 1: 1, 2  |1 2\n"
              "     3  the data stop: longer than 254 characters  |" + std::string(256, 'x') + "\n"
              "rows: 1, columns: 2, first line of data: 2, the data stop at line 3\n");
}
}
