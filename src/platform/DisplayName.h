#pragma once
// The one place a path is cut into its folder and its last part, and a file's name as shown to a
// person (window captions, the recent-file list, messages, the default names of traces) is
// derived from its path.
#include <string>

// The position of the separator before path's last part, npos without one: its last '/'; in a
// path without '/' its last '\\' (paths stored by the original Windows program separate with
// '\\'). So on this system '\\' is a character of a name ("/tmp/a\\b.dat" names "a\\b.dat").
size_t LastSeparator(const std::string& path);

// The part of path after LastSeparator, in the file system's bytes (UTF-8); the whole path when it
// has no separator, empty when it ends in one. Trace names are document text: they take it
// through Utf8ToCodePage.
std::string DisplayName(const std::string& path);
