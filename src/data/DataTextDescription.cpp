/*
 * Reads the opening lines of a data text, records how each one is taken, and turns those records
 * into readable text. DescribeDataHead draws lines from a LineSource, has a DataTextPiece parse
 * each one by itself and picks the line's kind from what the piece reports; DescribeFileHead does
 * the same for a path. The first row found fixes the column count used for the lines after it. The
 * text functions work from the finished records, with the total row count and the stop line handed
 * in by their caller.
 */
#include "data/DataTextDescription.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DataTextPiece.h"
#include "data/TextToDouble.h"
#include "base/Failure.h"

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// A run of separators counts as one, so "1,,2" gives two tokens and no empty one. The tokens are
// views into line and hold only while its characters stay in place.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at]))
            ++at;
        const size_t start = at;
        while (at < line.size() && !IsSeparator(line[at]))
            ++at;
        if (at > start)
            tokens.push_back(line.substr(start, at - start));
    }
    return tokens;
}

// Whether a token that is no number stands before one of the first limit numbers of line.
bool WordBeforeNumber(std::string_view line, int limit)
{
    // Words behind the last counted number do not matter: with limit 2, "1 b 2" gives true and "1
    // 2 b" gives false.
    bool word = false;
    int numbers = 0;
    for (const std::string_view token : Tokens(line)) {
        if (numbers == limit)
            break;
        if (!TextToDouble(token)) {
            word = true;
        } else {
            if (word)
                return true;
            ++numbers;
        }
    }
    return false;
}

// The lines of a text read from its start in windows, each with its line end (LF, CR LF or a
// lone CR) left out; a line without an end within MinWindow bytes is handed over as it is, cut.
class LineSource {
public:
    // Keeps a reference to source, which must therefore outlive this object.
    LineSource(const DataTextReader::Source& source, uint64_t length) : source(source), length(length) {}

    // The next line; false at the end of the text.
    bool Next(std::string& line)
    {
        for (;;) {
            // Taken afresh on each turn, because Fill moves the bytes and may reallocate them.
            const char* const begin = bytes.data() + at;
            const char* const end = bytes.data() + bytes.size();
            const auto* lineEnd = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
            const bool more = offset < length;
            // A CR at the end of the bytes read may be the start of a CR LF pair.
            if (lineEnd != end && !(*lineEnd == '\r' && lineEnd + 1 == end && more)) {
                line.assign(begin, lineEnd);
                at = size_t(lineEnd - bytes.data()) + 1;
                if (*lineEnd == '\r' && at < bytes.size() && bytes[at] == '\n')
                    ++at;
                return true;
            }
            // Reached without a usable line end: the line is either too long to wait for or the
            // last of the text. A text that finishes with a line end leaves nothing here, so no
            // extra empty line follows it.
            if (size_t(end - begin) >= DataTextReader::MinWindow || !more) {
                if (begin == end)
                    return false;
                line.assign(begin, std::min(end, begin + DataTextReader::MinWindow));
                at = bytes.size();
                return true;
            }
            // Only reached while part of the text is unread, so each call adds at least one byte
            // and the loop comes to an end.
            Fill();
        }
    }

private:
    void Fill()
    {
        // The unfinished line moves to the front and the next window is put behind it. Next calls
        // this with fewer than MinWindow bytes left over, which bounds the buffer.
        bytes.erase(0, at);
        at = 0;
        const size_t count = size_t(std::min<uint64_t>(Window, length - offset));
        const size_t kept = bytes.size();
        bytes.resize(kept + count);
        source(offset, bytes.data() + kept, count);
        // The byte-order mark that editors on other desktops put before the text.
        if (offset == 0 && bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0)
            at = 3;
        // Advanced last, since offset 0 marks the first window in the check above.
        offset += count;
    }

    static constexpr size_t Window = 64 * 1024;
    const DataTextReader::Source& source;
    const uint64_t length;
    // The position in the text of the first byte not yet read.
    uint64_t offset = 0;
    std::string bytes;
    // The index in bytes of the first byte not yet handed out.
    size_t at = 0;
};
}

DataTextHead DescribeDataHead(const DataTextReader::Source& source, uint64_t length, std::string_view commentPrefix,
                              size_t maxLines)
{
    const std::string_view prefix = CommentPrefixOf(commentPrefix);
    DataTextHead head;
    LineSource lines(source, length);
    DataTextPiece piece;
    std::string text;
    std::string padded;
    int texts = 0;  // lines without numbers since the last row
    int32_t rows = 0;
    std::string headerText;  // the nearest text line before the first row
    for (int64_t number = 1; lines.Next(text); ++number) {
        DescribedLine line;
        line.number = number;
        line.row = rows;
        // Parse gets the end of the line itself; the zero bytes stand behind that end.
        padded.assign(text);
        padded.append(DataTextPiece::Padding, '\0');
        piece.Parse(padded.data(), padded.data() + text.size(), head.columnCount, prefix);
        if (piece.GetStop() == DataTextPiece::Stop::Overlong) {
            line.kind = DescribedLine::Kind::Overlong;
        } else if (piece.GetRowCount() == 1) {
            line.kind = DescribedLine::Kind::Row;
            if (head.columnCount == 0) {
                head.columnCount = piece.GetColumnCount();
                head.firstDataLine = number;
                // The header names the columns only when its word count matches: "time [s], y" has
                // three tokens and gives a two-column text no names.
                const std::vector<std::string_view> names = Tokens(headerText);
                if (!headerText.empty() && int(names.size()) == head.columnCount)
                    head.columnNames.assign(names.begin(), names.end());
            }
            line.row = ++rows;
            for (int k = 0; k < head.columnCount; ++k)
                line.values.push_back(piece.GetColumn(k)[0]);
            line.wordsSkipped = WordBeforeNumber(text, head.columnCount);
            texts = 0;
        } else if (piece.GetLeadingTexts() == 1) {
            // Only a row sets the count back to 0. Empty and comment lines leave it alone, so text
            // lines separated by them still add up to the stop.
            line.kind = ++texts == DataTextPiece::LinesPerRow ? DescribedLine::Kind::FourthText : DescribedLine::Kind::Text;
            if (head.columnCount == 0)
                headerText = text;
        } else {
            line.kind = IsCommentLine(text.data(), text.data() + text.size(), prefix) ? DescribedLine::Kind::Comment
                                                                                      : DescribedLine::Kind::Empty;
        }
        // A line whose end was found within the bytes read can be longer than MinWindow; the
        // record keeps no more than that. Moving text away is fine because Next assigns it anew.
        text.resize(std::min(text.size(), DataTextReader::MinWindow));
        line.text = std::move(text);
        const bool ends = line.kind == DescribedLine::Kind::Overlong || line.kind == DescribedLine::Kind::FourthText;
        if (head.lines.size() < maxLines)
            head.lines.push_back(std::move(line));
        if (ends || (head.lines.size() >= maxLines && head.columnCount > 0))
            break;
    }
    return head;
}

DataTextHead DescribeFileHead(const std::string& path, std::string_view commentPrefix)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowFile(FileCause::Generic, path + ": " + std::strerror(errno));
    // Closes the descriptor on return and when an exception leaves the function.
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        ThrowFile(FileCause::Generic, path + ": fstat: " + std::strerror(errno));
    // Only a regular file has a size that can serve as the length of the text.
    if (!S_ISREG(status.st_mode))
        ThrowFile(FileCause::Generic, path + ": not a regular file");
    return DescribeDataHead(FileSource(fd, path), uint64_t(status.st_size), commentPrefix);
}

std::string DescribedValueText(double value)
{
    // The shortest form that reads back as the same double takes at most 24 characters, so the
    // conversion always fits.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

namespace {
constexpr std::string_view WordsSkipped = " (words skipped, numbers moved left)";
}

std::string LineReading(const DescribedLine& line)
{
    if (line.kind != DescribedLine::Kind::Row)
        return LineKindText(line);
    std::string text = "row " + std::to_string(line.row) + ":";
    for (size_t k = 0; k < line.values.size(); ++k)
        text += (k ? ", " : " ") + DescribedValueText(line.values[k]);
    return line.wordsSkipped ? text + std::string(WordsSkipped) : text;
}

std::string LineKindText(const DescribedLine& line)
{
    switch (line.kind) {
    case DescribedLine::Kind::Row: {
        const std::string text = "row " + std::to_string(line.row);
        return line.wordsSkipped ? text + std::string(WordsSkipped) : text;
    }
    case DescribedLine::Kind::Text: return "title or comment line";
    case DescribedLine::Kind::Comment: return "comment line, skipped";
    case DescribedLine::Kind::Empty: return "empty line, skipped";
    case DescribedLine::Kind::FourthText: return "the data stop: a fourth line without numbers in a row";
    case DescribedLine::Kind::Overlong:
        return "the data stop: longer than " + std::to_string(DataTextPiece::MaxLineLength) + " characters";
    }
    return {};
}

// A stopLine of 0 or less means that no stop is mentioned.
std::string DataSummary(const DataTextHead& head, int32_t rowCount, int64_t stopLine)
{
    if (head.columnCount == 0)
        return "no row of numbers";
    std::string text = "rows: " + std::to_string(rowCount) + ", columns: " + std::to_string(head.columnCount) +
                       ", first line of data: " + std::to_string(head.firstDataLine);
    if (stopLine > 0)
        text += ", the data stop at line " + std::to_string(stopLine);
    return text;
}

// k counts from 1. With the names x and y, 2 gives "2: y" and 3 gives just "3".
std::string ColumnChoiceText(const DataTextHead& head, int k)
{
    if (k < 1 || size_t(k) > head.columnNames.size())
        return std::to_string(k);
    return std::to_string(k) + ": " + head.columnNames[size_t(k - 1)];
}

std::string DescriptionReport(const DataTextHead& head, int32_t rowCount, int64_t stopLine)
{
    std::string report;
    for (const DescribedLine& line : head.lines) {
        std::string number = std::to_string(line.number);
        report += std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') + number + "  " + LineReading(line);
        report += line.text.empty() ? "\n" : "  |" + line.text + "\n";
    }
    return report + DataSummary(head, rowCount, stopLine) + "\n";
}
