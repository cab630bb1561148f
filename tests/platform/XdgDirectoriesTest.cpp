/*
 * Checks how the XDG lookups turn environment variables into paths: the per-user directories, the
 * search list for data and the runtime directory. The tests change the process environment through
 * a ScopedEnvironment and repeat the lookups after a change, so the functions have to read the
 * variables on each call and not cache a result. The runtime test also works on real files, and
 * its steps build on one another.
 */
#include "platform/XdgDirectories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/Failure.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
TEST(XdgDirectories, AbsoluteValuesOrTheDefaultsBelowHome)
{
    ScopedEnvironment environment;
    environment.Set("HOME", "/home/someone");
    const struct {
        const char* value;
        const char* config;
        const char* data;
    } cases[] = {
        {"/x/y", "/x/y", "/x/y"},
        {nullptr, "/home/someone/.config", "/home/someone/.local/share"},
        {"", "/home/someone/.config", "/home/someone/.local/share"},
        {"relative", "/home/someone/.config", "/home/someone/.local/share"},
    };
    for (const auto& c : cases) {
        environment.Set("XDG_CONFIG_HOME", c.value);
        environment.Set("XDG_DATA_HOME", c.value);
        EXPECT_EQ(XdgConfigHome(), fs::path(c.config)) << (c.value ? c.value : "unset");
        EXPECT_EQ(XdgDataHome(), fs::path(c.data)) << (c.value ? c.value : "unset");
    }
    // The variables still hold "relative" from the last case, so with HOME gone too neither they
    // nor the defaults give a path.
    environment.Set("HOME", nullptr);
    EXPECT_THROW(XdgConfigHome(), Failure);
    EXPECT_THROW(XdgDataHome(), Failure);
}

TEST(XdgDirectories, DataDirectoriesAreTheAbsoluteEntriesOrTheDefaults)
{
    ScopedEnvironment environment;
    using Paths = std::vector<fs::path>;
    const Paths defaults = {"/usr/local/share", "/usr/share"};
    const struct {
        const char* value;
        Paths directories;
    } cases[] = {
        {nullptr, defaults},
        {"", defaults},
        {"relative:also/relative", defaults},
        {"/opt/share", {"/opt/share"}},
        {"/a::relative:/b/", {"/a", "/b/"}},
        {":/a:", {"/a"}},
    };
    // The comma operator sets the variable before the lookup runs. In "/a::relative:/b/" the empty
    // and the relative entry drop out, and "/b/" keeps its slash, because fs::path treats "/b" and
    // "/b/" as different.
    for (const auto& c : cases)
        EXPECT_EQ((environment.Set("XDG_DATA_DIRS", c.value), XdgDataDirectories()), c.directories)
            << (c.value ? c.value : "unset");
}

TEST(XdgDirectories, RuntimeDirectoryOfOurOwnIsPrivate)
{
    ScratchDirectory scratch;
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(XdgRuntimeDirectory(), fs::path("/run/user/1234"));

    environment.Set("XDG_RUNTIME_DIR", nullptr);
    environment.Set("TMPDIR", scratch.Path().c_str());
    const fs::path made = fs::path(scratch.Path()) / ("plotanza-runtime-" + std::to_string(getuid()));
    EXPECT_EQ(XdgRuntimeDirectory(), made);
    struct stat status {};
    ASSERT_EQ(stat(made.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(XdgRuntimeDirectory(), made) << "found again";

    chmod(made.c_str(), 0755);
    EXPECT_THROW(XdgRuntimeDirectory(), Failure) << "open to others";
    // The name must be free before the link can take it. The link's target is our own and has mode
    // 0700, so only the link itself can be the reason for the refusal.
    fs::remove(made);
    fs::create_directory(fs::path(scratch.Path()) / "elsewhere");
    chmod((fs::path(scratch.Path()) / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(fs::path(scratch.Path()) / "elsewhere", made);
    EXPECT_THROW(XdgRuntimeDirectory(), Failure) << "a link";
}
}  // namespace
