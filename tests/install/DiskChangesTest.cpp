#include "install/DiskChanges.h"

#include <gtest/gtest.h>

#include "base/Failure.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
TEST(DiskChanges, UndoRemovesWhatWasMadeLatestFirstAndNothingElse)
{
    ScratchDirectory scratch;
    const fs::path top = scratch.Path();
    scratch.Write("there/old", "kept");
    DiskChanges changes;
    changes.CreateFolders(top / "there" / "a" / "b");
    std::error_code error;
    EXPECT_FALSE(changes.CreateFolder(top / "there", error));
    EXPECT_FALSE(error) << "a folder that is there is no failure";
    EXPECT_FALSE(changes.CreateFolder(top / "there" / "old" / "x", error));
    EXPECT_TRUE(error) << "no folder below a file";
    EXPECT_FALSE(DiskChanges::IsThere(top / "there" / "a" / "b" / "new"));
    scratch.Write("there/a/b/new", "made");
    changes.Wrote(top / "there" / "a" / "b" / "new", false);
    fs::create_symlink(top / "nowhere", top / "link");
    EXPECT_TRUE(DiskChanges::IsThere(top / "link")) << "a dangling link has its name";

    EXPECT_EQ(changes.Undo(), "The files and folders this installation made were removed.");
    EXPECT_FALSE(fs::exists(top / "there" / "a"));
    EXPECT_EQ(std::distance(fs::directory_iterator(top / "there"), fs::directory_iterator()), 1);
    EXPECT_EQ(changes.Undo(), "") << "forgotten once undone";
}

// A folder it made that holds something it did not make stays, and the person is told.
TEST(DiskChanges, WhatCannotBeRemovedIsNamedWithTheReason)
{
    ScratchDirectory scratch;
    const fs::path top = scratch.Path();
    DiskChanges changes;
    changes.CreateFolders(top / "made");
    scratch.Write("made/stranger", "not ours");
    scratch.Write("old", "an older copy");
    changes.Wrote(top / "old", true);
    EXPECT_EQ(changes.Undo(), "Of the files and folders this installation made, these could not be removed: " +
                                  (top / "made").string() + " (Directory not empty). These were there before and now "
                                  "hold this installation's copies: " + (top / "old").string() + ".");
    EXPECT_TRUE(fs::exists(top / "made" / "stranger"));
    EXPECT_TRUE(fs::exists(top / "old"));
}

TEST(DiskChanges, AFolderThatCannotBeMadeIsNamed)
{
    ScratchDirectory scratch;
    const fs::path top = scratch.Path();
    scratch.Write("file", "x");
    DiskChanges changes;
    changes.CreateFolders(top / "new");
    try {
        changes.CreateFolders(top / "file" / "below");
        ADD_FAILURE() << "made below a file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Detail(), "cannot create the folder " + (top / "file").string() + ": File exists")
            << failure.Detail();
    }
    EXPECT_EQ(changes.Undo(), "The files and folders this installation made were removed.");
    EXPECT_FALSE(fs::exists(top / "new"));
}
}  // namespace
