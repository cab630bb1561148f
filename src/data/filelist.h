#pragma once
// A graph's data files, in order of insertion; the list owns them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ColumnFile.h"
#include "base/CObject.h"
#include "base/Failure.h"

class Host;

class filelist : public CObject {
public:
    // Full path -> file; does not own the files. For two files of one path it holds the later.
    using FileMap = std::map<std::string, ColumnFile*>;

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // The record: a WORD count, then a reference to each file, head to tail. Loading appends.
    void Serialize(Archive& ar) override;

    // Appends file and returns it; file must not be in the list yet (see Contains).
    ColumnFile& AddFile(std::unique_ptr<ColumnFile> file);
    // Makes room for count more files: the next count AddFile calls allocate nothing and cannot
    // fail.
    void Reserve(size_t count) { files.reserve(files.size() + count); }
    bool Contains(const ColumnFile* file) const;
    // Unlinks file and hands it back; null when it is not in the list.
    std::unique_ptr<ColumnFile> RemoveFile(const ColumnFile* file);
    // Unlinks and deletes every file of files that is in the list.
    void RemoveAndDeleteFiles(const FileMap& files);
    // For a document's history: appends every file to out, which must have room for them
    // (allocates nothing), leaving the list empty.
    void MoveAllTo(std::vector<std::unique_ptr<ColumnFile>>& out) noexcept;

    size_t GetCount() const { return files.size(); }
    // The file at position index (0 <= index < GetCount()), in order of insertion.
    ColumnFile& GetAt(size_t index) const { return *files[index]; }

    // True when every file has been read (column count not 0).
    bool AllFilesRead() const;
    FileMap GetUnreadFiles() const;
    FileMap GetAllFiles() const;
    // The first file whose full path is exactly path (case matters), or null.
    ColumnFile* FindFile(const std::string& path) const;

    // For every unread file: moves it into directory (name kept) and reads it, showing the read's
    // progress through host. True when all of them were read; a file that cannot be opened makes
    // the result false while the others are still tried (the new path stays in it), and any
    // failure raised by a read ends the operation with false, the failed file keeping its old
    // directory unless it was read in part; the failure of a file read in part is put in
    // readInPart (emptied first), the rows it read kept. A read stopped through host raises
    // WorkStopped, that file keeping its old directory.
    bool RelocateUnread(const std::string& directory, Host& host, std::optional<Failure>& readInPart);

    // Asks host for a new path of file with the open dialog (all files, starting at the file's
    // full path and directory). On OK the chosen path becomes the file's path and the result is
    // that of its ReadShowingProgress (whose failures are raised; stopped there, the file keeps
    // its old path); false on Cancel.
    static bool AskForNewPath(ColumnFile& file, Host& host);

private:
    std::vector<std::unique_ptr<ColumnFile>> files;
};
