#pragma once
// The per-user base directories of the XDG base directory rules. An environment value counts only
// when it is an absolute path; otherwise the default below HOME applies. Each raises
// Failure(File, NotFound) when the default is needed and HOME is unset or empty.
#include <filesystem>
#include <vector>

// $XDG_CONFIG_HOME, default $HOME/.config: settings and the registration store.
std::filesystem::path XdgConfigHome();

// $XDG_DATA_HOME, default $HOME/.local/share: desktop entries and MIME types.
std::filesystem::path XdgDataHome();

// The system's data directories, most important first: the absolute entries of $XDG_DATA_DIRS
// (separated by ':'), or /usr/local/share and /usr/share when it holds none. Where packages put
// desktop entries and MIME types.
std::vector<std::filesystem::path> XdgDataDirectories();

// $XDG_RUNTIME_DIR; when unset, the directory "plotanza-runtime-UID" in the system's temporary
// directory, created with mode 0700. A directory of our own making is used only when it is a
// real directory (not a link), owned by this user and closed to everyone else; otherwise, or when
// it cannot be made, raises Failure(File, Generic) naming it. Holds the open-request sockets.
std::filesystem::path XdgRuntimeDirectory();
