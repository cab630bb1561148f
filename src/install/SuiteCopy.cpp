/*
 * Copies two fixed lists of files, one into the destination and one into its examples folder.
 * CopySuite walks the lists and calls CopyOne for each file, which joins a SourceFile and a
 * TargetFile through CopyInBlocks and commits after the last block. Failed system calls become
 * Failures through ThrowSystem; CopySuite catches them, adds the names copied so far and raises
 * again. The target folders must exist beforehand, as nothing here creates them.
 */
#include "install/SuiteCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Failure.h"
#include "install/Destination.h"

namespace {
[[noreturn]] void ThrowSystem(const std::string& what, const std::string& path, int error)
{
    ThrowFile(FileCause::Generic, what + " " + path + ": " + std::strerror(error));
}

// A file opened for reading; closed with the object.
class SourceFile : public ByteSource {
public:
    explicit SourceFile(std::string path) : path(std::move(path))
    {
        // The member is used because the parameter of the same name has already been moved from.
        fd = ::open(this->path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            ThrowSystem("cannot open", this->path, errno);
    }
    ~SourceFile() override { ::close(fd); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    size_t Read(char* buffer, size_t size) override
    {
        // A read interrupted by a signal is tried again; a count of 0, the end of the file, is
        // returned like any other.
        for (;;) {
            const ssize_t n = ::read(fd, buffer, size);
            if (n >= 0)
                return static_cast<size_t>(n);
            if (errno != EINTR)
                ThrowSystem("cannot read", path, errno);
        }
    }

    // The permission bits of the file.
    mode_t Mode() const
    {
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            ThrowSystem("cannot examine", path, errno);
        // The mask drops the file type but keeps the set-id and sticky bits: 0100755 becomes 0755.
        return status.st_mode & 07777;
    }

private:
    std::string path;
    int fd = -1;
};

// A temporary file beside target that replaces target on Commit and is removed otherwise.
class TargetFile : public ByteSink {
public:
    // target is declared before name, so it is already set when name is built from it. The
    // temporary file lies in the target's folder, which keeps the later rename within one file
    // system.
    TargetFile(std::string target, mode_t mode) : target(std::move(target)), name(this->target + ".XXXXXX")
    {
        fd = ::mkstemp(name.data());
        if (fd < 0)
            ThrowSystem("cannot create", this->target, errno);
        // mkstemp makes the file with mode 0600, so the source's bits have to be set explicitly;
        // fchmod is not narrowed by the umask.
        if (::fchmod(fd, mode) != 0)
            ThrowSystem("cannot set the permissions of", this->target, errno);
    }
    ~TargetFile() override
    {
        if (fd >= 0)
            ::close(fd);
        if (!committed)
            ::unlink(name.c_str());
    }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    void Write(const char* buffer, size_t size) override
    {
        // write may take less than it was given: if 600 of 1000 bytes go out, the next round
        // offers the remaining 400.
        while (size > 0) {
            const ssize_t n = ::write(fd, buffer, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ThrowSystem("cannot write", target, errno);
            buffer += n;
            size -= static_cast<size_t>(n);
        }
    }

    void Commit()
    {
        // The data is forced to disk before the rename, so that the target's name does not come to
        // stand for contents not yet written.
        if (::fsync(fd) != 0)
            ThrowSystem("cannot write", target, errno);
        const int closing = ::close(fd);
        // Cleared before the result is checked, so the destructor does not close the same number
        // again when close reports an error.
        fd = -1;
        if (closing != 0)
            ThrowSystem("cannot write", target, errno);
        if (::rename(name.c_str(), target.c_str()) != 0)
            ThrowSystem("cannot replace", target, errno);
        committed = true;
    }

private:
    std::string target;
    std::string name;
    int fd = -1;
    bool committed = false;
};

void CopyOne(const std::string& from, const std::string& to)
{
    SourceFile source(from);
    // The source is opened first, so a missing one fails before a temporary file is made.
    TargetFile target(to, source.Mode());
    CopyInBlocks(source, target);
    target.Commit();
}
}  // namespace

const std::vector<std::string>& ProgramFiles()
{
    static const std::vector<std::string> files = {"plotanza",   "glyphora",    "plotanza-help.html", "plotanza.wri",
                                                   "readme.txt", "license.wri", "register.txt"};
    return files;
}

const std::vector<std::string>& ExampleFiles()
{
    static const std::vector<std::string> files = {"ex1.pnz", "ex2.pnz", "test.dat", "v20.dat", "v40.dat", "v60.dat"};
    return files;
}

void CopyInBlocks(ByteSource& source, ByteSink& sink)
{
    char block[CopyBlockBytes];
    size_t read = 0;
    // 2500 bytes take reads of 1000, 1000 and 500; 2000 bytes take a third read that returns 0 and
    // an empty write. A short count ends the copy, so a source may return one only at its end.
    do {
        read = source.Read(block, CopyBlockBytes);
        sink.Write(block, read);
    } while (read == CopyBlockBytes);
}

void CopySuite(std::string_view sourcePath, std::string_view destinationPath,
               const std::function<void(const std::string&)>& status)
{
    std::error_code error;
    // If the comparison itself fails, for example because a path does not exist, the directories
    // count as different.
    const bool sameDirectory = std::filesystem::equivalent(sourcePath, destinationPath, error) && !error;
    struct Group {
        const std::vector<std::string>& files;
        std::string into;
    };
    const Group groups[] = {
        {ProgramFiles(), std::string(destinationPath)},
        {ExampleFiles(), JoinPath(destinationPath, "examples")},
    };
    std::string copied;
    for (const Group& group : groups) {
        // The group is recognised by the address of its list, which is why Group holds a reference
        // and not a copy. The examples are still copied, since they go into a subfolder.
        if (&group.files == &ProgramFiles() && sameDirectory)
            continue;
        for (const std::string& file : group.files) {
            status("Copying " + file);
            try {
                CopyOne(JoinPath(sourcePath, file), JoinPath(group.into, file));
            } catch (const Failure& failure) {
                ThrowFile(FileCause::Generic,
                          failure.Detail() + (copied.empty() ? std::string(". No file was copied.")
                                                             : ". The files copied before it stay:" + copied + "."));
            }
            // Added only after CopyOne returned, so the file that failed is not listed among those
            // that stay.
            copied += " " + file;
        }
    }
}
