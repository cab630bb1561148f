#pragma once
// The four most recently used files, most recent first, kept as "File1" ... "File4" in the
// profile's section "Recent File List".
#include <string>
#include <vector>

class ProfileStore;

class RecentFileList {
public:
    static constexpr int Size = 4;

    // Reads the entries (empty ones skipped).
    explicit RecentFileList(ProfileStore& profile);

    const std::vector<std::string>& Files() const { return files; }
    // Puts path first, dropping an older entry of the same path and the fifth.
    void Add(const std::string& path);
    // Drops path (a file that could not be opened).
    void Remove(const std::string& path);
    // Writes the entries; raises what the store raises.
    void Write() const;

private:
    ProfileStore& profile;
    std::vector<std::string> files;
};

// The menu text of entry index (0-based) for path: "&1 path", the name part when the path is long.
std::string RecentFileText(int index, const std::string& path);
