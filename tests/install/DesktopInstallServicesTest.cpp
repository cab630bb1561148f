/*
 * Runs the desktop services against a scratch temporary directory, first with no group service,
 * then with a runtime directory open to others, and last starts programs by path.
 */
#include "install/DesktopInstallServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Failure.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
TEST(DesktopInstallServices, NoGroupServiceIsNoAnswerAnUnsafeChannelAFailure)
{
    ScratchDirectory scratch;
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", nullptr);
    environment.Set("TMPDIR", scratch.Path().c_str());
    DesktopInstallServices services;
    // This send has to come before the chmod below, because it makes the runtime directory whose
    // mode is then opened.
    EXPECT_FALSE(services.SendProgramGroupCommand("[CreateGroup(Plotanza)]"));

    // The runtime directory of our own making is open to others: no request goes through it.
    chmod((fs::path(scratch.Path()) / ("plotanza-runtime-" + std::to_string(getuid()))).c_str(), 0777);
    EXPECT_THROW(services.SendProgramGroupCommand("[CreateGroup(Plotanza)]"), Failure);

    EXPECT_FALSE(services.StartProgram((fs::path(scratch.Path()) / "no-such-program").string()));
    EXPECT_TRUE(services.StartProgram("/bin/true"));
}
}  // namespace
