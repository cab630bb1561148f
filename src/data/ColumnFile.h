#pragma once
// A data file and its columns of numbers. The columns never change after a read; a re-read makes
// new ones. A column count of 0 marks a file that has not been read (or still has to be found).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataColumn.h"
#include "data/DataTextReader.h"
#include "data/FileName.h"
#include "base/CObject.h"
#include "base/Failure.h"
#include "base/Progress.h"

class DataTextFollower;
class DataTextPiece;
class Host;

class ColumnFile : public CObject {
public:
    static constexpr int MaxColumns = 20;
    // How many bytes at the start and at the end of what was read are kept to tell a file
    // written again in place from one that only grew.
    static constexpr size_t FingerprintBytes = 4096;

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // The record is the FileName record. Loading it reads the file at once when the full path is
    // not empty; a file that cannot be opened is left unread (column count 0), any failure of the
    // read is raised. Loaded into a document (loadingDocument), the read shows its progress through
    // the document's host (ReadShowingProgress) and takes the program's comment prefix. A state
    // record holds the name, the columns (shared, not copied) and the stop line, and reads
    // nothing; every trace must have let go of the columns before a state with others is loaded
    // (Trace::ReleaseColumnsOf).
    void Serialize(Archive& ar) override;

    ColumnFile();
    explicit ColumnFile(const std::string& path);
    ~ColumnFile() override;

    // Reads the file at the full path into columns: the rows of numbers of its text (see
    // DataTextReader, with the file's comment prefix), as many columns as the first row has numbers (at most 20). The text is the
    // file's bytes up to the length it had when it was opened. When nothing is at the full path
    // and the name has stored bytes of its own (FileName::GetStoredName), the file under those is
    // read, and they become the name.
    // Returns false, changing nothing but GetOpenFailure and GetReadFailure, when the file cannot be opened (missing,
    // unreadable, not a regular file). Raises a file failure with cause invalid file when the text
    // holds no row (columns unchanged), or when the data stop before the end of the text: then
    // the columns hold the rows read so far (GetPointCount() of them) and GetStopLine() tells
    // where they stopped. Raises a file failure with the generic cause, with the system's error text, when
    // reading fails, and a memory failure when the columns do not fit in memory.
    bool ReadData() { return ReadData(NoProgress()) == ReadOutcome::Read; }
    // The same, telling progress how much of the file is read.
    enum class ReadOutcome {
        Read,       // read (or raised as above)
        NotOpened,  // ReadData() false
        Stopped,    // progress answered stop: nothing changed
    };
    ReadOutcome ReadData(Progress& progress);
    // ReadData(), showing its progress through host as "Reading NAME..." (the file's name).
    // Raises WorkStopped, having changed nothing, when the person stops the read there.
    bool ReadShowingProgress(Host& host);
    // The prefix of the comment lines its reads skip (Settings::commentPrefix); empty, none.
    // Not part of the record: the program's setting at the time of the read.
    void SetCommentPrefix(std::string prefix) { commentPrefix = std::move(prefix); }
    const std::string& GetCommentPrefix() const { return commentPrefix; }

    // Takes the file name, comment prefix, columns, stop line, open and read failures of read
    // (another ColumnFile, read meanwhile), which is left without columns. The columns this file had are freed, so every trace must have
    // let go of them (Trace::ReleaseColumnsOf). Allocates nothing.
    void TakeRead(ColumnFile& read) noexcept;

    // Why the last ReadData did not open the file; an empty reason after one that opened it.
    struct OpenFailure {
        std::string reason;    // the system's error text ("Permission denied"), or "not a regular file"
        bool present = false;  // something is at the path (not a missing file or folder)
    };
    const OpenFailure& GetOpenFailure() const { return openFailure; }

    // The file failure the last ReadData raised when it opened the file but left it unread (no
    // row of numbers, a read error), with the full path it read; none after any other read.
    struct ReadFailure {
        std::string path;
        Failure failure;
    };
    const std::optional<ReadFailure>& GetReadFailure() const { return readFailure; }

    // Following the file while it grows (Data > Follow Data Files).
    enum class FollowOutcome {
        Unchanged,  // nothing new to read
        Appended,   // rows were added after those the columns held; no value before them changed
        Changed,    // it shrank, was replaced, came back after a delete or was written again in
                    // place (its first or last FingerprintBytes read differ): to be read again whole
        Replaced,   // as Appended, but the last row held, read from a line that had no end then,
                    // was taken again as the line now stands (or left, when it is no row now)
        Gone,       // nothing is at the path; the columns stay
    };
    // Reads the lines appended to the file since the last read or Follow and adds their rows to
    // the columns (and the point numbers), going on from where the last read's lines ended. After a
    // state of the history gave the file other columns, it parses the file from its start and
    // takes the rows past those the columns hold. A last line without its end waits
    // for it; one that had none when the file was read, and gave the last row held, gives that
    // row again once it has its end. A file written again in place is told by the first and the
    // last FingerprintBytes of what was read (a change between them goes unseen). A column that the document's history shares is not changed: a grown copy takes its
    // place, so traces bind their columns again (Trace::BindColumns, as a layout pass does). Raises a file failure with the system's reason when the file cannot be read, and a
    // memory failure when the columns cannot grow (the columns then are as they were).
    FollowOutcome Follow();
    // Whether the next Follow goes on from where the last read or Follow ended; false after a
    // state of the history gave the file other columns (that Follow parses the file from its start).
    bool FollowGoesOn() const { return follower != nullptr; }

    // The line of the file (from 1) that stopped the data of the last read, 0 when they were
    // read to the end of the file.
    int64_t GetStopLine() const { return stopLine; }

    int GetColumnCount() const { return int(columns.size()); }
    // The number of values of every column; 0 without columns.
    int32_t GetPointCount() const { return columns.empty() ? 0 : columns.front()->GetCount(); }

    // The column at index (0 <= index < GetColumnCount()), or for index -1 the point numbers
    // 1.0, 2.0 ... GetPointCount(), made on first request (column number 0).
    DataColumn& GetColumn(int index);

    FileName& GetFileName() { return fileName; }
    const FileName& GetFileName() const { return fileName; }

private:
    // Opens the file ReadData reads, -1 (errno set) when it cannot; may take the stored name.
    int OpenFile();

    // Appends the rows of piece from its row skip on to every column and the point numbers; all or
    // none.
    void AppendRows(const DataTextPiece& piece, int32_t skip);
    // Keeps the first count rows of every column and the point numbers (count <= GetPointCount()).
    void KeepRows(int32_t count);
    // The first and the last (at most FingerprintBytes each) of the bytes up to length of the
    // text source gives.
    struct Fingerprint {
        std::string head, tail;
        bool operator==(const Fingerprint&) const = default;
    };
    static Fingerprint FingerprintOf(const DataTextReader::Source& source, uint64_t length);

    FileName fileName;
    std::string commentPrefix;
    // The file the columns were read from (device and inode) and its length then, to tell a
    // file that grew from one that changed otherwise.
    uint64_t readDevice = 0;
    uint64_t readInode = 0;
    uint64_t readLength = 0;
    Fingerprint readBytes;  // of the bytes up to readLength
    // Where the text read ended when its last line had no end (a line being written, whose row
    // may be the last held); 0 when it ended with a line end or that row was taken again.
    uint64_t openLineEnd = 0;
    // Made by a read, or by the first Follow after a state of the history gave other columns.
    std::unique_ptr<DataTextFollower> follower;
    // Shared with the states of the document's history that hold them; never changed in place.
    std::vector<std::shared_ptr<DataColumn>> columns;
    std::shared_ptr<DataColumn> pointNumbers;
    int64_t stopLine = 0;
    OpenFailure openFailure;
    std::optional<ReadFailure> readFailure;
};
