#include "platform/XdgDirectories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Failure.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
// Sets or clears environment variables for one test and puts the old values back.
class Environment {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(XdgDirectories, AbsoluteValuesOrTheDefaultsBelowHome)
{
    Environment environment;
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
    environment.Set("HOME", nullptr);
    EXPECT_THROW(XdgConfigHome(), Failure);
    EXPECT_THROW(XdgDataHome(), Failure);
}

TEST(XdgDirectories, RuntimeDirectoryOfOurOwnIsPrivate)
{
    ScratchDirectory scratch;
    Environment environment;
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
    fs::remove(made);
    fs::create_directory(fs::path(scratch.Path()) / "elsewhere");
    chmod((fs::path(scratch.Path()) / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(fs::path(scratch.Path()) / "elsewhere", made);
    EXPECT_THROW(XdgRuntimeDirectory(), Failure) << "a link";
}
}  // namespace
