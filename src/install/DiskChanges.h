#pragma once
// The folders one installation attempt made. The files it copied stay after a failure; the
// folders it made that are still empty then serve nobody and are removed.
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

    // Removes every folder made that is empty, the latest first, and forgets all. A folder
    // holding anything stays. Returns, as a sentence for the person, the folders that could not
    // be removed for another reason, with the reason; empty when there were none.
    std::string RemoveEmptyFolders();

private:
    std::vector<std::filesystem::path> made;  // in the order made
};
