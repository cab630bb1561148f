#pragma once
// Whole-file reading and crash-safe writing. Failures raise FailureKind::File whose detail names
// the path and gives the system's reason ("No space left on device").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The extension of path with its dot, in lower case ("Graph.PNZ" gives ".pnz"); empty without one.
std::string LowercaseExtension(const std::filesystem::path& path);

// The most bytes a reader takes from one file, and what such a file is, for the refusal.
struct FileSizeLimit {
    uint64_t maxBytes = 0;
    const char* kind = "";  // "a graph file"
};
// The text files the programs keep for themselves (settings, stores, desktop entries) hold a
// few kilobytes; 4 MiB is far beyond any of them and harmless to hold in memory.
inline constexpr uint64_t SmallFileMaxBytes = uint64_t(4) << 20;

// The bytes of the regular file at path, or nothing when it does not exist (or a directory on
// its path does not). Raises FileCause::Generic when it exists but cannot be read, and
// FileCause::InvalidFile when it is not a regular file (a FIFO, a device, a directory: reading
// those could block or never end) or holds more than limit allows, refused before it is read
// ("too large for a graph file: 10240 MB, at most 4096 MB").
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, const FileSizeLimit& limit);

// Why the file at path cannot be opened for reading as a regular file: the system's error text
// ("No such file or directory", "Permission denied") or "not a regular file" (a FIFO, a device,
// a directory). Empty when it can be.
std::string ReasonNotReadable(const std::filesystem::path& path);

// An output written in full before it takes the place of its target, so that neither a failure
// nor a kill leaves a cut-off file or destroys the previous one.
//
// A regular (or missing) target: the bytes go to a temporary file in the target's folder, which
// is written and synced with every result checked. Where the file system can (O_TMPFILE, with
// /proc to link it), the file has no name until Commit: a missing target is linked in place, an
// existing one is replaced by linking under a hidden name and renaming it over, so a kill before
// Commit leaves nothing behind. Elsewhere the file is named ".<name>.plotanza-XXXXXX" (hidden,
// recognisable) from the start and Commit renames it over the target. Commit then syncs the
// folder. The temporary file gets the permission bits of the file it replaces (a new file
// those the umask allows). A symbolic link is followed: the file it points to is replaced and
// the link stays.
// A target that exists and is not a regular file (a device, a FIFO) is never replaced: Commit
// writes the bytes into it in place, checking every write. A directory or socket is refused.
// Missing folders are not created. Raises FileCause::Generic on any failure; a failed or
// uncommitted output removes its temporary file.
class StagedFile {
public:
    StagedFile(const std::filesystem::path& target, std::string bytes);
    StagedFile(StagedFile&&) = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;

    // Puts the output in place. Call once.
    void Commit();
    // The file that is replaced or written (the target with its links followed).
    const std::filesystem::path& Target() const { return target; }

private:
    // The temporary file, open until Commit: closed with it, and removed with it when it has a
    // name that was not released. A member, so that a constructor that fails after creating the
    // file removes it too.
    class Temporary {
    public:
        Temporary() = default;
        Temporary(Temporary&& other) noexcept
            : fd(std::exchange(other.fd, -1)), name(std::exchange(other.name, std::string()))
        {
        }
        Temporary& operator=(Temporary&&) = delete;
        ~Temporary();
        int fd = -1;       // -1: none
        std::string name;  // empty: unnamed (O_TMPFILE) or none
    };

    // Commit of an unnamed temporary file: linked in place, or beside the target and renamed.
    void LinkInPlace();

    std::filesystem::path target;
    std::string bytes;  // kept only for a target written in place
    Temporary temporary;
    bool inPlace = false;
};

// StagedFile(path, bytes).Commit(), after creating the folders missing on path (for the
// program's own stores under the configuration folder).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// When path is an empty regular file, as a program that asks for an output creates it and then
// reads it through its own descriptor (thumbnail daemons), writes bytes into that file in place:
// it keeps its inode, owner and mode, a file renamed over it would not be seen. Synced; a failed
// write truncates it to empty again, as it was, and raises FileCause::Generic. False, touching
// nothing, when path is missing, not a regular file or not empty.
bool WriteIntoEmptyFile(const std::filesystem::path& path, std::string_view bytes);

// Writes bytes to the open file descriptor fd (standard output for "-"), checking every write;
// name is the name shown in a failure.
void WriteToDescriptor(int fd, std::string_view bytes, const std::string& name);
