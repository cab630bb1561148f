#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/Failure.h"

namespace {
[[noreturn]] void ThrowSystem(const std::string& what, const std::filesystem::path& path, int error)
{
    ThrowFile(FileCause::Generic, what + " " + path.string() + ": " + std::strerror(error));
}

// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    // Closes now; the result is checked because a write may only fail at close (NFS, quota).
    void Close(const std::filesystem::path& path)
    {
        const int result = ::close(fd);
        fd = -1;
        if (result != 0)
            ThrowSystem("cannot write", path, errno);
    }

private:
    int fd;
};

// Symbolic links are followed to the file they point to (at most 40 steps, as the kernel does).
std::filesystem::path FollowLinks(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    for (int step = 0;; ++step) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)))
            return current;
        if (step == 40)
            ThrowSystem("cannot resolve", path, ELOOP);
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error)
            ThrowSystem("cannot resolve", path, error.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
}

// Mode bits of a newly created file: 0666 less the process's umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Syncs the folder so that a rename in it survives a crash. File systems that cannot sync a
// folder say EINVAL; that is not a failure of the write.
void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        ThrowSystem("cannot sync the folder of", target, errno);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL)
        ThrowSystem("cannot sync the folder of", target, errno);
    fd.Close(target);
}

// A temporary name beside target: ".<name>.plotanza-XXXXXX", the name shortened so that the
// whole stays within the 255 bytes a file name may have.
std::string TemporaryPattern(const std::filesystem::path& target)
{
    std::string name = target.filename().string();
    constexpr size_t longestName = 255 - std::char_traits<char>::length("..plotanza-XXXXXX");
    if (name.size() > longestName)
        name.resize(longestName);
    return (target.parent_path() / ("." + name + ".plotanza-XXXXXX")).string();
}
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
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        ThrowSystem("cannot open", path, errno);
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        ThrowSystem("cannot open", path, errno);
    if (!S_ISREG(status.st_mode))
        ThrowFile(FileCause::InvalidFile, "cannot read " + path.string() + ": not a regular file");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowSystem("cannot read", path, errno);
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::string ReasonNotReadable(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return std::strerror(errno);
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return std::strerror(errno);
    return S_ISREG(status.st_mode) ? std::string() : "not a regular file";
}

void WriteToDescriptor(int fd, std::string_view bytes, const std::string& name)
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

StagedFile::StagedFile(const std::filesystem::path& path, std::string content) : target(FollowLinks(path))
{
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        ThrowSystem("cannot write", target, errno);
    if (exists && S_ISDIR(status.st_mode))
        ThrowSystem("cannot write", target, EISDIR);
    if (exists && S_ISSOCK(status.st_mode))
        ThrowFile(FileCause::Generic, "cannot write " + target.string() + ": it is a socket");
    if (exists && !S_ISREG(status.st_mode)) {
        inPlace = true;
        bytes = std::move(content);
        return;
    }

    std::string name = TemporaryPattern(target);
    Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        ThrowSystem("cannot write", target, errno);
    temporary.name = name;
    if (::fchmod(fd.Get(), exists ? status.st_mode & 07777 : NewFileMode()) != 0)
        ThrowSystem("cannot write", target, errno);
    WriteToDescriptor(fd.Get(), content, target.string());
    if (::fsync(fd.Get()) != 0)
        ThrowSystem("cannot write", target, errno);
    fd.Close(target);
}

StagedFile::Temporary::~Temporary()
{
    if (!name.empty())
        ::unlink(name.c_str());
}

void StagedFile::Commit()
{
    if (inPlace) {
        // No O_CREAT: the device or FIFO is there; O_TRUNC is ignored by those that cannot be cut.
        Descriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
        if (fd.Get() < 0)
            ThrowSystem("cannot write", target, errno);
        WriteToDescriptor(fd.Get(), bytes, target.string());
        fd.Close(target);
        return;
    }
    if (::rename(temporary.name.c_str(), target.c_str()) != 0)
        ThrowSystem("cannot write", target, errno);
    temporary.name.clear();
    SyncFolder(target.parent_path(), target);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = FollowLinks(path);
    if (target.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            ThrowSystem("cannot create the folder", target.parent_path(), error.value());
    }
    StagedFile(target, std::string(bytes)).Commit();
}
