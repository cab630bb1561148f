#pragma once
// An exclusive advisory lock (flock) on a lock file, held from construction to destruction, so
// that read-modify-write cycles of several processes on a shared file happen one after another.
// The lock file and its directory are created when missing (the file with mode 0600) and never removed: removing it would let two
// processes lock two different files.
#include <filesystem>

class FileLock {
public:
    // Blocks until the lock is held. Raises Failure(File, Generic) naming path when the lock file
    // cannot be created or locked.
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd = -1;
};
