#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "base/Failure.h"

namespace {
[[noreturn]] void ThrowSystem(const std::string& what, const std::filesystem::path& path, int error)
{
    ThrowFile(FileCause::Generic, what + " " + path.string() + ": " + std::strerror(error));
}

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) : name(target.string() + ".XXXXXX")
    {
        fd = ::mkstemp(name.data());
        if (fd < 0)
            ThrowSystem("cannot create a temporary file for", target, errno);
    }
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!renamed)
            ::unlink(name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes) const
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ThrowSystem("cannot write", name, errno);
            done += static_cast<size_t>(n);
        }
    }

    // Gives the file the permission bits of the file it replaces, or those of a newly created
    // file (0666 less the process's umask) when there is none.
    void KeepMode(const std::filesystem::path& target) const
    {
        struct stat status {};
        mode_t mode = 0;
        if (::stat(target.c_str(), &status) == 0) {
            mode = status.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            ThrowSystem("cannot set the permissions of", name, errno);
    }

    // Flushes the bytes to the disk and renames the file over target.
    void Commit(const std::filesystem::path& target)
    {
        if (::fsync(fd) != 0)
            ThrowSystem("cannot write", name, errno);
        const int closing = ::close(fd);
        fd = -1;
        if (closing != 0)
            ThrowSystem("cannot write", name, errno);
        if (::rename(name.c_str(), target.c_str()) != 0)
            ThrowSystem("cannot replace", target, errno);
        renamed = true;
    }

private:
    std::string name;
    int fd = -1;
    bool renamed = false;
};
}  // namespace

std::string LowercaseExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        ThrowSystem("cannot open", path, errno);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            ThrowSystem("cannot read", path, error);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    std::error_code error;
    std::filesystem::path target = path;
    // An error here means no link can be read at path; creating the file then reports it.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        target = std::filesystem::weakly_canonical(path, error);
        if (error)
            ThrowSystem("cannot resolve", path, error.value());
    }
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            ThrowSystem("cannot create the directory", target.parent_path(), error.value());
    }
    TemporaryFile temporary(target);
    temporary.KeepMode(target);
    temporary.Write(bytes);
    temporary.Commit(target);
}
