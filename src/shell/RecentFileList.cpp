/*
 * Keeps a short list of paths in memory, filled from the profile by the constructor and put back
 * by Write. Add and Remove change the memory copy only, so a change is lost unless Write follows.
 * The menu text is made separately from an index and a path.
 */
#include "shell/RecentFileList.h"

#include <algorithm>
#include <filesystem>

#include "platform/DisplayName.h"
#include "platform/ProfileStore.h"

namespace {
constexpr const char* Section = "Recent File List";
std::string Key(int index) { return "File" + std::to_string(index + 1); }
}

RecentFileList::RecentFileList(ProfileStore& profile) : profile(profile)
{
    for (int i = 0; i < Size; ++i) {
        const std::string path = profile.ReadString(Section, Key(i), "");
        // Gaps close up: with only File1 and File3 present, File3 becomes the second entry.
        if (!path.empty())
            files.push_back(path);
    }
}

void RecentFileList::Add(const std::string& path)
{
    // Removing first moves a known path to the front instead of listing it twice.
    Remove(path);
    files.insert(files.begin(), path);
    if (files.size() > size_t(Size))
        files.resize(Size);
}

void RecentFileList::Remove(const std::string& path) { std::erase(files, path); }

void RecentFileList::Write() const
{
    for (int i = 0; i < Size; ++i) {
        // Keys beyond the list's end are removed, or old entries would return at the next start.
        if (i < int(files.size()))
            profile.WriteString(Section, Key(i), files[i]);
        else
            profile.RemoveKey(Section, Key(i));
    }
}

std::string RecentFileText(int index, const std::string& path)
{
    // Long paths show the folder's start and the file's name, as a recent-file menu does.
    constexpr size_t MaxShown = 60;
    std::string shown = path;
    if (shown.size() > MaxShown) {
        // A long absolute path such as /home/.../a.pnz becomes "/.../" and its display name; a
        // relative one has no root and starts with "...".
        const std::string root = std::filesystem::path(path).root_path().string();
        shown = root + "..." + std::string(1, '/') + DisplayName(path);
    }
    // An ampersand in the path is shown, not taken as a mnemonic.
    std::string escaped;
    for (char c : shown) {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    return "&" + std::to_string(index + 1) + " " + escaped;
}
