#pragma once
// What one installation attempt changed on disk: the files and folders it made and the files it
// replaced. A failed attempt undoes what it made, so that only what was there before is left.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class DiskChanges {
public:
    // Makes the one folder (its parent must exist) and remembers it; true when made. False with
    // error cleared when a folder is there already, false with error set when it cannot be made.
    bool CreateFolder(const std::filesystem::path& folder, std::error_code& error);
    // Makes folder and every missing folder above it, remembering each. Raises Failure(File)
    // naming the first that cannot be made.
    void CreateFolders(const std::filesystem::path& folder);
    // Whether anything, a dangling link too, has the name path.
    static bool IsThere(const std::filesystem::path& path);
    // Remembers file, which this attempt has just written: as made when nothing had its name
    // before (wasThere false, from IsThere), else as replaced.
    void Wrote(std::filesystem::path file, bool wasThere);

    // Removes everything made, the latest first (a folder only when empty), and forgets all.
    // Returns what happened as sentences for the person: what was removed, what could not be
    // (with the reason), which files were there before and were replaced; empty when nothing was
    // made or replaced.
    std::string Undo();

private:
    std::vector<std::filesystem::path> made;      // in the order made
    std::vector<std::filesystem::path> replaced;  // in the order replaced
};
