#pragma once
// Tests that run the plotanza program in batch mode, as scripts do: a folder of the test's own
// (also the program's configuration folder), files written into it, and the program run on
// them without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDirectory.h"

struct Outcome {
    int status = -1;     // the exit status; -1 when the program did not exit (a signal)
    std::string errors;  // what it wrote to standard error
};

class BatchProgramTest : public ::testing::Test {
protected:
    BatchProgramTest() { setenv("XDG_CONFIG_HOME", directory.c_str(), 1); }

    std::string Path(const std::string& name) const { return (directory / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs plotanza with args (a shell command line's words, after prefix: "ulimit -f 1;" or
    // the like), with no display and no platform chosen.
    Outcome Run(const std::string& args, const std::string& prefix = {}) const
    {
        const std::string errors = Path("stderr.txt");
        const std::string command = prefix + " env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                    std::string(PLOTANZA_BINARY) + " " + args + " 2> " + errors;
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(errors)};
    }

    // A rising line from (0, 0) to (10, 10), below a title line.
    static std::string LineData()
    {
        std::string text = "x y\n";
        for (int i = 0; i <= 10; ++i)
            text += std::to_string(i) + " " + std::to_string(i) + "\n";
        return text;
    }

    ScratchDirectory scratch;
    const std::filesystem::path directory = scratch.Folder();
};
