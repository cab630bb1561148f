#pragma once
// A fresh directory under the system's temporary directory for one test, removed with it, and
// a way to write a data file into it.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("plotanza-data-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string Path() const { return path.string(); }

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
