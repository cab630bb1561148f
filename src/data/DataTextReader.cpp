#include "data/DataTextReader.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "data/TextToDouble.h"

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }
}

bool DataTextReader::NextLine(std::string_view& line)
{
    while (position < text.size()) {
        const char* start = text.data() + position;
        const size_t left = text.size() - position;
        // The longest line that fits, with a CR and the LF after it.
        const size_t window = std::min(left, MaxLineLength + 2);
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', window));
        size_t length = 0;
        size_t consumed = 0;
        if (lf) {
            length = size_t(lf - start);
            consumed = length + 1;
            if (length > 0 && start[length - 1] == '\r')
                --length;
        } else {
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

int DataTextReader::SplitNumbers(std::string_view line, int limit)
{
    const char* const lineEnd = line.data() + line.size();
    const char* const readableEnd = text.data() + text.size();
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
    columnCount = FindRow(MaxColumns);
    return columnCount > 0;
}

bool DataTextReader::NextRow()
{
    assert(columnCount > 0 && "DataTextReader::NextRow: read the first row before the next ones");
    return FindRow(columnCount) > 0;
}

bool DataTextReader::AtEnd() const
{
    for (size_t at = position; at < text.size(); ++at) {
        const bool lineEnd = text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
        if (!lineEnd)
            return false;
    }
    return true;
}
