#include "data/ColumnFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <fstream>
#include <optional>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/RandomDataText.h"
#include "support/ScratchDirectory.h"
#include "data/DataTextReader.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "base/Failure.h"

namespace {
// Copies the values into a vector, which EXPECT_EQ can compare with a literal list and print when
// they differ.
std::vector<double> Values(const DataColumn& column) { return {column.GetValues().begin(), column.GetValues().end()}; }

// Runs ReadData, expecting a file failure; returns its cause.
std::optional<FileCause> ReadDataCause(ColumnFile& file)
{
    try {
        file.ReadData();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::File);
        return failure.GetFileCause();
    }
    // Reached when ReadData returns normally, whether with true or false. The empty optional
    // differs from every cause, so the caller's comparison fails as well.
    ADD_FAILURE() << "ReadData raised nothing";
    return std::nullopt;
}

TEST(ColumnFile, ReadsTheColumnsOfAFile)
{
    const ScratchDirectory scratch;
    ColumnFile file(scratch.Write("run1.dat", "x y z\n1 2 3\n4,5,6\n7\n"));
    ASSERT_TRUE(file.ReadData());
    ASSERT_EQ(file.GetColumnCount(), 3);
    EXPECT_EQ(file.GetPointCount(), 3);
    // The title line gives no row, and blanks and commas both separate numbers. The last row holds
    // just 7, so the other two columns get 0 there instead of ending one row short.
    EXPECT_EQ(Values(file.GetColumn(0)), (std::vector<double>{1, 4, 7}));
    EXPECT_EQ(Values(file.GetColumn(1)), (std::vector<double>{2, 5, 0}));
    EXPECT_EQ(Values(file.GetColumn(2)), (std::vector<double>{3, 6, 0}));
    EXPECT_EQ(file.GetColumn(2).GetColumnNumber(), 2);
    EXPECT_EQ(file.GetColumn(1).GetMaximum(), 5.0);
}

// The comment prefix goes with the file's reads and with a read it takes; the record holds the
// file name alone.
TEST(ColumnFile, ReadsWithItsCommentPrefix)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("c.dat", "% 1992\n1 2\n3 4\n");
    ColumnFile plain(path);
    ASSERT_TRUE(plain.ReadData());
    EXPECT_EQ(plain.GetColumnCount(), 1);
    ColumnFile read(path);
    read.SetCommentPrefix("%");
    ASSERT_TRUE(read.ReadData());
    EXPECT_EQ(Values(read.GetColumn(1)), (std::vector<double>{2, 4}));
    plain.TakeRead(read);
    EXPECT_EQ(plain.GetCommentPrefix(), "%");
    EXPECT_EQ(plain.GetColumnCount(), 2);
}

// A followed file adds the rows of the lines appended to it, keeping a last line without end
// for later; one that shrank or was replaced is to be read again, one that went keeps its data.
// Undo puts back columns of fewer rows than were followed: the next Follow takes every row past
// those the columns hold again (it went on after the rows undone, which the graph then lacked).
TEST(ColumnFile, FollowAfterAStateWithFewerRowsTakesTheRowsPastThoseHeld)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("log.dat", "1 1\n2 4\n3 9\n");
    ColumnFile file(path);
    ASSERT_TRUE(file.ReadData());
    std::vector<uint8_t> bytes;
    Archive::SharedBlocks blocks;
    {
        Archive ar(bytes, blocks);
        file.Serialize(ar);
    }
    const auto append = [&](const std::string& text) { std::ofstream(path, std::ios::app | std::ios::binary) << text; };
    append("4 16\n5 25\n");
    ASSERT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    {
        Archive ar(std::span<const uint8_t>(bytes), blocks);
        file.Serialize(ar);
    }
    ASSERT_EQ(Values(file.GetColumn(0)), (std::vector<double>{1, 2, 3}));
    append("6 36\n");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    EXPECT_EQ(Values(file.GetColumn(0)), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(file.GetColumn(-1)), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST(ColumnFile, FollowAddsTheRowsAppended)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("log.dat", "t v\n1 2\n");
    ColumnFile file(path);
    ASSERT_TRUE(file.ReadData());
    EXPECT_EQ(file.GetColumn(-1).GetMaximum(), 1);
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Unchanged);
    const auto append = [&](const std::string& text) { std::ofstream(path, std::ios::app | std::ios::binary) << text; };
    append("3 4\n5");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    EXPECT_EQ(Values(file.GetColumn(1)), (std::vector<double>{2, 4}));
    EXPECT_EQ(file.GetColumn(1).GetMaximum(), 4);
    append(" 6\n");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    EXPECT_EQ(Values(file.GetColumn(0)), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(Values(file.GetColumn(-1)), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Unchanged);

    scratch.Write("log.dat", "1 2\n");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Changed);
    const std::string other = scratch.Write("new.dat", "1 2\n3 4\n5 6\n7 8\n");
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Changed);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Gone);
    EXPECT_EQ(file.GetPointCount(), 3);
}

// Bytes already read written again in place, the file as long or longer, are a change to read
// again whole; the row of a line read before it had its end is taken again once it has it.
TEST(ColumnFile, FollowTellsARewriteInPlaceAndRetakesTheLastLineRead)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("log.dat", "1 2\n3 4\n");
    ColumnFile file(path);
    ASSERT_TRUE(file.ReadData());
    const auto writeAt = [&](const std::string& text) {
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).write(text.data(), std::streamsize(text.size()));
    };
    writeAt("1 2\n3 5\n");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Changed);
    writeAt("1 2\n3 4\n5 6\n");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Appended);
    writeAt("7 2\n");
    EXPECT_EQ(file.Follow(), ColumnFile::FollowOutcome::Changed);

    scratch.Write("cut.dat", "1 2\n3");
    ColumnFile cut(scratch.Path() + "/cut.dat");
    ASSERT_TRUE(cut.ReadData());
    EXPECT_EQ(Values(cut.GetColumn(1)), (std::vector<double>{2, 0}));
    std::ofstream(scratch.Path() + "/cut.dat", std::ios::app | std::ios::binary) << "0 4\n5 6\n";
    EXPECT_EQ(cut.Follow(), ColumnFile::FollowOutcome::Replaced);
    EXPECT_EQ(Values(cut.GetColumn(0)), (std::vector<double>{1, 30, 5}));
    EXPECT_EQ(Values(cut.GetColumn(1)), (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(Values(cut.GetColumn(-1)), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(cut.Follow(), ColumnFile::FollowOutcome::Unchanged);

    // Grown past the longest line, that last line ends the data before it: its row goes.
    scratch.Write("long.dat", "1 2\n3");
    ColumnFile overlong(scratch.Path() + "/long.dat");
    ASSERT_TRUE(overlong.ReadData());
    std::ofstream(scratch.Path() + "/long.dat", std::ios::app | std::ios::binary) << std::string(300, '3');
    EXPECT_EQ(overlong.Follow(), ColumnFile::FollowOutcome::Replaced);
    EXPECT_EQ(Values(overlong.GetColumn(0)), (std::vector<double>{1}));
    EXPECT_EQ(overlong.GetStopLine(), 2);
}

// A file that cannot be opened is left unread, and says why and whether anything is there.
TEST(ColumnFile, AFileThatCannotBeOpenedIsLeftUnread)
{
    const ScratchDirectory scratch;
    const std::string fifo = scratch.Path() + "/pipe.dat";
    // A plain open of a pipe for reading waits until a writer appears, so a read that did not
    // refuse the pipe first could hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = scratch.Write("locked.dat", "1 2\n");
    ::chmod(locked.c_str(), 0);
    // An empty reason means that the read succeeds. The flag present separates a path with
    // something unreadable behind it, such as a directory or a pipe, from one where nothing is
    // found. The third case uses a regular file as if it were a directory.
    const struct {
        std::string path;
        std::string reason;
        bool present;
    } cases[] = {
        {scratch.Path() + "/missing.dat", "No such file or directory", false},
        {scratch.Path() + "/missing/run1.dat", "No such file or directory", false},
        {locked + "/run1.dat", "Not a directory", false},
        {scratch.Path(), "not a regular file", true},
        {fifo, "not a regular file", true},
        {"", "No such file or directory", false},
        // Root reads it all the same.
        {locked, ::geteuid() == 0 ? "" : "Permission denied", ::geteuid() != 0},
    };
    for (const auto& c : cases) {
        ColumnFile file(c.path);
        EXPECT_EQ(file.ReadData(), c.reason.empty()) << c.path;
        // The two columns belong to the locked file's line "1 2", which is read when the test runs
        // as root.
        EXPECT_EQ(file.GetColumnCount(), c.reason.empty() ? 2 : 0) << c.path;
        EXPECT_EQ(file.GetFileName().GetPathName(), c.path);
        EXPECT_EQ(file.GetOpenFailure().reason, c.reason) << c.path;
        EXPECT_EQ(file.GetOpenFailure().present, c.present) << c.path;
    }
}

TEST(ColumnFile, TextWithoutARowIsAnInvalidFile)
{
    const ScratchDirectory scratch;
    // The second text does hold a row, but four lines of text before it are too many for titles.
    // The third literal is split because E is a hexadecimal digit and would otherwise become part
    // of the escape \x7f.
    for (const char* text : {"", "title\nunits\nnotes\nmore notes\n1 2\n", "\x7f" "ELF\x02\x01\x01"}) {
        ColumnFile file(scratch.Write("words.dat", text));
        EXPECT_EQ(ReadDataCause(file), FileCause::InvalidFile);
        EXPECT_EQ(file.GetColumnCount(), 0);
    }
}

TEST(ColumnFile, DataStoppingEarlyKeepsTheRowsBefore)
{
    ColumnFile file(PLOTANZA_FIXTURES "/twelve-rows-then-garbage.dat");
    EXPECT_EQ(ReadDataCause(file), FileCause::InvalidFile);
    // The exception does not discard what was read: the twelve rows stay, and the last of them,
    // row 11 counted from 0, is complete.
    ASSERT_EQ(file.GetColumnCount(), 2);
    EXPECT_EQ(file.GetPointCount(), 12);
    EXPECT_EQ(file.GetColumn(0).GetValue(11), 12.5);
    EXPECT_EQ(file.GetColumn(1).GetValue(11), 144.0);
}

TEST(ColumnFile, AnOverlongLineStopsTheData)
{
    const ScratchDirectory scratch;
    // The third line starts with two valid numbers, but the blanks make it 303 characters long. It
    // is dropped as a whole and the row after it is not read, which leaves two rows.
    ColumnFile file(scratch.Write("long.dat", "1 2\n3 4\n5 6" + std::string(300, ' ') + "\n7 8\n"));
    EXPECT_EQ(ReadDataCause(file), FileCause::InvalidFile);
    EXPECT_EQ(file.GetPointCount(), 2);
}

TEST(ColumnFile, ReadsFilesOfSeveralWindows)
{
    const ScratchDirectory scratch;
    std::string text = "index square\r\n";
    const int rows = 100000;
    // The product is formed in double because 99999 squared is about 10^10, too large for a 32-bit
    // int. Such whole numbers are exact in a double, so the values read back can be compared for
    // equality.
    for (int row = 0; row < rows; ++row)
        text += std::to_string(row) + '\t' + std::to_string(double(row) * row) + "\r\n";
    // Guards the purpose of the test: if the first window grew, the text might fit into it and the
    // joins between windows would go untested.
    ASSERT_GT(text.size(), 4 * DataTextReader::Parallel().firstWindow);
    ColumnFile file(scratch.Write("large.dat", text));
    ASSERT_TRUE(file.ReadData());
    ASSERT_EQ(file.GetPointCount(), rows);
    // A step of 997 samples 101 rows spread over the file. The squares rise throughout, so the
    // index of the maximum below also shows that the last row is in place.
    for (int row = 0; row < rows; row += 997) {
        EXPECT_EQ(file.GetColumn(0).GetValue(row), row);
        EXPECT_EQ(file.GetColumn(1).GetValue(row), double(row) * row);
    }
    EXPECT_EQ(file.GetColumn(1).GetMaximumIndex(), rows - 1);
}

// A read that raises a file failure and leaves the file unread keeps it with the path it read;
// the next read forgets it, and data stopping early (rows read) keep none.
TEST(ColumnFile, AReadLeavingTheFileUnreadKeepsItsFailure)
{
    const ScratchDirectory scratch;
    const std::string words = scratch.Write("words.dat", "a\nb\nc\nd\n1 2\n");
    const std::string stops = scratch.Write("stops.dat", "1 2\na\nb\nc\nd\n3 4\n");
    const std::string good = scratch.Write("good.dat", "1 2\n");
    const struct {
        std::string path;
        bool kept;
    } cases[] = {{words, true}, {stops, false}, {good, false}, {scratch.Path() + "/missing.dat", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from a read that failed and left its failure behind, so the second read
        // has something to replace or forget.
        ColumnFile file(words);
        EXPECT_THROW(file.ReadData(), Failure);
        ASSERT_TRUE(file.GetReadFailure().has_value());
        file.GetFileName().SetPath(c.path);
        try {
            file.ReadData();
        } catch (const Failure&) {
        }
        // The file stops.dat raises a Failure too, but its first row was read, so none is kept.
        // The missing file is reported through the return value and also clears the old failure.
        EXPECT_EQ(file.GetReadFailure().has_value(), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(file.GetReadFailure()->path, c.path);
        EXPECT_EQ(file.GetReadFailure()->failure.GetFileCause(), FileCause::InvalidFile);
        EXPECT_EQ(file.GetReadFailure()->failure.Detail(), c.path + ": no row of numbers");
    }
}

// The line that stopped the data is the file's line (from 1, empty lines and titles counted),
// not the number of rows read.
TEST(ColumnFile, DataStoppingEarlySayWhichLineStoppedThem)
{
    const ScratchDirectory scratch;
    const struct {
        const char* label;
        std::string text;
        int32_t rows;
        int64_t line;
    } cases[] = {
        {"four comment lines", "t\n\n1 2\n3 4\na\nb\n\nc\nd\n5 6\n", 2, 9},
        {"CR LF line ends and a byte-order mark", "\xEF\xBB\xBFt\r\n1 2\r\n\r\na\r\nb\r\nc\r\nd\r\ne\r\n", 1, 7},
        {"an overlong line", "1\n\n\n2\n" + std::string(255, '3') + "\n4\n", 2, 5},
        {"an overlong line after text lines", "1\na\nb\nc\n" + std::string(300, ' '), 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ColumnFile file(scratch.Write("stops.dat", c.text));
        try {
            file.ReadData();
            ADD_FAILURE() << "read whole";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.GetFileCause(), FileCause::InvalidFile);
            EXPECT_EQ(failure.Detail(), file.GetFileName().GetPathName() + ": the data stop at line " + std::to_string(c.line));
        }
        EXPECT_EQ(file.GetPointCount(), c.rows);
        EXPECT_EQ(file.GetStopLine(), c.line);
        // The same object reads a good file next, which must set the stop line back to 0.
        scratch.Write("stops.dat", "1 2\n");
        EXPECT_TRUE(file.ReadData());
        EXPECT_EQ(file.GetStopLine(), 0);
    }
}

// A file of 10 GiB without a line break (sparse: it takes no room) is judged on its first bytes
// instead of being read whole.
TEST(ColumnFile, AHugeFileWithoutLineBreakIsRefusedAtOnce)
{
    const ScratchDirectory scratch;
    for (const std::string head : {"", "1 2\n3 4\n"}) {
        SCOPED_TRACE(head);
        const std::string path = scratch.Write("huge.dat", head);
        std::filesystem::resize_file(path, uint64_t(10) << 30);
        ColumnFile file(path);
        EXPECT_EQ(ReadDataCause(file), FileCause::InvalidFile);
        EXPECT_EQ(file.GetPointCount(), head.empty() ? 0 : 2);
        EXPECT_EQ(file.GetStopLine(), head.empty() ? 0 : 3);
    }
}

TEST(ColumnFile, PointNumbersCountTheRows)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("five.dat", "9\n8\n7\n6\n5\n");
    ColumnFile file(path);
    ASSERT_TRUE(file.ReadData());
    // Column -1 is not in the file: it holds the row numbers, counted from 1, and gives 0 as its
    // column number. Asking again returns the same object.
    DataColumn& numbers = file.GetColumn(-1);
    EXPECT_EQ(Values(numbers), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(numbers.GetColumnNumber(), 0);
    EXPECT_EQ(&file.GetColumn(-1), &numbers);

    scratch.Write("five.dat", "1\n2\n3\n");
    ASSERT_TRUE(file.ReadData());
    // The second read has three rows, so numbers made for the earlier five must not survive it.
    // The column is fetched anew instead of using the earlier reference.
    EXPECT_EQ(Values(file.GetColumn(-1)), (std::vector<double>{1, 2, 3}));
}

TEST(ColumnFile, RereadTakesTheFileAsItIsNow)
{
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("run.dat", "1 2\n");
    ColumnFile file(path);
    ASSERT_TRUE(file.ReadData());
    scratch.Write("run.dat", "5\n6\n");
    ASSERT_TRUE(file.ReadData());
    // The new file has one column where the old one had two; nothing of the earlier read remains.
    EXPECT_EQ(file.GetColumnCount(), 1);
    EXPECT_EQ(Values(file.GetColumn(0)), (std::vector<double>{5, 6}));

    // A file read anew beside it hands over its columns; one that could not be opened leaves the
    // file without any.
    scratch.Write("run.dat", "7 8 9\n");
    ColumnFile again(path);
    ASSERT_TRUE(again.ReadData());
    // TakeRead moves the columns, so the source is left with none. Taking from a file that could
    // not be opened also removes the columns held before.
    file.TakeRead(again);
    EXPECT_EQ(file.GetColumnCount(), 3);
    EXPECT_EQ(again.GetColumnCount(), 0);
    std::filesystem::remove(path);
    ColumnFile gone(path);
    EXPECT_FALSE(gone.ReadData());
    file.TakeRead(gone);
    EXPECT_EQ(file.GetColumnCount(), 0);
}

class ColumnFileRecord : public ::testing::Test {
protected:
    // Loading finds the class by the name in the record, so it must be registered before Load is
    // called.
    ColumnFileRecord() { registry.Add(ColumnFile::Class()); }

    std::vector<uint8_t> Store(ColumnFile& file)
    {
        std::vector<uint8_t> bytes;
        Archive ar(bytes);
        // Reference takes the pointer itself by reference, since the same call fills it in when
        // loading; storing therefore needs a local pointer variable.
        ColumnFile* reference = &file;
        ar.Reference(reference);
        return bytes;
    }

    std::unique_ptr<ColumnFile> Load(const std::vector<uint8_t>& bytes)
    {
        Archive ar(bytes, registry);
        ColumnFile* loaded = nullptr;
        ar.Reference(loaded);
        // Adopt hands the loaded object over from the archive to the caller. It comes as a pointer
        // to a base class and is cast back before the new owner takes it.
        return std::unique_ptr<ColumnFile>(static_cast<ColumnFile*>(ar.Adopt(loaded).release()));
    }

    ClassRegistry registry;
    ScratchDirectory scratch;
};

TEST_F(ColumnFileRecord, IsTheFileNameRecord)
{
    ColumnFile file("/d/a.dat");
    const std::vector<uint8_t> expected = {
        0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00,                    // new class, schema 0, name length 10
        'C', 'o', 'l', 'u', 'm', 'n', 'F', 'i', 'l', 'e',      // class name
        0x02, '/', 'd',                                        // directory
        0x05, 'a', '.', 'd', 'a', 't',                         // name
    };
    EXPECT_EQ(Store(file), expected);
    file.SetCommentPrefix("#");
    EXPECT_EQ(Store(file), expected);
}

TEST_F(ColumnFileRecord, LoadingReadsTheFile)
{
    ColumnFile file(scratch.Write("run.dat", "1 2\n3 4\n"));
    // The stored object was never read itself, so the two columns and rows can only come from
    // loading.
    const std::unique_ptr<ColumnFile> loaded = Load(Store(file));
    EXPECT_EQ(loaded->GetFileName().GetPathName(), file.GetFileName().GetPathName());
    EXPECT_EQ(loaded->GetColumnCount(), 2);
    EXPECT_EQ(loaded->GetPointCount(), 2);
}

TEST_F(ColumnFileRecord, LoadingLeavesAMissingFileUnread)
{
    ColumnFile file(scratch.Path() + "/moved.dat");
    // Unlike an invalid file, a missing one does not stop the loading: the object arrives with its
    // path and without columns.
    const std::unique_ptr<ColumnFile> loaded = Load(Store(file));
    EXPECT_EQ(loaded->GetColumnCount(), 0);
    EXPECT_EQ(loaded->GetFileName().GetName(), "moved.dat");
}

TEST_F(ColumnFileRecord, AnInvalidFileFailsTheLoading)
{
    ColumnFile file(scratch.Write("words.dat", "no\nnumbers\nin\nhere\n"));
    const std::vector<uint8_t> bytes = Store(file);
    Archive ar(bytes, registry);
    ColumnFile* loaded = nullptr;
    try {
        // The failure raised while reading the file has to pass through the archive with its kind
        // and cause unchanged.
        ar.Reference(loaded);
        FAIL() << "the invalid file loaded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::File);
        EXPECT_EQ(failure.GetFileCause(), FileCause::InvalidFile);
    }
}
}

namespace {
// Writes text over the start of the file at path, in place: the same file, nothing cut.
void WriteInPlace(const std::string& path, const std::string& text)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file.is_open()) << path;
    file.write(text.data(), std::streamsize(text.size()));
}

// ReadData, the data that stop early taken with their rows as Open Data File takes them; false
// when the text holds no row.
bool ReadAsOpened(ColumnFile& file)
{
    try {
        return file.ReadData();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::File) << failure.Detail();
        return file.GetColumnCount() > 0;
    }
}

// One Follow, a file that changed otherwise read again whole, as the document takes it.
void FollowAsTheDocument(ColumnFile& file)
{
    if (file.Follow() != ColumnFile::FollowOutcome::Changed)
        return;
    ColumnFile read(file.GetFileName().GetPathName());
    if (ReadAsOpened(read))
        file.TakeRead(read);
}
}

// A file read, then followed while it grows cut at any bytes and while bytes it held are written
// again in place (within the first or the last FingerprintBytes read, without growing shorter),
// holds the columns of one read of the final file.
TEST(ColumnFile, FollowingAppendsAndRewritesInPlaceGivesOneReadOfTheFinalFile)
{
    const ScratchDirectory scratch;
    std::mt19937 random(11);
    const auto pick = [&](size_t n) { return size_t(random() % n); };
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        const std::string text = RandomText(seed) + "\n";
        const std::string path = scratch.Write("grow.dat", "");
        ColumnFile final(scratch.Write("final.dat", text));
        if (!ReadAsOpened(final))
            continue;
        // Grown until a read of it has rows, then read as Open Data File reads it.
        size_t length = 0;
        ColumnFile file(path);
        do {
            length = std::min(text.size(), length + 1 + pick(40));
            WriteInPlace(path, text.substr(0, length));
        } while (!ReadAsOpened(file));
        while (length < text.size() || pick(4) == 0) {
            if (pick(3) == 0) {
                // Bytes read already written again: other bytes, then (at a later step) the right ones.
                std::string changed = text.substr(0, length);
                const size_t window = std::min<size_t>(ColumnFile::FingerprintBytes, length);
                const size_t at = pick(2) ? pick(window) : length - 1 - pick(window);
                changed[at] = "0123456789 x\n\r#,."[pick(17)];
                WriteInPlace(path, changed);
                FollowAsTheDocument(file);
            }
            length = std::min(text.size(), length + 1 + pick(seed % 3 == 0 ? 3 : 60));
            WriteInPlace(path, text.substr(0, length));
            FollowAsTheDocument(file);
        }
        FollowAsTheDocument(file);
        ASSERT_EQ(file.GetColumnCount(), final.GetColumnCount()) << "seed " << seed;
        ASSERT_EQ(file.GetPointCount(), final.GetPointCount()) << "seed " << seed;
        EXPECT_EQ(file.GetStopLine(), final.GetStopLine()) << "seed " << seed;
        for (int k = 0; k < final.GetColumnCount(); ++k)
            EXPECT_EQ(std::memcmp(file.GetColumn(k).GetValues().data(), final.GetColumn(k).GetValues().data(),
                                  size_t(final.GetPointCount()) * sizeof(double)), 0)
                << "seed " << seed << ", column " << k;
    }
}
