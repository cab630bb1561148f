#pragma once
// A source directory holding the suite's files, a scratch destination, the desktop's directories
// in the scratch folder, and recording services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "install/Installation.h"
#include "install/SuiteCopy.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

class RecordingInstallServices : public InstallServices {
public:
    bool SendProgramGroupCommand(const std::string& command) override
    {
        if (channelFails)
            ThrowFile(FileCause::Generic, "no private runtime directory");
        commands.push_back(command);
        return groupServiceAnswers;
    }
    std::string RunProgram(const std::string& path) override
    {
        started.push_back(path);
        return programStarts ? std::string() : "cannot start " + path;
    }

    bool channelFails = false;  // the channel to the group service cannot be used at all
    bool groupServiceAnswers = false;
    bool programStarts = true;
    std::vector<std::string> commands;
    std::vector<std::string> started;
};

class InstallFixture : public ::testing::Test {
protected:
    InstallFixture()
    {
        environment.Set("XDG_DATA_HOME", (root / "data").c_str());
        environment.Set("XDG_CONFIG_HOME", (root / "config").c_str());
        environment.Set("PATH", (root / "nobin").c_str());  // no desktop database tools
        for (const std::string& file : ProgramFiles())
            scratch.Write("source/" + file, Content(file));
        for (const std::string& file : ExampleFiles())
            scratch.Write("source/" + file, Content(file));
        chmod((root / "source" / "plotanza").c_str(), 0755);
        chmod((root / "source" / "glyphora").c_str(), 0755);
    }

    // The bytes of a suite file: its name and enough lines to take more than one block.
    static std::string Content(const std::string& file)
    {
        std::string text;
        for (int line = 0; line < 150; ++line)
            text += file + " line " + std::to_string(line) + "\n";
        return text;
    }
    static std::string Get(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every file and folder below folder, as paths relative to it, sorted.
    static std::vector<std::string> Below(const std::filesystem::path& folder)
    {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            paths.push_back(entry.path().lexically_relative(folder).string());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    ScratchDirectory scratch;
    std::filesystem::path root = scratch.Path();
    std::filesystem::path source = root / "source";
    ScopedEnvironment environment;
    RecordingInstallServices services;
    std::vector<std::string> status;
};
