#include "data/ColumnFile.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "data/DataTextFollower.h"
#include "data/DataTextReader.h"
#include "base/Archive.h"
#include "base/Failure.h"
#include "model/Messages.h"
#include "model/oledoc.h"
#include "platform/Host.h"

static_assert(ColumnFile::MaxColumns == DataTextReader::MaxColumns);

namespace {
// Closes the descriptor on every way out of ReadData, exceptions included.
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

// Opens path for reading; O_NONBLOCK keeps the open of a FIFO from waiting for a writer. -1, with
// errno set, when it cannot.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

// Whether an open failed with error because nothing is at the path.
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// Whether fd is a regular file; its status if so.
bool IsRegularFile(int fd, const std::string& path, struct stat& status)
{
    if (::fstat(fd, &status) != 0)
        ThrowFile(FileCause::Generic, path + ": fstat: " + std::strerror(errno));
    return S_ISREG(status.st_mode);
}
}

ColumnFile::ColumnFile() = default;

ColumnFile::ColumnFile(const std::string& path) { fileName.SetPath(path); }

ColumnFile::~ColumnFile() = default;

const RuntimeClass& ColumnFile::Class()
{
    static const RuntimeClass runtimeClass{"ColumnFile", 0, &CreateObject<ColumnFile>};
    return runtimeClass;
}

void ColumnFile::Serialize(Archive& ar)
{
    fileName.Serialize(ar);
    if (ar.IsState()) {
        // The point numbers follow from the columns and are made again on request.
        const std::vector<std::shared_ptr<DataColumn>> held = columns;
        uint16_t count = uint16_t(columns.size());
        ar.Word(count);
        if (ar.IsLoading())
            columns.resize(count);
        for (auto& column : columns)
            ar.Shared(column, column->GetBytes());
        // Other columns (an undo or redo): the follower's rows and offset are not theirs, so the
        // next Follow starts afresh and takes the rows past those the columns hold.
        if (columns != held) {
            pointNumbers.reset();
            follower.reset();
        }
        int64_t line = stopLine;
        ar.RawBlock(&line, sizeof line);
        stopLine = line;
        return;
    }
    if (!ar.IsLoading() || fileName.GetPathName().empty())
        return;
    if (loadingDocument) {
        commentPrefix = loadingDocument->Program().settings.commentPrefix;
        ReadShowingProgress(loadingDocument->GetHost());
    } else {
        ReadData();
    }
}

int ColumnFile::OpenFile()
{
    int fd = OpenForReading(fileName.GetPathName());
    int error = errno;
    // The stored name is tried only when nothing is at the full path; a file that is there but
    // refuses to open keeps its own error.
    if (fd < 0 && IsMissing(error) && !fileName.GetStoredName().empty()) {
        FileName stored;
        stored.Assign(fileName);
        stored.UseStoredName();
        fd = OpenForReading(stored.GetPathName());
        error = errno;
        // The copy kept fileName untouched until now. The stored name is adopted even after a
        // failed open if something is there, so that name and error concern the same file.
        if (fd >= 0 || !IsMissing(error))
            fileName.UseStoredName();
    }
    openFailure = fd >= 0 ? OpenFailure{} : OpenFailure{std::strerror(error), !IsMissing(error)};
    return fd;
}

ColumnFile::ReadOutcome ColumnFile::ReadData(Progress& progress)
{
    std::string path = fileName.GetPathName();
    readFailure.reset();
    try {
        // Anything but a regular file counts as a file that cannot be opened.
        const FileDescriptor file(OpenFile());
        path = fileName.GetPathName();
        struct stat status {};
        if (file.Get() < 0)
            return ReadOutcome::NotOpened;
        if (!IsRegularFile(file.Get(), path, status)) {
            openFailure = {"not a regular file", true};
            return ReadOutcome::NotOpened;
        }
        const auto length = uint64_t(status.st_size);

        std::optional<DataText> read =
            DataTextReader::Read(FileSource(file.Get(), path), length, DataTextReader::Parallel(), progress,
                                 commentPrefix);
        if (!read)
            return ReadOutcome::Stopped;
        DataText& text = *read;
        if (text.columns.empty())
            ThrowFile(FileCause::InvalidFile, path + ": no row of numbers");
        Fingerprint bytes = FingerprintOf(FileSource(file.Get(), path), length);
        // Following goes on from the read's last line end, without parsing the text again.
        auto goingOn = std::make_unique<DataTextFollower>(commentPrefix, text);
        std::vector<std::shared_ptr<DataColumn>> made;
        made.reserve(text.columns.size());
        for (size_t k = 0; k < text.columns.size(); ++k)
            made.push_back(std::make_shared<DataColumn>(std::move(text.columns[k]), int16_t(k)));
        columns = std::move(made);
        pointNumbers.reset();
        follower = std::move(goingOn);
        readDevice = uint64_t(status.st_dev);
        readInode = uint64_t(status.st_ino);
        readLength = length;
        const bool lineEnded = bytes.tail.empty() || bytes.tail.back() == '\n' || bytes.tail.back() == '\r';
        openLineEnd = lineEnded ? 0 : length;
        readBytes = std::move(bytes);
        stopLine = text.stopLine;
        if (stopLine > 0)
            ThrowFile(FileCause::InvalidFile, path + ": the data stop at line " + std::to_string(stopLine));
        return ReadOutcome::Read;
    } catch (const Failure& failure) {
        if (failure.Kind() == FailureKind::File && columns.empty())
            readFailure = ReadFailure{path, failure};
        throw;
    } catch (const std::bad_alloc&) {
        ThrowMemory(path);
    }
}

bool ColumnFile::ReadShowingProgress(Host& host)
{
    WaitCursor wait(host);
    const std::unique_ptr<Progress> progress = host.ShowProgress(FormatMessage(MessageId::ReadProgress, fileName.GetName()));
    const ReadOutcome read = ReadData(*progress);
    // Raised as an exception because Serialize, one of the callers, has no result through which to
    // pass the stop on.
    if (read == ReadOutcome::Stopped)
        throw WorkStopped();
    return read == ReadOutcome::Read;
}

void ColumnFile::TakeRead(ColumnFile& read) noexcept
{
    fileName.Swap(read.fileName);
    commentPrefix.swap(read.commentPrefix);
    columns.swap(read.columns);
    pointNumbers.swap(read.pointNumbers);
    stopLine = read.stopLine;
    readDevice = read.readDevice;
    readInode = read.readInode;
    readLength = read.readLength;
    readBytes.head.swap(read.readBytes.head);
    readBytes.tail.swap(read.readBytes.tail);
    openLineEnd = read.openLineEnd;
    follower.swap(read.follower);
    std::swap(openFailure, read.openFailure);
    std::swap(readFailure, read.readFailure);
    read.columns.clear();
    read.pointNumbers.reset();
}

ColumnFile::Fingerprint ColumnFile::FingerprintOf(const DataTextReader::Source& source, uint64_t length)
{
    const size_t count = size_t(std::min<uint64_t>(length, FingerprintBytes));
    Fingerprint bytes{std::string(count, '\0'), std::string(count, '\0')};
    source(0, bytes.head.data(), count);
    source(length - count, bytes.tail.data(), count);
    return bytes;
}

ColumnFile::FollowOutcome ColumnFile::Follow()
{
    const std::string path = fileName.GetPathName();
    const FileDescriptor file(OpenForReading(path));
    if (file.Get() < 0) {
        if (IsMissing(errno))
            return FollowOutcome::Gone;
        ThrowFile(FileCause::Generic, path + ": " + std::strerror(errno));
    }
    struct stat status {};
    if (!IsRegularFile(file.Get(), path, status))
        ThrowFile(FileCause::Generic, path + ": not a regular file");
    const auto length = uint64_t(status.st_size);
    if (uint64_t(status.st_dev) != readDevice || uint64_t(status.st_ino) != readInode || length < readLength ||
        (follower && length < follower->Offset()))
        return FollowOutcome::Changed;
    const DataTextReader::Source source = FileSource(file.Get(), path);
    // Bytes read before written again in place: what the columns hold is not the file's.
    if (FingerprintOf(source, readLength) != readBytes)
        return FollowOutcome::Changed;
    if (!follower)
        follower = std::make_unique<DataTextFollower>(commentPrefix);
    const int32_t held = GetPointCount();
    bool otherColumns = false;
    bool replaced = false;
    try {
        follower->Continue(source, length, [&](const DataTextPiece& piece) {
            // The piece holds the rows first ... first + count - 1 (from 0) of the text.
            const int32_t first = follower->RowCount() - piece.GetRowCount();
            otherColumns = otherColumns || piece.GetColumnCount() != GetColumnCount();
            if (otherColumns)
                return;
            if (openLineEnd != 0 && first <= held - 1 && held - 1 < first + piece.GetRowCount()) {
                // The row of the line that had no end when it was read, as the line stands now.
                bool same = true;
                for (int k = 0; k < GetColumnCount(); ++k) {
                    const double now = piece.GetColumn(k)[size_t(held - 1 - first)];
                    const double before = columns[size_t(k)]->GetValues()[size_t(held - 1)];
                    same = same && std::memcmp(&now, &before, sizeof now) == 0;
                }
                if (!same) {
                    KeepRows(held - 1);
                    replaced = true;
                }
                openLineEnd = 0;
            }
            const int32_t count = GetPointCount();
            if (first + piece.GetRowCount() > count)
                AppendRows(piece, std::max(0, count - first));
        });
        if (!otherColumns && openLineEnd != 0 && (follower->Offset() > openLineEnd || follower->Ended())) {
            // That line is finished, or ended the data, and gave no row in its place: the rows
            // are those of the text.
            if (GetPointCount() > follower->RowCount()) {
                KeepRows(follower->RowCount());
                replaced = true;
            }
            openLineEnd = 0;
        }
        if (!otherColumns && follower->Offset() > readLength) {
            Fingerprint bytes = FingerprintOf(source, follower->Offset());
            readLength = follower->Offset();
            readBytes = std::move(bytes);
        }
    } catch (...) {
        // The rows taken and those the columns hold must agree: the next Follow starts afresh.
        follower.reset();
        throw;
    }
    if (otherColumns)
        return FollowOutcome::Changed;
    if (follower->StopLine() > 0)
        stopLine = follower->StopLine();
    if (replaced)
        return FollowOutcome::Replaced;
    return GetPointCount() > held ? FollowOutcome::Appended : FollowOutcome::Unchanged;
}

void ColumnFile::KeepRows(int32_t count)
{
    // Copies, made before anything changes, so that a memory failure leaves everything as it was
    // (and a column that a state of the document's history shares stays as it is).
    std::vector<std::shared_ptr<DataColumn>*> all;
    for (auto& column : columns)
        all.push_back(&column);
    if (pointNumbers)
        all.push_back(&pointNumbers);
    std::vector<std::shared_ptr<DataColumn>> kept;
    for (const std::shared_ptr<DataColumn>* column : all) {
        const DataColumn& now = **column;
        ValueBlock block;
        if (!block.Resize(count))
            ThrowMemory(fileName.GetPathName());
        std::copy_n(now.GetValues().begin(), count, block.Data());
        kept.push_back(std::make_shared<DataColumn>(std::move(block), now.GetColumnNumber()));
    }
    for (size_t i = 0; i < all.size(); ++i)
        *all[i] = std::move(kept[i]);
}

void ColumnFile::AppendRows(const DataTextPiece& piece, int32_t skip)
{
    const int32_t count = GetPointCount();
    const auto added = size_t(piece.GetRowCount() - skip);
    // Each column with the values it takes; the point numbers last.
    std::vector<std::pair<std::shared_ptr<DataColumn>*, std::vector<double>>> growing;
    for (int k = 0; k < GetColumnCount(); ++k) {
        const std::vector<double>& values = piece.GetColumn(k);
        growing.emplace_back(&columns[size_t(k)], std::vector<double>(values.begin() + skip, values.end()));
    }
    if (pointNumbers) {
        std::vector<double> numbers(added);
        for (size_t i = 0; i < added; ++i)
            numbers[i] = double(count) + double(i) + 1.0;
        growing.emplace_back(&pointNumbers, std::move(numbers));
    }
    // A column that a state of the document's history shares is never changed in place: it
    // grows as a copy, which takes its place. The copies are made first, so that a memory
    // failure leaves everything as it was.
    std::vector<std::shared_ptr<DataColumn>> grown;
    for (const auto& [column, values] : growing) {
        const DataColumn& now = **column;
        if (column->use_count() == 1) {
            grown.push_back(*column);
            continue;
        }
        ValueBlock block;
        if (!block.Resize(now.GetCount()))
            ThrowMemory(fileName.GetPathName());
        std::copy(now.GetValues().begin(), now.GetValues().end(), block.Data());
        grown.push_back(std::make_shared<DataColumn>(std::move(block), now.GetColumnNumber()));
    }
    size_t done = 0;
    try {
        for (; done < growing.size(); ++done)
            grown[done]->Append(growing[done].second);
    } catch (...) {
        for (size_t i = 0; i < done; ++i)
            if (grown[i] == *growing[i].first)
                grown[i]->Resize(count);
        throw;
    }
    for (size_t i = 0; i < growing.size(); ++i)
        *growing[i].first = std::move(grown[i]);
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
            pointNumbers = std::make_shared<DataColumn>(std::move(block), int16_t(0));
        }
        return *pointNumbers;
    }
    assert(index >= 0 && index < GetColumnCount() && "ColumnFile::GetColumn: keep index below the column count, or -1");
    return *columns[size_t(index)];
}
