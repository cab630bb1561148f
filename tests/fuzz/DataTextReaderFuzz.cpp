// Parses the input as the text of a data file. The first byte chooses how the reader cuts the text
// (the size of its first window and of its pieces, so that cuts fall anywhere in the text), the
// other bytes are the text.
// Both without a comment prefix and with "#". The text with an LF after it is also followed as it
// grows, cut every few bytes (the first byte says how many), which must give the rows of one read.
// Aborts when the rows differ from those read serially as one piece, when a token converts
// otherwise than strtod in the C locale converts it, when the sorted access of the first column
// of the rows breaks its contract, when the reader tells its progress outside the sink's contract,
// or when a read that its progress stopped gives rows (or one it did not stop gives none).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Progress.h"
#include "data/DataColumn.h"
#include "data/DataTextFollower.h"
#include "data/DataTextReader.h"
#include "data/TextToDouble.h"

namespace {
void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "DataTextReaderFuzz: %s\n", what);
        std::abort();
    }
}

struct Reading {
    std::vector<double> values;  // the rows one after the other
    int columns = 0;
    int64_t stopLine = 0;
};

// A sink that checks what the reader tells it: total the text's length, done within it and never
// falling back, told on the thread that reads; answers stop on call stopAt (from 1; 0: never).
class CheckedProgress final : public Progress {
public:
    CheckedProgress(size_t length, int stopAt) : length(int64_t(length)), stopAt(stopAt) {}
    bool Advance(int64_t done, int64_t total) override
    {
        Require(total == length && last <= done && done <= total, "progress told outside 0 <= done <= total");
        Require(std::this_thread::get_id() == reader, "progress told on another thread than the reader's");
        last = done;
        answeredStop = ++calls == stopAt;
        return !answeredStop;
    }
    bool answeredStop = false;

private:
    const int64_t length;
    const int stopAt;
    const std::thread::id reader = std::this_thread::get_id();
    int64_t last = 0;
    int calls = 0;
};

std::optional<Reading> Read(std::string_view text, const DataTextReader::Layout& layout, Progress& progress,
                            std::string_view commentPrefix)
{
    const std::optional<DataText> got = DataTextReader::Read(
        [text](uint64_t offset, char* bytes, size_t count) { text.copy(bytes, count, size_t(offset)); }, text.size(),
        layout, progress, commentPrefix);
    if (!got)
        return std::nullopt;
    const DataText& read = *got;
    Reading reading;
    reading.columns = int(read.columns.size());
    reading.stopLine = read.stopLine;
    for (int32_t r = 0; r < read.rowCount; ++r)
        for (const ValueBlock& column : read.columns)
            reading.values.push_back(column.Data()[r]);
    return reading;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameReading(const Reading& a, const Reading& b)
{
    return a.columns == b.columns && a.stopLine == b.stopLine && SameBits(a.values, b.values);
}

void CheckTokens(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of(std::string_view(",\t \n", 4), at), text.size());
        const std::string token(text.substr(at, end - at));
        at = end + 1;
        if (token.empty())
            continue;
        const std::optional<double> converted = TextToDouble(token);
        char* stop = nullptr;
        const double expected = std::strtod(token.c_str(), &stop);
        const bool whole = stop == token.c_str() + token.size();
        Require(converted.has_value() == whole, "a token taken otherwise than strtod takes it");
        Require(!whole || std::memcmp(&*converted, &expected, sizeof expected) == 0, "a token converted otherwise than by strtod");
    }
}

void CheckColumn(const std::vector<double>& values)
{
    const DataColumn column(values);
    const auto index = column.GetSortIndex();
    std::vector<int32_t> rows(index.begin(), index.end());
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < rows.size(); ++i)
        Require(rows[i] == int32_t(i) + 1, "the sort index is no permutation of the rows");

    std::vector<double> numbers;
    std::copy_if(values.begin(), values.end(), std::back_inserter(numbers), [](double v) { return !std::isnan(v); });
    std::sort(numbers.begin(), numbers.end());
    if (numbers.empty())
        return;
    const double x1 = numbers.front() + (numbers.back() - numbers.front()) / 3;
    const double x2 = values.back();
    std::vector<double> within;
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(within), [&](double v) { return x1 <= v && v <= x2; });
    const IndexedValues range = column.GetRange(x1, x2);
    Require(range.values == within, "GetRange other than the values within");
    Require(SameBits(column.Gather(range.rows), range.values), "GetRange rows that do not hold its values");
    const int32_t position = column.Locate(x1);
    Require(position >= 0 && position < int32_t(numbers.size()), "Locate outside the numbers");
    const IndexedValues neighbour = column.FindNeighbours(1, x1);
    Require(neighbour.values.size() == 1 && !std::isnan(neighbour.values[0]), "FindNeighbours(1) gave no number");
}

// Reads text cut by layout and serially, with commentPrefix, checking what they give; the serial
// reading.
Reading CheckReads(std::string_view text, const DataTextReader::Layout& layout, std::string_view commentPrefix)
{
    CheckedProgress going(text.size(), 0);
    const std::optional<Reading> pieces = Read(text, layout, going, commentPrefix);
    CheckedProgress serialGoing(text.size(), 0);
    const std::optional<Reading> whole = Read(text, DataTextReader::Serial(text.size()), serialGoing, commentPrefix);
    Require(pieces && whole, "a read that its progress did not stop gave no rows");
    Require(SameReading(*pieces, *whole), "cutting the text changed the rows");
    CheckedProgress stopping(text.size(), 1);
    const std::optional<Reading> stopped = Read(text, layout, stopping, commentPrefix);
    Require(stopped.has_value() != stopping.answeredStop, "a read that its progress stopped gave rows, or one it did not stop gave none");
    Require(!stopped || SameReading(*stopped, *whole), "a read that its progress did not stop changed the rows");
    return *whole;
}
}

// Follows text grown step bytes at a time and requires the rows of one read of it.
void CheckFollowed(const std::string& text, size_t step, std::string_view commentPrefix)
{
    DataTextFollower follower{std::string(commentPrefix)};
    std::vector<std::vector<double>> columns;
    for (size_t length = std::min(step, text.size());; length = std::min(length + step, text.size())) {
        const std::string_view grown(text.data(), length);
        follower.Continue([grown](uint64_t offset, char* bytes, size_t count) { grown.copy(bytes, count, size_t(offset)); },
                          length, [&](const DataTextPiece& rows) {
                              columns.resize(size_t(rows.GetColumnCount()));
                              for (int k = 0; k < rows.GetColumnCount(); ++k)
                                  columns[size_t(k)].insert(columns[size_t(k)].end(), rows.GetColumn(k).begin(),
                                                            rows.GetColumn(k).end());
                          });
        if (length == text.size())
            break;
    }
    Reading followed;
    followed.columns = int(columns.size());
    followed.stopLine = follower.StopLine();
    for (int32_t r = 0; r < follower.RowCount(); ++r)
        for (const std::vector<double>& column : columns)
            followed.values.push_back(column[size_t(r)]);
    CheckedProgress going(text.size(), 0);
    const std::optional<Reading> whole = Read(text, DataTextReader::Serial(text.size()), going, commentPrefix);
    Require(whole && SameReading(followed, *whole), "following the growing text changed the rows");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t window = 3 + data[0] % 16 * 20;
    const DataTextReader::Layout layout{window, window * 2, size_t(1 + data[0] / 16 * 3), 1 + data[0] % 3};
    const Reading whole = CheckReads(text, layout, "");
    CheckReads(text, layout, "#");
    const std::string complete = std::string(text) + "\n";
    const size_t step = 1 + data[0] % 37;
    CheckFollowed(complete, step, "");
    CheckFollowed(complete, step, "#");
    CheckTokens(text);
    if (whole.columns > 0) {
        std::vector<double> first;
        for (size_t i = 0; i < whole.values.size(); i += size_t(whole.columns))
            first.push_back(whole.values[i]);
        CheckColumn(first);
    }
    return 0;
}
