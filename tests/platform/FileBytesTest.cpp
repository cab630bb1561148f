// Whole files: one larger than its kind may be is refused before it is read. Staged outputs: a
// save that is killed before it commits leaves nothing in the folder; one that commits leaves
// exactly its target.
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "base/Failure.h"
#include "platform/EmbedProtocol.h"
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

// Sparse files of any size cost nothing to make; reading one whole would take its size in memory.
TEST(ReadFileBytes, AFileLargerThanItsKindIsRefusedBeforeItIsRead)
{
    const struct {
        FileSizeLimit limit;
        uint64_t size;
        const char* refusal;  // empty: read
    } cases[] = {
        {LabelFileLimit, uint64_t(10) << 30, "too large for a label file: 10240 MB, at most 16 MB"},
        {LabelFileLimit, EmbedMessage::MaxDataBytes + 1, "too large for a label file: 17 MB, at most 16 MB"},
        {LabelFileLimit, EmbedMessage::MaxDataBytes, ""},
        {{SmallFileMaxBytes, "a settings file"}, SmallFileMaxBytes + 1, "too large for a settings file: 5 MB, at most 4 MB"},
        {{SmallFileMaxBytes, "a settings file"}, 1000, ""},
        {{0, "an empty file"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit.kind) + " of " + std::to_string(c.size) + " bytes");
        const ScratchDirectory scratch;
        const std::string path = scratch.Write("file", "");
        ASSERT_EQ(::truncate(path.c_str(), off_t(c.size)), 0);
        if (!*c.refusal) {
            EXPECT_EQ(ReadFileBytes(path, c.limit)->size(), c.size);
            continue;
        }
        try {
            ReadFileBytes(path, c.limit);
            ADD_FAILURE() << "read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.GetFileCause(), FileCause::InvalidFile);
            EXPECT_EQ(failure.Detail(), "cannot read " + path + ": " + c.refusal);
        }
    }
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
