#pragma once
// Tells of changes to files, each watched by its path: written to, cut short, replaced (another
// file renamed over it), removed, or created again. The Qt implementation (QtFileWatcher) is told
// by the system and polls once a second the paths the system cannot tell it about.
#include <string>
#include <vector>

class FileWatcher {
public:
    virtual ~FileWatcher() = default;
    // Watches exactly paths from now on (full paths in the file system's encoding).
    virtual void SetPaths(const std::vector<std::string>& paths) = 0;
    // The paths watched, as last set.
    virtual const std::vector<std::string>& Paths() const = 0;
};
