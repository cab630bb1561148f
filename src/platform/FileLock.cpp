/*
 * Opens the lock file, waits in flock until the lock is granted, and keeps the descriptor as the
 * lock itself.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "base/Failure.h"

FileLock::FileLock(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        ThrowFile(FileCause::Generic, "cannot create the directory " + path.parent_path().string() + ": " + error.message());
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        ThrowFile(FileCause::Generic, "cannot open the lock file " + path.string() + ": " + std::strerror(errno));
    // A signal can interrupt the wait; EINTR just waits again.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        // Saved first because close may overwrite errno; the destructor does not run after a
        // throwing constructor.
        const int error = errno;
        ::close(fd);
        ThrowFile(FileCause::Generic, "cannot lock " + path.string() + ": " + std::strerror(error));
    }
}

// Closing the descriptor releases the lock.
FileLock::~FileLock() { ::close(fd); }
