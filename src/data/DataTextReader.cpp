#include "data/DataTextReader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unistd.h>
#include <utility>

#include "base/Failure.h"
#include "base/ParallelFor.h"
#include "data/DataTextJoin.h"

namespace {
using Stop = DataTextPiece::Stop;
constexpr int LinesPerRow = DataTextPiece::LinesPerRow;
constexpr size_t Padding = DataTextPiece::Padding;

// The line that runs on from one piece of text into the next, put together from the pieces'
// ends. Of an overlong line only the first bytes are kept: enough to tell it is overlong.
class CrossingLine {
public:
    void Append(const char* begin, const char* end)
    {
        const size_t count = size_t(end - begin);
        std::copy_n(begin, std::min(count, bytes.size() - Padding - kept), bytes.data() + kept);
        kept = std::min(kept + count, bytes.size() - Padding);
    }
    bool IsEmpty() const { return kept == 0; }
    // The bytes kept: all of a line that is not overlong.
    size_t Size() const { return kept; }
    // Ends with a CR, which ends the line unless an LF follows.
    bool EndsWithCr() const { return kept > 0 && bytes[kept - 1] == '\r'; }
    // Overlong however it ends: as many bytes as the longest line with CR and LF, and no LF (a
    // crossing line holds no other line end).
    bool IsOverlong() const { return kept >= DataTextReader::MinWindow && !std::memchr(bytes.data(), '\n', kept); }
    // Parses the line (with its line end, or the last of the text) and empties it.
    void Parse(DataTextPiece& piece, int columnCount, std::string_view commentPrefix)
    {
        std::fill_n(bytes.data() + kept, Padding, '\0');
        piece.Parse(bytes.data(), bytes.data() + kept, columnCount, commentPrefix);
        kept = 0;
    }

private:
    std::array<char, DataTextReader::MinWindow + 1 + Padding> bytes{};
    size_t kept = 0;
};

// Keeps the bytes of [begin, end) that can matter for a crossing line: at most MinWindow + 1.
void AssignCapped(std::string& to, const char* begin, const char* end)
{
    to.assign(begin, std::min<size_t>(size_t(end - begin), DataTextReader::MinWindow + 1));
}

// A piece of the text read and parsed on a thread: the ends of its first and last line, which
// may run on from and into its neighbours, and the whole lines between them. A CR at the piece's
// end stays in the tail: the next piece tells whether it ends a line.
struct PieceText {
    std::string head;  // up to its first line end included, or all of a piece without (capped)
    bool hasLineEnd = false;
    DataTextPiece body;
    std::string tail;  // after its last line end (capped)
    // Set by the join: the rows at which the crossing line before the body (its values kept
    // here) and the body's rows go into the columns; -1 when they are no rows of the data.
    int32_t crossingRow = -1;
    std::array<double, DataTextPiece::MaxColumns> crossingValues{};
    int32_t bodyFirst = -1;

    // Parses the piece [begin, end), whose Padding bytes after end must be readable.
    void Parse(const char* begin, const char* end, int columnCount, std::string_view commentPrefix)
    {
        const char* const first = FirstLineEnd(begin, end);
        hasLineEnd = first != nullptr;
        if (!first) {
            AssignCapped(head, begin, end);
            tail.clear();
            return;
        }
        AssignCapped(head, begin, first + 1);
        const char* const last = LastLineEnd(first, end);
        body.Parse(first + 1, last + 1, columnCount, commentPrefix);
        AssignCapped(tail, last + 1, end);
    }
};

// Calls action when the scope is left by an exception.
template <class Action>
class OnUnwind {
public:
    explicit OnUnwind(Action action) : action(std::move(action)) {}
    ~OnUnwind()
    {
        if (std::uncaught_exceptions() > exceptions)
            action();
    }
    OnUnwind(const OnUnwind&) = delete;
    OnUnwind& operator=(const OnUnwind&) = delete;

private:
    Action action;
    int exceptions = std::uncaught_exceptions();
};

// The text's rows as they are taken, the columns they go to, and what joins them.
class Reading {
public:
    Reading(const DataTextReader::Source& source, uint64_t length, const DataTextReader::Layout& layout,
            Progress& progress, std::string_view commentPrefix)
        : source(source), length(length), layout(layout), progress(progress), commentPrefix(commentPrefix)
    {
    }

    // Nothing when progress answered stop.
    std::optional<DataText> Read();

private:
    // The first windows on this thread, line by line, until the first row sets the column count.
    void ReadHead();
    // The rest of the text in pieces on the layout's threads; false when progress answered stop.
    bool ReadPieces();
    // Joins the lines of [begin, end) that follow the crossing line, parsing them here, then
    // keeps their unfinished last line.
    void JoinHere(const char* begin, const char* end);
    // Joins the crossing line when it is complete (ends with a line end, is overlong, or is the
    // last line of the text) and writes its row, if it is one.
    void JoinCrossing();
    // Joins the crossing line when it ends with a CR and the text goes on with next, not an LF.
    void EndCrossingAtCr(char next);
    // The same, leaving the row in line; true when the line is a row of the data.
    bool JoinCrossingLine();
    // Adds bytes without line end to the crossing line; joins it at once when that makes it
    // overlong.
    void KeepUnfinished(const char* begin, const char* end);
    // Joins a piece parsed on a thread, in order, and sets where its rows go; true when it has
    // rows for the columns, which the caller copies (outside the join: the first write to a
    // column page waits for the kernel to clear it).
    bool JoinPiece(PieceText& piece);
    // Joins piece, parsed here, and writes its rows from the row first on.
    void Take(const DataTextPiece& piece, int32_t first);
    // Writes the rows of piece into the columns from the row first on.
    void Write(const DataTextPiece& piece, int32_t first);
    // Makes room in the columns for rows values, hoped for or as many as memory allows (at least
    // rows), before a piece's rows are copied in.
    void Reserve(int64_t rows, int64_t hoped = 0);

    const DataTextReader::Source& source;
    const uint64_t length;
    const DataTextReader::Layout layout;
    Progress& progress;
    const std::string_view commentPrefix;
    uint64_t offset = 0;  // of the first byte not read
    DataTextJoin join;
    CrossingLine crossing;
    DataTextPiece line;  // the crossing line, parsed
    DataTextPiece here;  // lines parsed on this thread
    std::vector<ValueBlock> columns;
    int64_t capacity = 0;
    // Held while a thread copies rows into the columns; Reserve takes it alone to move them.
    std::shared_mutex columnsLock;
};

std::optional<DataText> Reading::Read()
{
    ReadHead();
    if (!join.Ended() && offset < length && !ReadPieces())
        return std::nullopt;
    DataText text;
    text.linesJoined = join;
    text.linesLength = length - crossing.Size();
    if (!join.Ended() && !crossing.IsEmpty())
        JoinCrossing();  // the last line, without LF
    text.rowCount = join.RowCount();
    text.stopLine = join.StopLine();
    if (text.rowCount > 0) {
        for (ValueBlock& column : columns)
            if (!column.Resize(text.rowCount))
                ThrowMemory("columns of " + std::to_string(text.rowCount) + " rows");
        text.columns = std::move(columns);
    }
    return text;
}

void Reading::Reserve(int64_t rows, int64_t hoped)
{
    if (rows <= capacity)
        return;
    int64_t wanted = std::min<int64_t>(std::max({rows, hoped, capacity * 2}), INT32_MAX);
    const std::unique_lock<std::shared_mutex> alone(columnsLock);
    if (columns.empty())
        columns.resize(size_t(join.ColumnCount()));
    for (;;) {
        const bool all = std::all_of(columns.begin(), columns.end(), [&](ValueBlock& column) {
            return column.Count() >= wanted || column.Resize(int32_t(wanted));
        });
        if (all)
            break;
        if (wanted == rows)
            ThrowMemory(std::to_string(columns.size()) + " columns of " + std::to_string(rows) + " rows");
        wanted = std::max(rows, wanted / 2);
    }
    capacity = wanted;
}

void Reading::Take(const DataTextPiece& piece, int32_t first)
{
    if (join.Add(piece) == 0)
        return;
    Reserve(join.RowCount());
    Write(piece, first);
}

void Reading::Write(const DataTextPiece& piece, int32_t first)
{
    for (int k = 0; k < join.ColumnCount(); ++k)
        std::copy(piece.GetColumn(k).begin(), piece.GetColumn(k).end(), columns[size_t(k)].Data() + first);
}

bool Reading::JoinCrossingLine()
{
    crossing.Parse(line, join.ColumnCount(), commentPrefix);
    if (join.Add(line) == 0)
        return false;
    Reserve(join.RowCount());
    return true;
}

void Reading::JoinCrossing()
{
    if (JoinCrossingLine())
        Write(line, join.RowCount() - 1);
}

void Reading::EndCrossingAtCr(char next)
{
    if (next != '\n' && crossing.EndsWithCr())
        JoinCrossing();
}

void Reading::KeepUnfinished(const char* begin, const char* end)
{
    crossing.Append(begin, end);
    if (crossing.IsOverlong())
        JoinCrossing();
}

void Reading::JoinHere(const char* begin, const char* end)
{
    if (begin == end)
        return;
    EndCrossingAtCr(*begin);
    if (join.Ended())
        return;
    const char* const first = FirstLineEnd(begin, end);
    if (!first) {
        KeepUnfinished(begin, end);
        return;
    }
    crossing.Append(begin, first + 1);
    JoinCrossing();
    const char* const last = LastLineEnd(first, end);
    const char* at = first + 1;
    while (at != last + 1 && !join.Ended()) {
        here.Parse(at, last + 1, join.ColumnCount(), commentPrefix);
        Take(here, join.RowCount());
        at = here.GetEnd();
        if (here.GetStop() != Stop::None)
            break;
    }
    if (!join.Ended())
        KeepUnfinished(last + 1, end);
}

void Reading::ReadHead()
{
    const size_t largest = size_t(std::min<uint64_t>(length, layout.largestWindow));
    const std::unique_ptr<char[]> buffer(new char[largest + Padding]);
    size_t window = layout.firstWindow;
    bool first = true;
    while (join.ColumnCount() == 0 && !join.Ended() && offset < length) {
        const size_t count = size_t(std::min<uint64_t>(window, length - offset));
        source(offset, buffer.get(), count);
        offset += count;
        window = std::min(window * 2, layout.largestWindow);
        std::fill_n(buffer.get() + count, Padding, '\0');
        const char* begin = buffer.get();
        // The byte-order mark that editors on other desktops put before the text.
        if (first && count >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
            begin += 3;
        first = false;
        JoinHere(begin, buffer.get() + count);
    }
}

bool Reading::JoinPiece(PieceText& piece)
{
    piece.crossingRow = piece.bodyFirst = -1;
    // A line ended by a CR at the end of the last piece: its one row is written here.
    EndCrossingAtCr(piece.head.empty() ? '\0' : piece.head[0]);
    if (join.Ended())
        return false;
    if (!piece.hasLineEnd) {
        KeepUnfinished(piece.head.data(), piece.head.data() + piece.head.size());
        return false;
    }
    crossing.Append(piece.head.data(), piece.head.data() + piece.head.size());
    if (JoinCrossingLine()) {
        piece.crossingRow = join.RowCount() - 1;
        for (int k = 0; k < join.ColumnCount(); ++k)
            piece.crossingValues[size_t(k)] = line.GetColumn(k)[0];
    }
    if (join.Ended())
        return piece.crossingRow >= 0;
    const int32_t first = join.RowCount();
    if (join.Add(piece.body) > 0) {
        Reserve(join.RowCount());
        piece.bodyFirst = first;
    }
    if (!join.Ended())
        KeepUnfinished(piece.tail.data(), piece.tail.data() + piece.tail.size());
    return piece.crossingRow >= 0 || piece.bodyFirst >= 0;
}

bool Reading::ReadPieces()
{
    // Room for the rows the rest of the text holds if its rows are as long as the first ones.
    const double rowsPerByte = double(join.RowCount()) / double(offset);
    Reserve(join.RowCount() + 1, join.RowCount() + int64_t(double(length - offset) * rowsPerByte * 1.25) + 64);

    const uint64_t start = offset;
    const size_t pieceBytes = layout.pieceBytes;
    const auto pieceCount = size_t((length - start + pieceBytes - 1) / pieceBytes);
    const int columnCount = join.ColumnCount();
    // Pieces parsed while an earlier one is not: a thread that the system holds back must not
    // make the others pile up rows without bound.
    const size_t ahead = 4 * size_t(layout.threads);

    std::mutex lock;  // guards everything below and the join
    std::condition_variable joined;
    size_t next = 0;                 // the first piece not joined
    size_t lastUseful = pieceCount;  // pieces after it are not read: the data ended before them
    bool abandoned = false;  // a piece failed or was stopped: the others need not wait for it
    std::vector<std::unique_ptr<PieceText>> done(pieceCount);
    std::deque<std::unique_ptr<PieceText>> copies;  // joined pieces whose rows wait to be copied
    std::vector<std::unique_ptr<PieceText>> freePieces;
    std::vector<std::unique_ptr<char[]>> freeTexts;

    SharedProgress shared(progress, int64_t(length));
    shared.Add(int64_t(offset));
    const auto abandon = [&] {
        const std::lock_guard<std::mutex> guard(lock);
        abandoned = true;
        joined.notify_all();
    };
    ParallelFor(int(pieceCount), layout.threads, [&](int index) {
        const size_t i = size_t(index);
        // A piece that fails wakes the threads waiting for it to be joined.
        const OnUnwind wake(abandon);
        if (shared.Stopped()) {
            abandon();
            return;
        }
        std::unique_ptr<char[]> text;
        std::unique_ptr<PieceText> piece;
        {
            std::unique_lock<std::mutex> guard(lock);
            joined.wait(guard, [&] { return abandoned || i > lastUseful || i <= next + ahead; });
            if (abandoned || i > lastUseful)
                return;
            if (!freeTexts.empty()) {
                text = std::move(freeTexts.back());
                freeTexts.pop_back();
            }
            if (!freePieces.empty()) {
                piece = std::move(freePieces.back());
                freePieces.pop_back();
            }
        }
        if (!text)
            text.reset(new char[pieceBytes + Padding]);
        if (!piece)
            piece = std::make_unique<PieceText>();
        const uint64_t from = start + uint64_t(i) * pieceBytes;
        const size_t count = size_t(std::min<uint64_t>(pieceBytes, length - from));
        source(from, text.get(), count);
        std::fill_n(text.get() + count, Padding, '\0');
        piece->Parse(text.get(), text.get() + count, columnCount, commentPrefix);
        shared.Add(int64_t(count));

        {
            const std::lock_guard<std::mutex> guard(lock);
            freeTexts.push_back(std::move(text));
            done[i] = std::move(piece);
            for (; next < pieceCount && done[next]; ++next) {
                const bool rows = !join.Ended() && JoinPiece(*done[next]);
                if (join.Ended())
                    lastUseful = std::min(lastUseful, next);
                if (rows)
                    copies.push_back(std::move(done[next]));
                else
                    freePieces.push_back(std::move(done[next]));
            }
            joined.notify_all();
        }
        // The rows of joined pieces go to the columns, shared out among the threads.
        for (;;) {
            std::unique_ptr<PieceText> copy;
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (copies.empty())
                    break;
                copy = std::move(copies.front());
                copies.pop_front();
            }
            {
                const std::shared_lock<std::shared_mutex> copying(columnsLock);
                for (int k = 0; k < columnCount; ++k) {
                    double* const column = columns[size_t(k)].Data();
                    if (copy->crossingRow >= 0)
                        column[copy->crossingRow] = copy->crossingValues[size_t(k)];
                    if (copy->bodyFirst >= 0)
                        std::copy(copy->body.GetColumn(k).begin(), copy->body.GetColumn(k).end(), column + copy->bodyFirst);
                }
            }
            const std::lock_guard<std::mutex> guard(lock);
            freePieces.push_back(std::move(copy));
        }
    }, shared);
    offset = length;
    return !shared.Stopped();
}
}

DataTextReader::Source FileSource(int fd, const std::string& path)
{
    return [fd, path](uint64_t offset, char* bytes, size_t count) {
        size_t got = 0;
        while (got < count) {
            const ssize_t read = ::pread(fd, bytes + got, count - got, off_t(offset + got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0)
                ThrowFile(FileCause::Generic, path + ": read: " + std::strerror(errno));
            if (read == 0)
                ThrowFile(FileCause::Generic, path + ": the file became shorter while it was read");
            got += size_t(read);
        }
    };
}

DataTextReader::Layout DataTextReader::Parallel()
{
    Layout layout;
    layout.threads = AffinityCoreCount();
    return layout;
}

DataTextReader::Layout DataTextReader::Serial(uint64_t length)
{
    const size_t whole = size_t(std::max<uint64_t>(length, MinWindow));
    return {whole, whole, whole, 1};
}

std::optional<DataText> DataTextReader::Read(const Source& source, uint64_t length, const Layout& layout,
                                             Progress& progress, std::string_view commentPrefix)
{
    assert(layout.firstWindow >= 3 && layout.largestWindow >= layout.firstWindow && layout.pieceBytes > 0 &&
           layout.threads > 0 &&
           "DataTextReader::Read: a first window that holds a byte-order mark, growing windows, pieces and threads");
    return Reading(source, length, layout, progress, commentPrefix).Read();
}
