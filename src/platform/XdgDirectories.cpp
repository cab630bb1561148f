/*
 * Works out the base directories from environment variables anew at each call, caching nothing.
 * The config and data homes share one helper with a default below HOME, while the system list is
 * split from a single variable. The runtime directory alone touches the disk: it is created if
 * missing, then checked before its path is returned.
 */
#include "platform/XdgDirectories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Failure.h"

namespace {
// The environment value of name when it is an absolute path, else $HOME followed by fallback.
std::filesystem::path AbsoluteOrBelowHome(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // An empty value has the terminator as its first character, so it fails this test just as a
    // relative path does.
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        ThrowFile(FileCause::NotFound, std::string("neither ") + name + " nor HOME is set");
    return std::filesystem::path(home) / fallback;
}
}  // namespace

std::filesystem::path XdgConfigHome() { return AbsoluteOrBelowHome("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path XdgDataHome() { return AbsoluteOrBelowHome("XDG_DATA_HOME", ".local/share"); }

std::vector<std::filesystem::path> XdgDataDirectories()
{
    std::vector<std::filesystem::path> directories;
    const char* value = std::getenv("XDG_DATA_DIRS");
    std::string_view rest = value != nullptr ? value : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty() && entry.front() == '/')
            directories.emplace_back(entry);
        // With no further colon rest becomes empty and the loop ends: "/a::b:/c" gives /a and /c,
        // the empty and the relative entry being skipped.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (directories.empty())
        directories = {"/usr/local/share", "/usr/share"};
    return directories;
}

std::filesystem::path XdgRuntimeDirectory()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value != nullptr && value[0] == '/')
        return value;
    const uid_t user = ::getuid();
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("plotanza-runtime-" + std::to_string(user));
    // EEXIST is accepted because an earlier run may have made the directory; the checks below then
    // decide.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        ThrowFile(FileCause::Generic, "cannot create " + directory.string() + ": " + std::strerror(errno));
    struct stat status {};
    // Unlike stat, lstat describes a symbolic link itself, so a link fails the S_ISDIR test.
    if (::lstat(directory.c_str(), &status) != 0)
        ThrowFile(FileCause::Generic, "cannot examine " + directory.string() + ": " + std::strerror(errno));
    // The mask 077 keeps the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and
    // is refused.
    if (!S_ISDIR(status.st_mode) || status.st_uid != user || (status.st_mode & 077) != 0)
        ThrowFile(FileCause::Generic, directory.string() + " is not a private directory of this user");
    return directory;
}
