#include "data/ColumnFile.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DataTextReader.h"
#include "base/Archive.h"
#include "base/Failure.h"

static_assert(ColumnFile::MaxColumns == DataTextReader::MaxColumns);

namespace {
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

// The number of LF characters in text. Written so that the compiler vectorises the inner loop:
// 16 byte counters, each of which takes at most 255 blocks before it is emptied.
size_t CountLineFeeds(std::string_view text)
{
    constexpr size_t lanes = 16;
    constexpr size_t blocks = 255;
    size_t count = 0;
    size_t at = 0;
    for (; at + lanes * blocks <= text.size(); at += lanes * blocks) {
        uint8_t counters[lanes] = {};
        for (size_t block = 0; block < blocks; ++block)
            for (size_t lane = 0; lane < lanes; ++lane)
                counters[lane] += text[at + block * lanes + lane] == '\n';
        for (const uint8_t counter : counters)
            count += counter;
    }
    for (; at < text.size(); ++at)
        count += text[at] == '\n';
    return count;
}

[[noreturn]] void ThrowSystem(const std::string& path, const char* what)
{
    ThrowFile(FileCause::Generic, path + ": " + what + ": " + std::strerror(errno));
}

// Whether fd is a regular file; its length in bytes if so.
bool IsRegularFile(int fd, const std::string& path, size_t& length)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        ThrowSystem(path, "fstat");
    length = size_t(status.st_size);
    return S_ISREG(status.st_mode);
}

// Up to capacity bytes of the file from offset on; fewer only where the file ends.
size_t ReadAt(int fd, char* bytes, size_t capacity, size_t offset, const std::string& path)
{
    size_t got = 0;
    while (got < capacity) {
        const ssize_t count = ::pread(fd, bytes + got, capacity - got, off_t(offset + got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            ThrowSystem(path, "read");
        if (count == 0)
            break;
        got += size_t(count);
    }
    return got;
}
}

const RuntimeClass& ColumnFile::Class()
{
    static const RuntimeClass runtimeClass{"ColumnFile", 0, &CreateObject<ColumnFile>};
    return runtimeClass;
}

void ColumnFile::Serialize(Archive& ar)
{
    fileName.Serialize(ar);
    if (ar.IsLoading() && !fileName.GetPathName().empty())
        ReadData();
}

bool ColumnFile::ReadData()
{
    const std::string path = fileName.GetPathName();
    try {
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; anything but a regular
        // file then counts as a file that cannot be opened.
        const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        size_t length = 0;
        if (file.Get() < 0 || !IsRegularFile(file.Get(), path, length))
            return false;

        // Pass 1: every row stands on a line of its own, so a text with n LFs holds at most n + 1
        // rows; each column is allocated once at that size and cut to the rows read at the end.
        size_t lineFeeds = 0;
        {
            std::vector<char> piece(DataTextReader::DefaultBufferSize);
            for (size_t offset = 0; offset < length;) {
                const size_t got = ReadAt(file.Get(), piece.data(), std::min(piece.size(), length - offset), offset, path);
                if (got == 0)
                    break;
                lineFeeds += CountLineFeeds({piece.data(), got});
                offset += got;
            }
        }
        if (lineFeeds >= size_t(INT32_MAX))
            ThrowMemory(path + ": more lines than a column holds");
        const int32_t capacity = int32_t(lineFeeds + 1);

        // Pass 2: the rows, through the reader's buffer. The text is never held whole: reading it
        // into one block would add its size to the peak memory and, for large files, cost more
        // time in faulting in and filling fresh pages than the parsing itself.
        size_t offset = 0;
        DataTextReader reader([&](char* bytes, size_t count) {
            const size_t got = ReadAt(file.Get(), bytes, std::min(count, length - offset), offset, path);
            offset += got;
            return got;
        });
        if (!reader.FirstRow())
            ThrowFile(FileCause::InvalidFile, path + ": no row of numbers");
        const int columnCount = reader.GetColumnCount();
        std::vector<ValueBlock> blocks(static_cast<size_t>(columnCount));
        std::array<double*, MaxColumns> targets{};
        for (int k = 0; k < columnCount; ++k) {
            if (!blocks[size_t(k)].Resize(capacity))
                ThrowMemory(path + ": " + std::to_string(columnCount) + " columns of " + std::to_string(capacity));
            targets[size_t(k)] = blocks[size_t(k)].Data();
        }

        int32_t rows = 0;
        do {
            if (rows == capacity)
                ThrowFile(FileCause::Generic, path + ": the file changed while it was read");
            const std::span<const double> row = reader.GetRow();
            for (int k = 0; k < columnCount; ++k)
                targets[size_t(k)][rows] = row[size_t(k)];
            ++rows;
        } while (reader.NextRow());
        const bool complete = reader.AtEnd();

        std::vector<std::unique_ptr<DataColumn>> made;
        made.reserve(size_t(columnCount));
        for (int k = 0; k < columnCount; ++k) {
            if (!blocks[size_t(k)].Resize(rows))
                ThrowMemory(path + ": cutting columns to " + std::to_string(rows) + " rows");
            made.push_back(std::make_unique<DataColumn>(std::move(blocks[size_t(k)]), int16_t(k)));
        }
        columns = std::move(made);
        pointNumbers.reset();
        if (!complete)
            ThrowFile(FileCause::InvalidFile, path + ": the data stop after row " + std::to_string(rows));
        return true;
    } catch (const std::bad_alloc&) {
        ThrowMemory(path);
    }
}

bool ColumnFile::Reread()
{
    columns.clear();
    pointNumbers.reset();
    return ReadData();
}

DataColumn& ColumnFile::GetColumn(int index)
{
    if (index == -1) {
        if (!pointNumbers) {
            const int32_t count = GetPointCount();
            ValueBlock block;
            if (!block.Resize(count))
                ThrowMemory("point numbers of " + std::to_string(count) + " rows");
            for (int32_t i = 0; i < count; ++i)
                block.Data()[i] = double(i) + 1.0;
            pointNumbers = std::make_unique<DataColumn>(std::move(block), int16_t(0));
        }
        return *pointNumbers;
    }
    assert(index >= 0 && index < GetColumnCount() && "ColumnFile::GetColumn: keep index below the column count, or -1");
    return *columns[size_t(index)];
}
