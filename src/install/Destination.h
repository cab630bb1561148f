#pragma once
// The destination directory of an installation. Paths are typed by a person, with "/" or "\"
// between names (this file system has no drives); NormalisedPath turns every "\" into "/", and
// everything after it works on "/" alone.
#include <string>
#include <string_view>

#include "install/DiskChanges.h"

// path with every "\" replaced by "/".
std::string NormalisedPath(std::string_view path);

// directory, a "/" unless it ends with one, and name.
std::string JoinPath(std::string_view directory, std::string_view name);

// A name the suite may give a directory it creates: the base (the characters before the first
// ".", the whole name without one) has 1 to 8 characters, the extension (the characters after
// it) at most 3, and neither holds a space, "&", "*", ":" or "+".
bool IsValidName(std::string_view name);

// Makes the directory destination (normalised) and its subdirectory "examples"; true when the
// directory exists afterwards. Every directory it makes goes into changes.
//  - An empty destination names no directory and is refused.
//  - One trailing "/" is ignored. A path starting with "/" is taken from the root; otherwise its
//    first name is relative to the current directory and is not checked.
//  - Every other name must be a valid name, unless it names a directory that exists already.
//    Nothing is created when one is not.
//  - The names are walked from the top; each one missing is created. When creating one fails, the
//    result is false and the caller removes the folders made (DiskChanges::RemoveEmptyFolders).
//  - "examples" is then created in the final directory; a failure there (it exists) is ignored.
bool CreateDestinationDirectory(std::string_view destination, DiskChanges& changes);

// destination (normalised) as an absolute path without "." and ".." names and without a
// trailing "/": a relative one is taken from the current directory. Empty stays empty.
std::string AbsoluteDestination(std::string_view destination);
