#pragma once
// A fresh directory of its own under the system's temporary directory for one test (unique
// across processes, so test runs side by side never share one), removed with it, and a way to
// write a file into it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plotanza-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary directory from " + pattern);
        path = pattern;
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;  // a test that left a read-only folder behind must not abort here
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string Path() const { return path.string(); }
    const std::filesystem::path& Folder() const { return path; }

    // Writes text, byte for byte, to the file name in this directory; returns its full path.
    std::string Write(const std::string& name, std::string_view text) const
    {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
        return file.string();
    }

private:
    std::filesystem::path path;
};
