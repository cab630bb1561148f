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
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DataTextReader.h"
#include "model/Archive.h"
#include "model/Failure.h"

static_assert(ColumnFile::MaxColumns == DataTextReader::MaxColumns);

namespace {
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() { ::close(fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

struct FileText {
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
};

// The number of LF characters in text, eight bytes at a time: a byte of x = word ^ 0x0A0A... is
// zero exactly where the word holds an LF; the mask sets the high bit of exactly those bytes, and
// the multiplication sums the eight resulting 0/1 bytes into the top byte.
size_t CountLineFeeds(std::string_view text)
{
    constexpr uint64_t lineFeeds = 0x0A0A0A0A0A0A0A0Aull;
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    size_t count = 0;
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        const uint64_t x = word ^ lineFeeds;
        const uint64_t zeroBytes = ~(((x & low7) + low7) | x | low7);
        count += size_t(((zeroBytes >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; at < text.size(); ++at)
        count += text[at] == '\n';
    return count;
}

[[noreturn]] void ThrowSystem(const std::string& path, const char* what)
{
    ThrowFile(FileCause::Generic, path + ": " + what + ": " + std::strerror(errno));
}

// All bytes of the regular file at path; nothing when it cannot be opened (O_NONBLOCK keeps the
// open of a FIFO from waiting for a writer; a FIFO or device is then refused as not regular).
std::optional<FileText> ReadWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const FileDescriptor file(fd);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        ThrowSystem(path, "fstat");
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    const size_t length = size_t(status.st_size);
    FileText text{std::make_unique_for_overwrite<char[]>(length), 0};
    while (text.length < length) {
        const ssize_t got = ::read(file.Get(), text.bytes.get() + text.length, length - text.length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowSystem(path, "read");
        if (got == 0)
            break;  // the file shrank since fstat
        text.length += size_t(got);
    }
    return text;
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
        std::optional<FileText> text = ReadWholeFile(path);
        if (!text)
            return false;
        const std::string_view view(text->bytes.get(), text->length);

        // Every row stands on a line of its own: a text with n LFs holds at most n + 1 rows, so
        // each column is allocated once at that size and cut to the rows read at the end.
        const size_t lineFeeds = CountLineFeeds(view);
        if (lineFeeds >= size_t(INT32_MAX))
            ThrowMemory(path + ": more lines than a column holds");
        const int32_t capacity = int32_t(lineFeeds + 1);

        DataTextReader reader(view);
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
            assert(rows < capacity);
            const std::span<const double> row = reader.GetRow();
            for (int k = 0; k < columnCount; ++k)
                targets[size_t(k)][rows] = row[size_t(k)];
            ++rows;
        } while (reader.NextRow());
        const bool complete = reader.AtEnd();
        text.reset();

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
