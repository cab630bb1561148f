#include "data/DataTextPiece.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/TextToDouble.h"

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// Puts the first numbers of the line [at, lineEnd), at most limit, into values; returns how many.
// The bytes up to readableEnd may be read past the line (the fast decimal scan reads 16 at once).
// Inline: it is the per-line path of every row, folded into Parse.
inline int SplitNumbers(const char* at, const char* lineEnd, const char* readableEnd, int limit, double* values)
{
    int count = 0;
    while (count < limit) {
        while (at != lineEnd && IsSeparator(*at))
            ++at;
        if (at == lineEnd)
            break;
        double value = 0.0;
        const char* stop = ScanShortDecimal(at, lineEnd, readableEnd, value);
        if (stop && (stop == lineEnd || IsSeparator(*stop))) {
            values[count++] = value;
            at = stop;
            continue;
        }
        const char* start = at;
        while (at != lineEnd && !IsSeparator(*at))
            ++at;
        if (const auto number = TextToDouble({start, size_t(at - start)}))
            values[count++] = *number;
    }
    return count;
}
}

std::string_view CommentPrefixOf(std::string_view setting)
{
    const size_t first = setting.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : setting.substr(first);
}

bool IsCommentLine(const char* begin, const char* end, std::string_view prefix)
{
    if (prefix.empty())
        return false;
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    return size_t(end - begin) >= prefix.size() && std::memcmp(begin, prefix.data(), prefix.size()) == 0;
}

bool OnlyEmptyLines(const char* begin, const char* end, std::string_view prefix)
{
    for (const char* at = begin; at != end;) {
        const char* lineEnd = at;
        while (lineEnd != end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        const size_t length = size_t(lineEnd - at);
        if (length > DataTextPiece::MaxLineLength || (length > 0 && !IsCommentLine(at, lineEnd, prefix)))
            return false;
        if (lineEnd == end)
            break;
        at = lineEnd + 1;
        if (*lineEnd == '\r' && at != end && *at == '\n')
            ++at;
    }
    return true;
}

const char* FirstLineEnd(const char* begin, const char* end)
{
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size_t(end - begin)));
    const char* const before = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t(before - begin)));
    if (cr && cr + 1 != end)
        return cr + 1 == lf ? lf : cr;
    return lf;
}

const char* LastLineEnd(const char* begin, const char* end)
{
    if (begin == end)
        return nullptr;
    const auto* lf = static_cast<const char*>(memrchr(begin, '\n', size_t(end - begin)));
    const char* const after = lf ? lf + 1 : begin;
    // A CR after the last LF and before end - 1 is followed by a byte that is not an LF.
    if (after == end)
        return lf;
    const auto* cr = static_cast<const char*>(memrchr(after, '\r', size_t(end - 1 - after)));
    return cr ? cr : lf;
}

void DataTextPiece::Parse(const char* begin, const char* end, int count, std::string_view commentPrefix)
{
    const std::string_view prefix = CommentPrefixOf(commentPrefix);
    const bool findFirst = count == 0;
    const int limit = findFirst ? MaxColumns : count;
    columnCount = count;
    // Room for rows of 8 bytes at once: growing the columns row by row would map and unmap
    // large blocks, which stalls every other thread of the process.
    const size_t rows = findFirst ? 1 : size_t(end - begin) / 8 + 1;
    for (int k = 0; k < limit; ++k) {
        columns[size_t(k)].clear();
        columns[size_t(k)].reserve(rows);
    }
    rowCount = 0;
    leadingTexts = trailingTexts = 0;
    leadingTextLines = {};
    stop = Stop::None;
    stopLine = 0;
    restEmpty = false;

    // The longest line with a CR and the LF after it: a line whose end is not among these bytes
    // is overlong, unless the text ends first.
    constexpr size_t window = MaxLineLength + 2;
    const char* const readableEnd = end + Padding;
    double values[MaxColumns];
    int texts = 0;  // text lines since the piece's start or the last row
    int64_t line = 0;
    const char* at = begin;
    while (at != end) {
        ++line;
        const char* const start = at;
        const size_t left = size_t(end - at);
        const char* const scanned = start + std::min(left, window);
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(scanned - start)));
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', size_t((lf ? lf : scanned) - start)));
        size_t length = left;
        if (cr) {
            length = size_t(cr - start);
            at = cr + 1 == lf ? lf + 1 : cr + 1;
        } else if (lf) {
            length = size_t(lf - start);
            at = lf + 1;
        } else {
            at = end;
        }
        if (length > MaxLineLength) {
            stop = Stop::Overlong;
            stopLine = line;
            at = start;
            break;
        }
        if (length == 0 || IsCommentLine(start, start + length, prefix))
            continue;
        const int numbers = SplitNumbers(start, start + length, readableEnd, limit, values);
        if (numbers == 0) {
            if (rowCount == 0)
                leadingTextLines[size_t(texts)] = line;
            if (++texts == LinesPerRow) {
                stop = Stop::FourthText;
                stopLine = line;
                restEmpty = OnlyEmptyLines(at, end, prefix);
                break;
            }
            continue;
        }
        if (rowCount == 0)
            leadingTexts = texts;
        texts = 0;
        if (findFirst)
            columnCount = numbers;
        std::fill(values + numbers, values + columnCount, 0.0);
        for (int k = 0; k < columnCount; ++k)
            columns[size_t(k)].push_back(values[k]);
        ++rowCount;
        if (findFirst)
            break;
    }
    if (rowCount == 0)
        leadingTexts = texts;
    else if (stop == Stop::None)
        trailingTexts = texts;
    lineCount = line;
    parsedEnd = at;
}
