#pragma once
// The one place a file's name as shown to a person (window captions, the recent-file list,
// messages, the default names of traces) is derived from its path.
#include <string>

// The part of path after its last separator, '/' or '\\' (paths stored by the original Windows
// program separate with '\\'), in the file system's bytes (UTF-8); the whole path when it has no
// separator, empty when it ends in one. Trace names are document text: they take it through
// Utf8ToCodePage.
std::string DisplayName(const std::string& path);
