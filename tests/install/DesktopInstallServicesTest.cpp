#include "install/DesktopInstallServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "base/Failure.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
TEST(DesktopInstallServices, NoGroupServiceIsNoAnswerAnUnsafeChannelAFailure)
{
    ScratchDirectory scratch;
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", nullptr);
    environment.Set("TMPDIR", scratch.Path().c_str());
    DesktopInstallServices services(DesktopInstallServices::Windows::Seen, std::nullopt);
    EXPECT_FALSE(services.SendProgramGroupCommand("[CreateGroup(Plotanza)]"));

    // The runtime directory of our own making is open to others: no request goes through it.
    chmod((fs::path(scratch.Path()) / ("plotanza-runtime-" + std::to_string(getuid()))).c_str(), 0777);
    EXPECT_THROW(services.SendProgramGroupCommand("[CreateGroup(Plotanza)]"), Failure);
}

// A program run succeeds only when it ends with status 0; one that runs past the limit is ended,
// so that nothing is left running. Unseen, it runs on the offscreen platform with nothing to read.
TEST(DesktopInstallServices, ARunSucceedsOnlyWhenTheProgramEndsWell)
{
    ScratchDirectory scratch;
    const fs::path top = scratch.Path();
    const auto script = [&scratch](const std::string& name, const std::string& body) {
        const std::string path = scratch.Write(name, "#!/bin/sh\n" + body + "\n");
        chmod(path.c_str(), 0755);
        return path;
    };
    const std::string pid = (top / "pid").string();
    const struct {
        std::string program;
        std::string problem;
    } cases[] = {
        {script("ok", "exit 0"), ""},
        {script("unseen", "[ \"$QT_QPA_PLATFORM\" = offscreen ] && ! read line"), ""},
        {script("fails", "exit 3"), (top / "fails").string() + " ended with exit status 3"},
        {script("killed", "kill -9 $$"), (top / "killed").string() + " ended abnormally"},
        {script("waits", "echo $$ > " + pid + "; exec sleep 60"),
         (top / "waits").string() + " did not end within 300 ms and was stopped"},
        {(top / "missing").string(), "cannot start " + (top / "missing").string() + ": execve: No such file or directory"},
    };
    DesktopInstallServices services(DesktopInstallServices::Windows::Unseen, 300ms);
    for (const auto& c : cases)
        EXPECT_EQ(services.RunProgram(c.program), c.problem) << c.program;
    std::ifstream in(pid);
    pid_t waited = 0;
    ASSERT_TRUE(in >> waited);
    EXPECT_NE(::kill(waited, 0), 0) << "the program that ran too long is gone";
}
}  // namespace
