/*
 * Texts are read by DataTextReader::Read under many layouts and by DataTextFollower while they
 * grow, and the rows must come out the same each time. The rule tables give the expected rows by
 * hand; ExpectCase checks the serial read against them and then uses that read as the reference
 * for the cut ones. Generated texts have no table, so there a serial read alone is the reference.
 * The last tests supply their own sources or progress to observe which bytes are asked for, how a
 * read is stopped and how failures reach the caller.
 */
#include "data/DataTextReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/Failure.h"
#include "data/DataTextFollower.h"
#include "support/RandomDataText.h"

namespace {
using Rows = std::vector<std::vector<double>>;
using Layout = DataTextReader::Layout;

// A read turned into rows, so that it can be compared with the tables as written. Without a first
// row, rows is empty and firstRow is false.
struct Reading {
    bool firstRow = false;
    Rows rows;
    bool atEnd = false;
    int64_t stopLine = 0;
};

// The source holds a view, not a copy, so the text must outlive the read. A request past the end
// fails the test, and the assertion then returns before anything is copied.
DataTextReader::Source TextSource(std::string_view text)
{
    return [text](uint64_t offset, char* bytes, size_t count) {
        ASSERT_LE(offset + count, text.size());
        text.copy(bytes, count, size_t(offset));
    };
}

Reading Read(std::string_view text, const Layout& layout, std::string_view commentPrefix = {})
{
    // A stopped read gives no value and value() would throw; NoProgress is passed so that this
    // read runs through.
    const DataText read = DataTextReader::Read(TextSource(text), text.size(), layout, NoProgress(), commentPrefix).value();
    Reading reading;
    reading.firstRow = !read.columns.empty();
    // The reader stores whole columns, so a row is put together from the same position in each of
    // them.
    for (int32_t r = 0; r < read.rowCount; ++r) {
        std::vector<double> row;
        for (const ValueBlock& column : read.columns)
            row.push_back(column.Data()[r]);
        reading.rows.push_back(row);
    }
    reading.atEnd = read.stopLine == 0;
    reading.stopLine = read.stopLine;
    return reading;
}

Reading ReadSerially(std::string_view text, std::string_view commentPrefix = {})
{
    return Read(text, DataTextReader::Serial(text.size()), commentPrefix);
}

// Layouts that cut a text at many places: small first windows and pieces of a few bytes, on one
// thread and on several.
std::vector<Layout> CuttingLayouts()
{
    std::vector<Layout> layouts;
    // Three windows, eight piece sizes and two thread counts make 48 layouts, and Parallel() is
    // the 49th.
    for (const size_t window : {size_t(3), size_t(40), DataTextReader::MinWindow + 7})
        for (const size_t piece : {1, 2, 3, 5, 8, 13, 40, 300})
            for (const int threads : {1, 4})
                layouts.push_back({window, window * 3, piece, threads});
    layouts.push_back(DataTextReader::Parallel());
    return layouts;
}

// atEnd is left out because Read derives it from stopLine. Rows are compared by value, so 0.0 and
// -0.0 count as equal here; the tests on generated texts compare bytes instead.
void ExpectSameReading(const Reading& a, const Reading& b)
{
    EXPECT_EQ(a.firstRow, b.firstRow);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.stopLine, b.stopLine);
}

// The defaults describe a text read to its end. A case that stops needs both atEnd = false and its
// line, as both are checked once there is a first row.
struct Case {
    const char* name;
    std::string text;
    Rows rows;             // empty: no first row
    bool atEnd = true;     // the text was read to its end
    int64_t stopLine = 0;  // else the line that stopped the data
};

std::string Repeat(char c, size_t count) { return std::string(count, c); }

// The rules' table: texts with the rows, end and stop line they read.
const std::vector<Case>& RuleCases()
{
    static const std::vector<Case> cases = {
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
        {"a lone CR ends a line", "1 2\r3\n", {{1, 2}, {3, 0}}},
        {"CR line ends only", "x y\r1 2\r\r3 4\r", {{1, 2}, {3, 4}}},
        {"CR, LF and CR LF mixed", "1\r2\n3\r\n4\r\r\n5", {{1}, {2}, {3}, {4}, {5}}},
        {"a CR at the end of the text", "1 2\r", {{1, 2}}},
        {"CR lines count for the line that stops the data", "1\ra\rb\r\rc\rd\r2\r", {{1}}, false, 6},
        {"CR LF is one line end, LF CR two", "1\r\na\n\rb\r\nc\n\rd\n\r2\n", {{1}}, false, 7},
        {"a CR-ended line of 254 characters", "1\r2" + Repeat(' ', 253) + "\r3\r", {{1}, {2}, {3}}},
        {"a CR-ended line of 255 characters stops the data", "1\r2" + Repeat(' ', 254) + "\r3\r", {{1}}, false, 2},
        {"a text of CRs", "\r\r\r", {}},
        {"three comment lines between rows", "1\na\nb\nc\n2\n", {{1}, {2}}},
        {"empty lines between comments do not count", "1\na\n\nb\n\nc\n\n2\n", {{1}, {2}}},
        {"four comment lines before more data", "1\n2\na\nb\nc\nd\n3\n", {{1}, {2}}, false, 6},
        {"four comment lines at the end", "1\n2\na\nb\nc\nd\n", {{1}, {2}}},
        {"four comment lines and empty lines at the end", "1\na\nb\nc\nd\n\n\r\n", {{1}}},
        {"five comment lines at the end", "1\na\nb\nc\nd\ne\n", {{1}}, false, 5},
        {"a line of 254 characters", "1\n2" + Repeat(' ', 253) + "\n3\n", {{1}, {2}, {3}}},
        {"254 characters and CR LF", "1\r\n2" + Repeat(' ', 253) + "\r\n3\r\n", {{1}, {2}, {3}}},
        {"a line of 255 characters stops the data", "1\n2" + Repeat(' ', 254) + "\n3\n", {{1}}, false, 2},
        {"an overlong last line without LF", "1\n" + Repeat('2', 300), {{1}}, false, 2},
        {"an overlong first line", Repeat(' ', 255) + "\n1\n", {}},
        {"NUL bytes are characters of their tokens", std::string("1\0 2\n3 4\n", 9), {{2}, {3}}},
        {"a byte-order mark before the first number", "\xEF\xBB\xBF" "1 2\n3 4\n", {{1, 2}, {3, 4}}},
        {"a byte-order mark before a title", "\xEF\xBB\xBF" "t x\r\n1 2\r\n", {{1, 2}}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"a byte-order mark later is a character", "1 2\n\xEF\xBB\xBF" "3 4\n", {{1, 2}, {4, 0}}},
    };
    return cases;
}

// Reads c's text serially with commentPrefix, expecting its rows and end, and cut into pieces in
// every way, expecting the same.
void ExpectCase(const Case& c, std::string_view commentPrefix)
{
    SCOPED_TRACE(std::string(c.name) + ", comment prefix \"" + std::string(commentPrefix) + "\"");
    // The serial read is checked against the table first; from then on it stands for the expected
    // result in the comparison with the cut reads.
    const Reading reading = ReadSerially(c.text, commentPrefix);
    EXPECT_EQ(reading.firstRow, !c.rows.empty());
    EXPECT_EQ(reading.rows, c.rows);
    // Texts without a first row leave atEnd and stopLine at their defaults in the tables, so the
    // two are not compared with them. The stop line must still agree between the layouts below.
    if (reading.firstRow) {
        EXPECT_EQ(reading.atEnd, c.atEnd);
        EXPECT_EQ(reading.stopLine, c.stopLine);
    }
    for (const Layout& layout : CuttingLayouts()) {
        SCOPED_TRACE("window " + std::to_string(layout.firstWindow) + ", piece " + std::to_string(layout.pieceBytes) +
                     ", threads " + std::to_string(layout.threads));
        ExpectSameReading(Read(c.text, layout, commentPrefix), reading);
    }
}

// The rules, each read serially and cut into pieces in every way; a comment prefix that no line
// begins with changes nothing.
TEST(DataTextReader, Cases)
{
    for (const Case& c : RuleCases()) {
        ExpectCase(c, "");
        ExpectCase(c, "#");
    }
}

// The table again with a comment line holding numbers after every line end: with the prefix each
// reads as it did (its lines numbered anew: line n is now 2n - 1), blanks before the prefix or not.
TEST(DataTextReader, CommentLinesAreSkippedAsEmptyLines)
{
    for (const Case& c : RuleCases()) {
        // The numbers in the first two comments would become rows if the line were not skipped.
        // The prefix " #" has a blank of its own and must still match a line that begins with a
        // blank and a tab.
        for (const auto& [comment, prefix] : {std::pair{"# 1992 3 4", "#"}, {" \t#(C) Copyright 1992, 7", " #"}, {"#", "#"}}) {
            Case commented = c;
            commented.text.clear();
            const std::string& text = c.text;
            // The comment goes in behind a complete line end: at the CR of a CR LF pair the loop
            // waits for the LF, since text between the two would make two line ends of one. A CR
            // as the very last character is complete. A last line without an end gets no comment.
            for (size_t i = 0; i < text.size(); ++i) {
                commented.text += text[i];
                if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                    commented.text += comment + std::string("\n");
            }
            if (c.stopLine > 0)
                commented.stopLine = 2 * c.stopLine - 1;
            ExpectCase(commented, prefix);
        }
    }
}

// Comment lines under their own rules: only the prefix where the first non-blank characters
// stand makes one, any prefix, and they never count toward the four text lines that end the data.
TEST(DataTextReader, CommentCases)
{
    const struct {
        Case c;
        const char* prefix;
    } cases[] = {
        {{"a copyright line is no row", "#(C) Copyright 1992\n# x y\n1 2\n3 4\n", {{1, 2}, {3, 4}}}, "#"},
        {{"without a prefix it is", "#(C) Copyright 1992\n# x y\n1 2\n3 4\n", {{1992}, {1}, {3}}}, ""},
        {{"a prefix later in the line is a token", "1 # 2\n3 4\n", {{1, 2}, {3, 4}}}, "#"},
        {{"a longer prefix", "// 5 6\n1 2\n/ 7\n", {{1, 2}, {7, 0}}}, "//"},
        {{"a comment before the first row is no title", "a\nb\nc\n#\n#\n1\n", {{1}}}, "#"},
        {{"comments between text lines do not count", "1\na\n#\nb\n# 9\nc\n#\n2\n", {{1}, {2}}}, "#"},
        {{"comments may follow the lines that end the data", "1\na\nb\nc\nd\n# 5\n\n#\n", {{1}}}, "#"},
        {{"a row after them still stops the data", "1\na\nb\nc\nd\n# 5\n2\n", {{1}}, false, 5}, "#"},
        {{"an overlong comment line stops the data", "1\n#" + Repeat(' ', 254) + "\n2\n", {{1}}, false, 2}, "#"},
        {{"a last comment line without LF", "1\n#2", {{1}}}, "#"},
        {{"only comments", "# 1\n  # 2\n", {}}, "#"},
        {{"a prefix of blanks only is none", "1\n 2\n", {{1}, {2}}}, " \t"},
    };
    for (const auto& [c, prefix] : cases)
        ExpectCase(c, prefix);
}

TEST(DataTextReader, TheFirstTwentyNumbersSetTheColumns)
{
    std::string text;
    std::vector<double> twenty;
    // All 25 numbers stand on one line. Those after MaxColumns are dropped and do not start
    // another row.
    for (int i = 1; i <= 25; ++i) {
        text += std::to_string(i) + ' ';
        if (i <= DataTextReader::MaxColumns)
            twenty.push_back(i);
    }
    const Reading reading = ReadSerially(text + "\n");
    ASSERT_EQ(reading.rows.size(), 1u);
    EXPECT_EQ(reading.rows[0], twenty);
}

TEST(DataTextReader, NoRowAfterTheLinesThatEndTheData)
{
    for (const Layout& layout : CuttingLayouts()) {
        // The 2 looks like a row to a piece that begins there. Only together with the four text
        // lines before it does it turn out to lie behind the end of the data.
        const Reading reading = Read("1\na\nb\nc\nd\n2\n", layout);
        EXPECT_EQ(reading.rows, (Rows{{1}}));
        EXPECT_EQ(reading.stopLine, 5);
    }
}

// Every way of cutting reads the same rows: lines, CR LF pairs, numbers and runs of text lines
// cut by a window or a piece are put together again.
TEST(DataTextReader, TheLayoutDoesNotChangeTheRows)
{
    std::string text = "title line\r\nunit line\n";
    for (int row = 0; row < 400; ++row) {
        text += std::to_string(row * 0.125) + (row % 3 ? ", " : "\t") + std::to_string(-row * 1e-7);
        text += row % 7 == 0 ? " trailing words" : "";
        text += row % 5 == 0 ? "\r\n\n" : "\n";
        // Rows 0 and 350 are multiples of both 50 and 70, so three text lines follow them, one
        // fewer than would end the data.
        if (row % 50 == 0)
            text += "a comment\n\n";
        if (row % 70 == 0)
            text += "two\ncomments\r\n";
    }
    // The fourth of these lines, w, ends the data, and the row after it makes that a stop and not
    // merely the end of the text.
    text += "x\ny\nz\nw\n1 2\n";
    const Reading whole = ReadSerially(text);
    ASSERT_EQ(whole.rows.size(), 400u);
    EXPECT_FALSE(whole.atEnd);
    // Each line ends in exactly one LF, so their count is the number of the last line, "1 2", and
    // w is the line before it.
    EXPECT_EQ(whole.stopLine, std::count(text.begin(), text.end(), '\n') - 1);
    // The window grows one byte at a time over forty sizes, so its end moves through the text byte
    // by byte and falls within numbers as well as between lines.
    for (size_t window = DataTextReader::MinWindow; window < DataTextReader::MinWindow + 40; ++window)
        for (const size_t piece : {1, 17, 100, 1000})
            for (const int threads : {1, 3}) {
                SCOPED_TRACE("window " + std::to_string(window) + ", piece " + std::to_string(piece));
                ExpectSameReading(Read(text, {window, window + window / 2, piece, threads}), whole);
            }
}

// With and without a comment prefix (the random lines begin with "#" now and then).
TEST(DataTextReader, CutIntoPiecesItReadsAsSerially)
{
    const std::vector<Layout> layouts = CuttingLayouts();
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        const std::string text = RandomText(seed);
        // The 49 layouts take turns, each meeting about thirty texts. As 49 is odd and the prefix
        // changes with each seed, a layout is used both with the prefix and without.
        const Layout& layout = layouts[seed % layouts.size()];
        const std::string_view prefix = seed % 2 ? "#" : "";
        const DataText cut = DataTextReader::Read(TextSource(text), text.size(), layout, NoProgress(), prefix).value();
        const DataText whole = DataTextReader::Read(TextSource(text), text.size(), DataTextReader::Serial(text.size()),
                                                    NoProgress(), prefix).value();
        // Column and row counts must agree before the bytes are compared, as the loop below takes
        // both from the serial read. Comparing bytes also tells -0.0 from 0.0 and accepts equal
        // NaN.
        ASSERT_EQ(cut.columns.size(), whole.columns.size()) << "seed " << seed;
        ASSERT_EQ(cut.rowCount, whole.rowCount) << "seed " << seed;
        EXPECT_EQ(cut.stopLine, whole.stopLine) << "seed " << seed;
        for (size_t k = 0; k < whole.columns.size(); ++k)
            EXPECT_EQ(std::memcmp(cut.columns[k].Data(), whole.columns[k].Data(), size_t(whole.rowCount) * sizeof(double)), 0)
                << "seed " << seed << ", column " << k;
    }
}

// The rows a follower takes from text grown to each of lengths in turn, column by column.
struct Followed {
    std::vector<std::vector<double>> columns;
    int32_t rowCount = 0;
    int64_t stopLine = 0;
};
// One follower is kept over all the lengths, as it carries its place in the text and its columns
// from one Continue to the next. Rows arrive in pieces and are appended column by column in that
// order.
Followed Follow(const std::string& text, const std::vector<size_t>& lengths, std::string_view prefix)
{
    DataTextFollower follower{std::string(prefix)};
    Followed followed;
    for (const size_t length : lengths) {
        // The source ends at the current length, so a follower that asked for bytes not yet
        // written would fail the assertion in TextSource.
        follower.Continue(TextSource(std::string_view(text).substr(0, length)), length, [&](const DataTextPiece& rows) {
            // The number of columns is first known when rows arrive; later calls with the same
            // count change nothing.
            followed.columns.resize(size_t(rows.GetColumnCount()));
            for (int k = 0; k < rows.GetColumnCount(); ++k)
                followed.columns[size_t(k)].insert(followed.columns[size_t(k)].end(), rows.GetColumn(k).begin(),
                                                   rows.GetColumn(k).end());
        });
        EXPECT_LE(follower.Offset(), length);
    }
    followed.rowCount = follower.RowCount();
    followed.stopLine = follower.StopLine();
    return followed;
}

// A file followed as it grows, cut at any bytes, gives the rows of one read of the whole file,
// with and without a comment prefix.
TEST(DataTextFollower, AppendsCutAnywhereReadAsOneRead)
{
    std::mt19937 random(7);
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        // A follower holds back a line until it ends, while a read of the whole text takes an
        // unfinished last line. The added LF lets both have the same rows.
        const std::string text = RandomText(seed) + "\n";
        std::vector<size_t> lengths;
        for (size_t length = 0; length < text.size();) {
            // Each step adds at least one byte, which ends the loop: 1 to 3 bytes for seeds
            // divisible by 3, so that most lines are cut several times, otherwise 1 to 90. The
            // last length is the whole text.
            length = std::min(text.size(), length + 1 + size_t(random() % (seed % 3 == 0 ? 3 : 90)));
            lengths.push_back(length);
        }
        const std::string_view prefix = seed % 2 ? "#" : "";
        const Followed followed = Follow(text, lengths, prefix);
        const DataText whole = DataTextReader::Read(TextSource(text), text.size(), DataTextReader::Serial(text.size()),
                                                    NoProgress(), prefix).value();
        ASSERT_EQ(followed.rowCount, whole.rowCount) << "seed " << seed;
        EXPECT_EQ(followed.stopLine, whole.stopLine) << "seed " << seed;
        ASSERT_EQ(followed.columns.size(), whole.columns.size()) << "seed " << seed;
        for (size_t k = 0; k < whole.columns.size(); ++k)
            EXPECT_EQ(std::memcmp(followed.columns[k].data(), whole.columns[k].Data(), size_t(whole.rowCount) * sizeof(double)), 0)
                << "seed " << seed << ", column " << k;
    }
}

// A follower made from a read of the text cut anywhere, by any layout, goes on from the read's
// last line end without asking for a byte before it, and gives the rows of one read of the
// whole text.
TEST(DataTextFollower, FromAReadGoesOnAsOneRead)
{
    std::mt19937 random(13);
    const std::vector<Layout> layouts = CuttingLayouts();
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        const std::string text = RandomText(seed) + "\n";
        // The cut may be 0 or the full size, so a follower also starts from a read of nothing and
        // from a read of everything.
        const size_t cut = size_t(random() % (text.size() + 1));
        const std::string_view prefix = seed % 2 ? "#" : "";
        const std::string_view head = std::string_view(text).substr(0, cut);
        const DataText read = DataTextReader::Read(TextSource(head), head.size(), layouts[seed % layouts.size()],
                                                   NoProgress(), prefix).value();
        ASSERT_LE(read.linesLength, head.size()) << "seed " << seed;
        DataTextFollower follower(std::string(prefix), read);
        // The rows of complete lines the read took, then those the follower adds.
        std::vector<std::vector<double>> columns(size_t(read.linesJoined.ColumnCount()));
        // The read may also hold a row from a last line that was cut off. The follower reads that
        // line again from its start, so such a row is left out here: after "1 2\n3" only 1 2 is
        // kept, and the row of 3 comes from the follower.
        const int32_t complete = read.linesJoined.RowCount();
        for (size_t k = 0; k < columns.size(); ++k)
            columns[k].assign(read.columns[k].Data(), read.columns[k].Data() + complete);
        bool before = false;
        follower.Continue(
            [&](uint64_t offset, char* bytes, size_t count) {
                // Once true it stays true, so a single request before linesLength is enough to
                // fail the test at the end.
                before = before || offset < read.linesLength;
                text.copy(bytes, count, size_t(offset));
            },
            text.size(), [&](const DataTextPiece& rows) {
                columns.resize(size_t(rows.GetColumnCount()));
                for (int k = 0; k < rows.GetColumnCount(); ++k)
                    columns[size_t(k)].insert(columns[size_t(k)].end(), rows.GetColumn(k).begin(), rows.GetColumn(k).end());
            });
        EXPECT_FALSE(before) << "seed " << seed;
        const DataText whole = DataTextReader::Read(TextSource(text), text.size(), DataTextReader::Serial(text.size()),
                                                    NoProgress(), prefix).value();
        ASSERT_EQ(follower.RowCount(), whole.rowCount) << "seed " << seed;
        EXPECT_EQ(follower.StopLine(), whole.stopLine) << "seed " << seed;
        ASSERT_EQ(columns.size(), whole.columns.size()) << "seed " << seed;
        for (size_t k = 0; k < whole.columns.size(); ++k) {
            // These columns are joined from two sources, so their lengths are checked before as
            // many values are compared.
            ASSERT_EQ(columns[k].size(), size_t(whole.rowCount)) << "seed " << seed;
            EXPECT_EQ(std::memcmp(columns[k].data(), whole.columns[k].Data(), size_t(whole.rowCount) * sizeof(double)), 0)
                << "seed " << seed << ", column " << k;
        }
    }
}

// The last line waits for its end, a CR too; an overlong one ends the data at once.
TEST(DataTextFollower, AnUnfinishedLineWaits)
{
    // The mark takes bytes 0 to 2 and the first CR is byte 6. At length 7 that CR could still be
    // half of a CR LF, so no row is given; at 8 the 3 behind it settles the line. Length 11 again
    // ends on a CR, and the last step brings its LF and the 5, which waits without an end: two
    // rows.
    const std::string text = "\xEF\xBB\xBF" "1 2\r3 4\r\n5";
    EXPECT_EQ(Follow(text, {2}, "").rowCount, 0);
    EXPECT_EQ(Follow(text, {5, 6}, "").rowCount, 0);
    EXPECT_EQ(Follow(text, {7}, "").rowCount, 0);
    EXPECT_EQ(Follow(text, {8}, "").rowCount, 1);
    EXPECT_EQ(Follow(text, {10}, "").rowCount, 1);
    EXPECT_EQ(Follow(text, {3, 11, text.size()}, "").rowCount, 2);
    const std::string overlong = "1\n" + std::string(300, '2');
    const Followed followed = Follow(overlong, {overlong.size()}, "");
    EXPECT_EQ(followed.rowCount, 1);
    EXPECT_EQ(followed.stopLine, 2);
}

// The text is read once: every byte is asked for exactly once, from the start on.
TEST(DataTextReader, ReadsEachByteOnce)
{
    std::string text;
    for (int row = 0; row < 30000; ++row)
        text += std::to_string(row) + " " + std::to_string(row % 17) + "\n";
    for (const Layout& layout : {DataTextReader::Parallel(), Layout{300, 4000, 700, 4}}) {
        // The counters are atomic because several threads may ask for bytes at once. The vector
        // gets its full size here, as atomics can't be copied or moved when it grows.
        std::vector<std::atomic<int>> asked(text.size());
        const DataText read = DataTextReader::Read(
            [&](uint64_t offset, char* bytes, size_t count) {
                for (size_t i = 0; i < count; ++i)
                    ++asked[size_t(offset) + i];
                text.copy(bytes, count, size_t(offset));
            },
            text.size(), layout).value();
        EXPECT_EQ(read.rowCount, 30000);
        // A count of 0 would be a byte missed, 2 a byte read again.
        EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [](const std::atomic<int>& n) { return n == 1; }));
    }
}

// A text without a line break is judged on its first bytes, however long it is.
TEST(DataTextReader, ALineWithoutEndIsRefusedOnItsFirstBytes)
{
    constexpr uint64_t tenGiB = uint64_t(10) << 30;
    for (const std::string head : {"", "1 2\n", "x\r\n1 2\n3 4\n"}) {
        SCOPED_TRACE(head);
        std::atomic<uint64_t> bytesRead{0};
        const DataText read = DataTextReader::Read(
            [&](uint64_t offset, char* bytes, size_t count) {
                bytesRead += count;
                // The text is made up on request: the head, then sevens without end. Ten GiB can
                // thus be claimed without holding them.
                for (size_t i = 0; i < count; ++i)
                    bytes[i] = offset + i < head.size() ? head[size_t(offset + i)] : '7';
            },
            tenGiB).value();
        // No more than the first window may be asked for, which is enough to see a line over the
        // limit.
        EXPECT_LE(bytesRead.load(), DataTextReader::Parallel().firstWindow);
        EXPECT_EQ(read.rowCount, head.empty() ? 0 : head.size() / 4);
        EXPECT_EQ(read.stopLine, head.empty() ? 0 : std::count(head.begin(), head.end(), '\n') + 1);
    }
}

// Progress is told the bytes parsed, from the thread that started the read; stopped there, the
// read gives nothing, even when the stop comes with the last report.
TEST(DataTextReader, ProgressCountsTheBytesAndStops)
{
    std::string text;
    for (int row = 0; row < 50000; ++row)
        text += std::to_string(row) + " 1.5\n";
    // Checks each report as it comes in: it must arrive on the thread that made this object, and
    // the bytes done must never go down.
    class Recording final : public Progress {
    public:
        explicit Recording(int stopAfter) : stopAfter(stopAfter) {}
        bool Advance(int64_t done, int64_t total) override
        {
            EXPECT_EQ(std::this_thread::get_id(), owner);
            EXPECT_GE(done, last);
            last = done;
            this->total = total;
            // A negative stopAfter never stops the read. Otherwise that many reports are let
            // through and the next one returns false, so 0 stops at the first.
            return stopAfter < 0 || ++reports <= stopAfter;
        }
        const int stopAfter;
        const std::thread::id owner = std::this_thread::get_id();
        int reports = 0;
        int64_t last = 0;
        int64_t total = 0;
    };
    const Layout layout{4096, 4096, 4096, 3};
    Recording going(-1);
    const std::optional<DataText> read = DataTextReader::Read(TextSource(text), text.size(), layout, going);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rowCount, 50000);
    EXPECT_EQ(going.total, int64_t(text.size()));
    // The last report has to reach the full size, not just the start of the last piece.
    EXPECT_EQ(going.last, int64_t(text.size()));
    Recording stopping(0);
    EXPECT_FALSE(DataTextReader::Read(TextSource(text), text.size(), layout, stopping).has_value());
}

TEST(DataTextReader, AFailureOfTheSourcePassesThrough)
{
    const std::string text(1 << 20, '\n');
    for (const Layout& layout : {DataTextReader::Serial(text.size()), DataTextReader::Parallel()}) {
        // An exception that leaves a thread's own function ends the program, so the parallel read
        // has to hand a failure of its source over to the caller. Both layouts must give the same
        // Failure, with kind and cause unchanged.
        try {
            DataTextReader::Read([](uint64_t, char*, size_t) { ThrowFile(FileCause::Generic, "read"); }, text.size(),
                                 layout);
            // Reached only if Read returns although its source threw.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::File);
            EXPECT_EQ(failure.GetFileCause(), FileCause::Generic);
        }
    }
}

TEST(DataTextReader, AFileSourceSaysWhyItCannotRead)
{
    // A pipe has no positions, so a read at an offset fails with ESPIPE without needing a damaged
    // file.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    char byte = 0;
    try {
        FileSource(ends[0], "/data/run1.dat")(0, &byte, 1);
        ADD_FAILURE() << "a pipe read at an offset";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.GetFileCause(), FileCause::Generic);
        // The detail names the path given to FileSource, the operation and the system's text for
        // the error; the path is used for the message only, as the bytes come from the descriptor.
        EXPECT_EQ(failure.Detail(), std::string("/data/run1.dat: read: ") + std::strerror(ESPIPE));
    }
    ::close(ends[0]);
    ::close(ends[1]);
}
}
