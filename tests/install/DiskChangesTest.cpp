#include "install/DiskChanges.h"

#include <gtest/gtest.h>

#include "install/InstallFixture.h"

namespace fs = std::filesystem;

namespace {
class FolderChanges : public InstallFixture {};

// Folders that hold something stay, every empty one made goes, the latest first (so a folder
// emptied by removing the one inside it goes too), and nothing that was there is touched.
TEST_F(FolderChanges, RemovesTheEmptyFoldersMadeLatestFirst)
{
    const fs::path top = root / "top";
    scratch.Write("top/there/old", "kept");
    DiskChanges changes;
    changes.CreateFolders(top / "there" / "a" / "b" / "c");
    changes.CreateFolders(top / "there" / "d" / "e");
    changes.CreateFolders(top / "empty");
    std::error_code error;
    EXPECT_FALSE(changes.CreateFolder(top / "there", error));
    EXPECT_FALSE(error) << "a folder that is there is no failure";
    EXPECT_FALSE(changes.CreateFolder(top / "there" / "old" / "x", error));
    EXPECT_TRUE(error) << "no folder below a file";
    scratch.Write("top/there/a/b/copy", "a copy that stays");

    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    EXPECT_EQ(Below(top), (std::vector<std::string>{"there", "there/a", "there/a/b", "there/a/b/copy", "there/old"}));
    fs::remove(top / "there" / "a" / "b" / "copy");
    EXPECT_EQ(changes.RemoveEmptyFolders(), "") << "forgotten once removed";
    EXPECT_TRUE(fs::is_directory(top / "there" / "a" / "b"));
}

// A folder made whose name a file has taken since is no folder to remove: the file stays and
// the person is told, with the reason.
TEST_F(FolderChanges, WhatCannotBeRemovedIsNamedWithTheReason)
{
    DiskChanges changes;
    changes.CreateFolders(root / "made" / "inner");
    fs::remove_all(root / "made");
    scratch.Write("made", "not a folder");
    EXPECT_EQ(changes.RemoveEmptyFolders(), "Of the folders this installation made, these could not be removed: " +
                                                (root / "made" / "inner").string() + " (Not a directory); " +
                                                (root / "made").string() + " (Not a directory).");
    EXPECT_EQ(Get(root / "made"), "not a folder");
}

TEST_F(FolderChanges, AFolderThatCannotBeMadeIsNamed)
{
    scratch.Write("file", "x");
    DiskChanges changes;
    changes.CreateFolders(root / "new");
    try {
        changes.CreateFolders(root / "file" / "below");
        ADD_FAILURE() << "made below a file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Detail(), "cannot create the folder " + (root / "file").string() + ": File exists")
            << failure.Detail();
    }
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    EXPECT_FALSE(fs::exists(root / "new"));
}
}  // namespace
