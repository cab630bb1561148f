/*
 * Turns a typed destination into directories on disk and into the absolute path used for writing.
 * Creation checks the names as typed before it touches the disk, then makes the missing folders
 * from the top down through DiskChanges, so that a failed attempt can be undone.
 */
#include "install/Destination.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

std::string NormalisedPath(std::string_view path)
{
    std::string normalised(path);
    for (char& c : normalised)
        if (c == '\\')
            c = '/';
    return normalised;
}

std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + std::string(name);
}

bool IsValidName(std::string_view name)
{
    // Only the first dot separates: "a.b.c" has the extension "b.c" and passes, while ".." has an
    // empty base and fails.
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    constexpr std::string_view forbidden = " &*:+";
    return !base.empty() && base.size() <= 8 && extension.size() <= 3
           && base.find_first_of(forbidden) == std::string_view::npos
           && extension.find_first_of(forbidden) == std::string_view::npos;
}

bool CreateDestinationDirectory(std::string_view destination, DiskChanges& changes)
{
    std::string path = NormalisedPath(destination);
    if (path.empty())
        return false;
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();

    // The names in walking order; the first is unchecked when the path is relative.
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        // "/opt/plot" gives "", "opt" and "plot"; the empty first name marks a path from the root.
        // For the last name the count is huge and substr cuts it at the end.
        names.push_back(path.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const bool fromRoot = names.front().empty();
    if (fromRoot)
        names.erase(names.begin());
    std::error_code error;
    const fs::path top = fromRoot ? fs::path("/") : fs::current_path(error);
    if (error)
        return false;

    fs::path walked = top;
    for (size_t i = 0; i < names.size(); ++i) {
        walked /= names[i];
        const bool checked = fromRoot || i > 0;
        // A name such as "my files" breaks the rule but passes if that directory exists already.
        if (checked && !IsValidName(names[i]) && !fs::is_directory(walked, error))
            return false;
    }

    fs::path current = top;
    for (const std::string& name : names) {
        current /= name;
        // False with error clear means the folder was there already, so the walk goes on.
        if (!changes.CreateFolder(current, error) && error)
            return false;
    }
    changes.CreateFolder(current / "examples", error);
    return true;
}

std::string AbsoluteDestination(std::string_view destination)
{
    const std::string path = NormalisedPath(destination);
    if (path.empty())
        return path;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error)
        return path;
    // Works on the text alone: "/opt/a/../plot/" becomes "/opt/plot/", and the last slash is
    // dropped below.
    absolute = absolute.lexically_normal();
    std::string text = absolute.string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}
