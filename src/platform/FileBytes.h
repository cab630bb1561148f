#pragma once
// Whole-file reading and crash-safe writing. Failures raise FailureKind::File with the path and
// the system's reason in the detail.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The extension of path with its dot, in lower case ("Graph.PNZ" gives ".pnz"); empty without one.
std::string LowercaseExtension(const std::filesystem::path& path);

// The bytes of the file, or nothing when it does not exist (or a directory on its path does
// not). Raises FileCause::Generic when it exists but cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's content with bytes: writes a temporary file in the same directory, flushes
// it and renames it over the target, so a failure leaves the previous file as it was. Creates
// missing directories; keeps the permission bits of the file it replaces (a new file gets
// those the umask allows); follows a symbolic
// link to its target. Raises FileCause::Generic on any failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
