/*
 * Creates folders and records the ones it really made, so that the later cleanup never tries to
 * remove a folder that was there before.
 */
#include "install/DiskChanges.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Failure.h"

namespace fs = std::filesystem;

bool DiskChanges::CreateFolder(const fs::path& folder, std::error_code& error)
{
    if (fs::is_directory(folder, error)) {
        error.clear();
        return false;
    }
    if (!fs::create_directory(folder, error))
        return false;
    made.push_back(folder);
    return true;
}

void DiskChanges::CreateFolders(const fs::path& folder)
{
    fs::path walked;
    // Goes from the top down, since CreateFolder needs an existing parent: "/a/b" is tried as "/",
    // "/a", "/a/b".
    for (const fs::path& name : folder) {
        walked /= name;
        std::error_code error;
        if (!CreateFolder(walked, error) && error)
            ThrowFile(FileCause::Generic, "cannot create the folder " + walked.string() + ": " + error.message());
    }
}

std::string DiskChanges::RemoveEmptyFolders()
{
    std::string kept;
    // Backwards, because a parent is recorded before its child and becomes empty only once the
    // child is gone.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        // rmdir takes only an empty folder: one holding anything stays, and so does whatever
        // may have taken a folder's name since.
        if (::rmdir(it->c_str()) == 0 || errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST)
            continue;
        kept += (kept.empty() ? " " : "; ") + it->string() + " (" + std::strerror(errno) + ")";
    }
    made.clear();
    if (kept.empty())
        return {};
    return "Of the folders this installation made, these could not be removed:" + kept + ".";
}
