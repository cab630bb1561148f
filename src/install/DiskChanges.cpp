#include "install/DiskChanges.h"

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
    for (const fs::path& name : folder) {
        walked /= name;
        std::error_code error;
        if (!CreateFolder(walked, error) && error)
            ThrowFile(FileCause::Generic, "cannot create the folder " + walked.string() + ": " + error.message());
    }
}

bool DiskChanges::IsThere(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void DiskChanges::Wrote(fs::path file, bool wasThere) { (wasThere ? replaced : made).push_back(std::move(file)); }

std::string DiskChanges::Undo()
{
    std::string kept;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        std::error_code error;
        if (!fs::remove(*it, error) && error)
            kept += (kept.empty() ? " " : "; ") + it->string() + " (" + error.message() + ")";
    }
    std::string report;
    if (!made.empty() && kept.empty())
        report = "The files and folders this installation made were removed.";
    else if (!made.empty())
        report = "Of the files and folders this installation made, these could not be removed:" + kept + ".";
    if (!replaced.empty()) {
        report += report.empty() ? "" : " ";
        report += "These were there before and now hold this installation's copies:";
        for (const fs::path& file : replaced)
            report += " " + file.string();
        report += ".";
    }
    made.clear();
    replaced.clear();
    return report;
}
