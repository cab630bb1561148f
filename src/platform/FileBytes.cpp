#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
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

// An unnamed file in folder (O_TMPFILE) that the process can link through /proc, or -1 where
// the file system, the kernel or a missing /proc does not allow it.
int OpenUnnamed(const std::filesystem::path& folder)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Gives the unnamed file fd the name path; false with errno EEXIST when path is taken.
bool LinkUnnamed(int fd, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// pattern with its trailing XXXXXX replaced by random letters and digits.
std::string RandomName(const std::string& pattern)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string name = pattern;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        name[i] = letters[random() % (sizeof letters - 1)];
    return name;
}

void CloseChecked(int& fd, const std::filesystem::path& target)
{
    const int result = ::close(std::exchange(fd, -1));
    if (result != 0)
        ThrowSystem("cannot write", target, errno);
}
}  // namespace

std::string LowercaseExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

namespace {
[[noreturn]] void ThrowTooLarge(const std::filesystem::path& path, uint64_t bytes, const FileSizeLimit& limit)
{
    constexpr uint64_t Megabyte = uint64_t(1) << 20;
    const auto megabytes = [](uint64_t n) { return std::to_string((n + Megabyte - 1) / Megabyte) + " MB"; };
    ThrowFile(FileCause::InvalidFile, "cannot read " + path.string() + ": too large for " + limit.kind + ": " +
                                          megabytes(bytes) + ", at most " + megabytes(limit.maxBytes));
}
}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, const FileSizeLimit& limit)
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
    if (uint64_t(status.st_size) > limit.maxBytes)
        ThrowTooLarge(path, uint64_t(status.st_size), limit);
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
        // A file that grows while it is read, or one whose size the system does not know.
        if (bytes.size() > limit.maxBytes)
            ThrowTooLarge(path, bytes.size(), limit);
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

bool WriteIntoEmptyFile(const std::filesystem::path& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != 0)
        return false;
    try {
        WriteToDescriptor(fd, bytes, path.string());
        if (::fsync(fd) != 0)
            ThrowSystem("cannot write", path, errno);
    } catch (const Failure&) {
        const int kept = ::ftruncate(fd, 0);
        static_cast<void>(kept);  // the write's failure is the one reported
        throw;
    }
    return true;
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

    temporary.fd = OpenUnnamed(target.parent_path());
    if (temporary.fd < 0) {
        std::string name = TemporaryPattern(target);
        temporary.fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (temporary.fd < 0)
            ThrowSystem("cannot write", target, errno);
        temporary.name = name;
    }
    if (::fchmod(temporary.fd, exists ? status.st_mode & 07777 : NewFileMode()) != 0)
        ThrowSystem("cannot write", target, errno);
    WriteToDescriptor(temporary.fd, content, target.string());
    if (::fsync(temporary.fd) != 0)
        ThrowSystem("cannot write", target, errno);
}

StagedFile::Temporary::~Temporary()
{
    if (fd >= 0)
        ::close(fd);
    if (!name.empty())
        ::unlink(name.c_str());
}

void StagedFile::LinkInPlace()
{
    if (LinkUnnamed(temporary.fd, target.string()))
        return;
    if (errno != EEXIST)
        ThrowSystem("cannot write", target, errno);
    // A hidden name for the instant between the link and the rename over the target.
    const std::string pattern = TemporaryPattern(target);
    for (int attempt = 0;; ++attempt) {
        std::string name = RandomName(pattern);
        if (LinkUnnamed(temporary.fd, name)) {
            temporary.name = std::move(name);
            break;
        }
        if (errno != EEXIST || attempt == 100)
            ThrowSystem("cannot write", target, errno);
    }
    if (::rename(temporary.name.c_str(), target.c_str()) != 0)
        ThrowSystem("cannot write", target, errno);
    temporary.name.clear();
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
    if (temporary.name.empty()) {
        LinkInPlace();
        CloseChecked(temporary.fd, target);
    } else {
        // Closed first: a write may only fail at close (NFS, quota), and then nothing is replaced.
        CloseChecked(temporary.fd, target);
        if (::rename(temporary.name.c_str(), target.c_str()) != 0)
            ThrowSystem("cannot write", target, errno);
        temporary.name.clear();
    }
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
