// Staged outputs: a save that is killed before it commits leaves nothing in the folder; one that
// commits leaves exactly its target.
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A process that stages a file and ends without committing it or running a destructor, as a
// kill between the writing and the commit does. "fast": the child is forked where it stands, so
// it writes into this test's folder.
TEST(StagedFileDeathTest, AKilledSaveLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        const ScratchDirectory scratch;
        const fs::path target = scratch.Folder() / "graph.pnz";
        if (existing)
            scratch.Write("graph.pnz", "old");
        EXPECT_EXIT(
            {
                StagedFile staged(target, std::string(1 << 20, 'n'));
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(Names(scratch.Folder()), existing ? std::vector<std::string>{"graph.pnz"} : std::vector<std::string>{});
        if (existing) {
            EXPECT_EQ(Read(target), "old");
        }
    }
}

TEST(StagedFile, CommitLeavesTheTargetAloneWithItsPermissions)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        const ScratchDirectory scratch;
        const fs::path target = scratch.Folder() / "graph.pnz";
        if (existing) {
            scratch.Write("graph.pnz", "old");
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        StagedFile(target, "new").Commit();
        EXPECT_EQ(Names(scratch.Folder()), std::vector<std::string>{"graph.pnz"});
        EXPECT_EQ(Read(target), "new");
        if (existing) {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
}

TEST(StagedFile, AnUncommittedOutputLeavesNothing)
{
    const ScratchDirectory scratch;
    { StagedFile staged(scratch.Folder() / "page.png", "bytes"); }
    EXPECT_EQ(Names(scratch.Folder()), std::vector<std::string>{});
}
}  // namespace
