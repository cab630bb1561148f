#include "data/DataTextReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Failure.h"

namespace {
using Rows = std::vector<std::vector<double>>;

struct Reading {
    bool firstRow = false;
    Rows rows;
    bool atEnd = false;
};

Reading Read(std::string_view text, size_t bufferSize = DataTextReader::DefaultBufferSize)
{
    Reading reading;
    DataTextReader reader(text, bufferSize);
    reading.firstRow = reader.FirstRow();
    if (!reading.firstRow)
        return reading;
    do {
        reading.rows.emplace_back(reader.GetRow().begin(), reader.GetRow().end());
    } while (reader.NextRow());
    reading.atEnd = reader.AtEnd();
    return reading;
}

struct Case {
    const char* name;
    std::string text;
    Rows rows;           // empty: no first row
    bool atEnd = true;   // the text was read to its end
};

std::string Repeat(char c, size_t count) { return std::string(count, c); }

TEST(DataTextReader, Cases)
{
    const Case cases[] = {
        {"commas", "1,2,3\n", {{1, 2, 3}}},
        {"blanks", "1 2 3\n", {{1, 2, 3}}},
        {"tabs", "1\t2\t3\n", {{1, 2, 3}}},
        {"runs of separators", " \t1, \t2,,3 ,\n", {{1, 2, 3}}},
        {"two commas give two numbers", "1,,2\n", {{1, 2}}},
        {"a word is skipped and the numbers move left", "1 volt 2\n", {{1, 2}}},
        {"only whole tokens are numbers", "1.5x 2 3e 0x10 +4 -inf\n", {{2, 16, 4, -INFINITY}}},
        {"titles and units before the data", "Time Voltage\nsec V\n1 2\n3 4\n", {{1, 2}, {3, 4}}},
        {"three lines of words before the data", "a\nb\nc\n1\n", {{1}}},
        {"four lines of words before the data", "a\nb\nc\nd\n1\n", {}},
        {"no number at all", "just words\n", {}},
        {"empty text", "", {}},
        {"only line ends", "\n\r\n\n", {}},
        {"a short row is padded with 0.0", "1 2 3\n7\n", {{1, 2, 3}, {7, 0, 0}}},
        {"a long row is cut", "1 2\n1 2 3 4\n", {{1, 2}, {1, 2}}},
        {"empty lines anywhere", "\n\n1 2\n\n\n3 4\n\n\n", {{1, 2}, {3, 4}}},
        {"last line without LF", "1 2\n3 4", {{1, 2}, {3, 4}}},
        {"CR LF line ends", "x y\r\n1 2\r\n\r\n3 4\r\n", {{1, 2}, {3, 4}}},
        {"a lone CR stays in its token", "1 2\r3\n", {{1}}},
        {"three comment lines between rows", "1\na\nb\nc\n2\n", {{1}, {2}}},
        {"empty lines between comments do not count", "1\na\n\nb\n\nc\n\n2\n", {{1}, {2}}},
        {"four comment lines before more data", "1\n2\na\nb\nc\nd\n3\n", {{1}, {2}}, false},
        {"four comment lines at the end", "1\n2\na\nb\nc\nd\n", {{1}, {2}}},
        {"four comment lines and empty lines at the end", "1\na\nb\nc\nd\n\n\r\n", {{1}}},
        {"five comment lines at the end", "1\na\nb\nc\nd\ne\n", {{1}}, false},
        {"a line of 254 characters", "1\n2" + Repeat(' ', 253) + "\n3\n", {{1}, {2}, {3}}},
        {"254 characters and CR LF", "1\r\n2" + Repeat(' ', 253) + "\r\n3\r\n", {{1}, {2}, {3}}},
        {"a line of 255 characters stops the data", "1\n2" + Repeat(' ', 254) + "\n3\n", {{1}}, false},
        {"an overlong last line without LF", "1\n" + Repeat('2', 300), {{1}}, false},
        {"an overlong first line", Repeat(' ', 255) + "\n1\n", {}},
        {"NUL bytes are characters of their tokens", std::string("1\0 2\n3 4\n", 9), {{2}, {3}}},
        {"a byte-order mark before the first number", "\xEF\xBB\xBF" "1 2\n3 4\n", {{1, 2}, {3, 4}}},
        {"a byte-order mark before a title", "\xEF\xBB\xBF" "t x\r\n1 2\r\n", {{1, 2}}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"a byte-order mark later is a character", "1 2\n\xEF\xBB\xBF" "3 4\n", {{1, 2}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = Read(c.text);
        EXPECT_EQ(reading.firstRow, !c.rows.empty());
        EXPECT_EQ(reading.rows, c.rows);
        if (reading.firstRow) {
            EXPECT_EQ(reading.atEnd, c.atEnd);
        }
    }
}

TEST(DataTextReader, TheFirstTwentyNumbersSetTheColumns)
{
    std::string text;
    std::vector<double> twenty;
    for (int i = 1; i <= 25; ++i) {
        text += std::to_string(i) + ' ';
        if (i <= DataTextReader::MaxColumns)
            twenty.push_back(i);
    }
    const Reading reading = Read(text + "\n");
    ASSERT_EQ(reading.rows.size(), 1u);
    EXPECT_EQ(reading.rows[0], twenty);
}

TEST(DataTextReader, NoRowAfterTheLastOne)
{
    DataTextReader reader(std::string_view("1\na\nb\nc\nd\n2\n"));
    ASSERT_TRUE(reader.FirstRow());
    EXPECT_FALSE(reader.NextRow());
    EXPECT_FALSE(reader.NextRow());
}

// Every buffer size reads the same rows: lines, CR LF pairs and numbers cut by a refill of the
// buffer are put together again.
TEST(DataTextReader, BufferSizeDoesNotChangeTheRows)
{
    std::string text = "title line\r\nunit line\n";
    for (int row = 0; row < 400; ++row) {
        text += std::to_string(row * 0.125) + (row % 3 ? ", " : "\t") + std::to_string(-row * 1e-7);
        text += row % 7 == 0 ? " trailing words" : "";
        text += row % 5 == 0 ? "\r\n\n" : "\n";
        if (row % 50 == 0)
            text += "a comment\n\n";
    }
    text += "x\ny\nz\nw\n1 2\n";
    const Reading whole = Read(text);
    ASSERT_EQ(whole.rows.size(), 400u);
    EXPECT_FALSE(whole.atEnd);
    for (size_t size = DataTextReader::MinBufferSize; size < DataTextReader::MinBufferSize + 40; ++size) {
        const Reading pieces = Read(text, size);
        EXPECT_EQ(pieces.rows, whole.rows) << "buffer of " << size;
        EXPECT_EQ(pieces.atEnd, whole.atEnd) << "buffer of " << size;
    }
}

TEST(DataTextReader, TextArrivingInSmallPiecesReadsAsAWhole)
{
    const std::string text = "1 2\n3 4\r\n5 6";
    size_t offset = 0;
    DataTextReader reader([&](char* bytes, size_t capacity) {
        const size_t count = std::min<size_t>({capacity, 1, text.size() - offset});
        text.copy(bytes, count, offset);
        offset += count;
        return count;
    });
    Rows rows;
    ASSERT_TRUE(reader.FirstRow());
    do {
        rows.emplace_back(reader.GetRow().begin(), reader.GetRow().end());
    } while (reader.NextRow());
    EXPECT_EQ(rows, (Rows{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(DataTextReader, AFailureOfTheSourcePassesThrough)
{
    DataTextReader reader([](char*, size_t) -> size_t { ThrowFile(FileCause::Generic, "read"); });
    try {
        reader.FirstRow();
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::File);
        EXPECT_EQ(failure.GetFileCause(), FileCause::Generic);
    }
}
}
