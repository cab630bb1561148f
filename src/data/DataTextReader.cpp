#include "data/DataTextReader.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "data/TextToDouble.h"

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// Bytes after the buffer that the number scan may read past the end of a line.
constexpr size_t Padding = 16;
}

DataTextReader::DataTextReader(Source source, size_t bufferSize)
    : source(std::move(source)), buffer(bufferSize + Padding), bufferSize(bufferSize)
{
    assert(bufferSize >= MinBufferSize && "DataTextReader: the buffer must hold a longest line with its line end");
}

DataTextReader::DataTextReader(std::string_view text, size_t bufferSize)
    : DataTextReader(
          [text](char* piece, size_t capacity) mutable {
              const size_t count = text.copy(piece, capacity);
              text.remove_prefix(count);
              return count;
          },
          bufferSize)
{
}

bool DataTextReader::Refill()
{
    if (sourceEnded)
        return false;
    const size_t unread = filled - position;
    std::memmove(buffer.data(), buffer.data() + position, unread);
    position = 0;
    filled = unread;
    bool grown = false;
    while (filled < bufferSize) {
        const size_t count = source(buffer.data() + filled, bufferSize - filled);
        if (count == 0) {
            sourceEnded = true;
            break;
        }
        filled += count;
        grown = true;
    }
    return grown;
}

// Available, NextLine and SplitNumbers are the per-line path of every row; declaring them inline
// lets the compiler fold them into FindRow, which makes a large read about 7 % faster.
inline size_t DataTextReader::Available(size_t count)
{
    if (filled - position < count)
        Refill();
    return filled - position;
}

inline bool DataTextReader::NextLine(std::string_view& line)
{
    // The longest line that fits, with a CR and the LF after it.
    constexpr size_t window = MaxLineLength + 2;
    while (const size_t left = Available(window)) {
        const char* start = buffer.data() + position;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', std::min(left, window)));
        size_t length = 0;
        size_t consumed = 0;
        if (lf) {
            length = size_t(lf - start);
            consumed = length + 1;
            if (length > 0 && start[length - 1] == '\r')
                --length;
        } else {
            // Fewer bytes than a window are left only at the end of the text: the last line.
            length = consumed = left;
        }
        if (length > MaxLineLength)
            return false;
        position += consumed;
        if (length > 0) {
            line = {start, length};
            return true;
        }
    }
    return false;
}

inline int DataTextReader::SplitNumbers(std::string_view line, int limit)
{
    const char* const lineEnd = line.data() + line.size();
    const char* const readableEnd = buffer.data() + buffer.size();
    int count = 0;
    const char* at = line.data();
    while (count < limit) {
        while (at != lineEnd && IsSeparator(*at))
            ++at;
        if (at == lineEnd)
            break;
        double value = 0.0;
        const char* stop = ScanShortDecimal(at, lineEnd, readableEnd, value);
        if (stop && (stop == lineEnd || IsSeparator(*stop))) {
            values[size_t(count++)] = value;
            at = stop;
            continue;
        }
        const char* start = at;
        while (at != lineEnd && !IsSeparator(*at))
            ++at;
        if (const auto number = TextToDouble({start, size_t(at - start)}))
            values[size_t(count++)] = *number;
    }
    return count;
}

int DataTextReader::FindRow(int limit)
{
    if (finished)
        return 0;
    std::string_view line;
    for (int tried = 0; tried < LinesPerRow && NextLine(line); ++tried) {
        const int count = SplitNumbers(line, limit);
        if (count > 0) {
            std::fill(values.begin() + count, values.begin() + limit, 0.0);
            return count;
        }
    }
    finished = true;
    return 0;
}

bool DataTextReader::FirstRow()
{
    assert(columnCount == 0 && !finished && "DataTextReader::FirstRow: call it once, before NextRow");
    // The UTF-8 byte-order mark that editors on other desktops put before the text.
    if (Available(3) >= 3 && std::memcmp(buffer.data() + position, "\xEF\xBB\xBF", 3) == 0)
        position += 3;
    columnCount = FindRow(MaxColumns);
    return columnCount > 0;
}

bool DataTextReader::NextRow()
{
    assert(columnCount > 0 && "DataTextReader::NextRow: read the first row before the next ones");
    return FindRow(columnCount) > 0;
}

bool DataTextReader::AtEnd()
{
    while (const size_t left = Available(2)) {
        if (buffer[position] == '\n')
            position += 1;
        else if (left >= 2 && buffer[position] == '\r' && buffer[position + 1] == '\n')
            position += 2;
        else
            return false;
    }
    return true;
}
