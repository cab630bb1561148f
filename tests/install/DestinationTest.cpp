/*
 * Checks how a typed destination becomes a directory with an "examples" folder inside it. The name
 * rule is tried on its own first; then CreateDestinationDirectory works on real scratch folders
 * with a DiskChanges that remembers what it made. Calling RemoveEmptyFolders afterwards and
 * looking at the scratch folder tells the folders made by the call from those that were there
 * before. Two tests change the process's current directory and put it back before they end.
 */
#include "install/Destination.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
TEST(Destination, ValidNames)
{
    // Up to eight characters, then up to three after the last dot: "eightchr.ext" is the longest
    // form. An empty extension ("x.") and a second dot pass too.
    for (const char* name : {"plotanza", "a", "eightchr.ext", "a.b", "x.", "a.b.c", "PLOTANZA.1"})
        EXPECT_TRUE(IsValidName(name)) << name;
    for (const char* name : {"", "ninechars", "a.extn", ".hidden", "a b", "a&b", "a*", "a:b", "a+b", "a.b&", "a.b+c"})
        EXPECT_FALSE(IsValidName(name)) << name;
}

TEST(Destination, CreatesTheDirectoryAndItsExamplesWhateverTheSeparators)
{
    ScratchDirectory scratch;
    const std::string top = scratch.Path();
    DiskChanges changes;
    for (const std::string& destination : {top + "/plotanza", top + "/plotanza/", top + "\\plotanza\\", top + "/p2/sub.d"}) {
        ASSERT_TRUE(CreateDestinationDirectory(destination, changes)) << destination;
        const fs::path made = NormalisedPath(destination);
        EXPECT_TRUE(fs::is_directory(made / "examples")) << destination;
    }
    EXPECT_TRUE(CreateDestinationDirectory(top + "/plotanza", changes)) << "existing directory and examples";
    // Three of the four spellings name the same directory, so top holds just "plotanza" and "p2".
    EXPECT_EQ(std::distance(fs::directory_iterator(top), fs::directory_iterator()), 2);
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    EXPECT_TRUE(fs::is_empty(top)) << "each made once, each removed";
}

TEST(Destination, RefusesInvalidNamesBeforeCreatingAnything)
{
    ScratchDirectory scratch;
    const std::string top = scratch.Path();  // itself longer than eight characters, but it exists
    // In the paths below "new", the bad name comes after a good one that does not exist yet. An
    // empty top therefore shows that the names are checked before the first folder is made.
    // "new//x" fails for the empty name between its separators.
    for (const std::string& destination :
         {top + "/ninechars", top + "/new/ninechars/", top + "/a&b", top + "/new/a&b", top + "\\new\\a b",
          top + "/new/x.abcd", top + "/new//x"}) {
        DiskChanges changes;
        EXPECT_FALSE(CreateDestinationDirectory(destination, changes)) << destination;
        EXPECT_TRUE(fs::is_empty(top)) << destination;
        EXPECT_EQ(changes.RemoveEmptyFolders(), "") << "nothing made";
    }
    fs::create_directory(top + "/existing&name");
    DiskChanges changes;
    EXPECT_TRUE(CreateDestinationDirectory(top + "/existing&name/plotanza", changes)) << "an existing directory is taken";
    changes.RemoveEmptyFolders();
    EXPECT_TRUE(fs::is_empty(top + "/existing&name")) << "what was there stays";
}

TEST(Destination, AnEmptyDestinationIsRefused)
{
    DiskChanges changes;
    EXPECT_FALSE(CreateDestinationDirectory("", changes));
    EXPECT_EQ(changes.RemoveEmptyFolders(), "") << "nothing made";
}

TEST(Destination, AbsoluteDestinations)
{
    ScratchDirectory scratch;
    const fs::path before = fs::current_path();
    fs::current_path(scratch.Path());
    // Read back instead of using scratch.Path(), because the system reports the current directory
    // with symbolic links resolved.
    const std::string top = fs::current_path().string();
    const struct {
        const char* typed;
        std::string absolute;
    } cases[] = {
        {"", ""},
        {"p", top + "/p"},
        {"p\\sub\\", top + "/p/sub"},
        {"./a/../p/", top + "/p"},
        {"/opt/p/", "/opt/p"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteDestination(c.typed), c.absolute) << c.typed;
    fs::current_path(before);
}

TEST(Destination, AFirstRelativeNameIsNotChecked)
{
    ScratchDirectory scratch;
    const fs::path before = fs::current_path();
    fs::current_path(scratch.Path());
    DiskChanges changes;
    // The name breaks the rule twice, by its length and its "&", yet passes as the first name of a
    // relative path. The next call shows that the second name is checked.
    EXPECT_TRUE(CreateDestinationDirectory("relative&long/sub", changes));
    EXPECT_FALSE(CreateDestinationDirectory("relative&long/sub&", changes));
    fs::current_path(before);
    EXPECT_TRUE(fs::is_directory(fs::path(scratch.Path()) / "relative&long" / "sub" / "examples"));
}

TEST(Destination, AFailedCreationRemovesWhatItCreated)
{
    ScratchDirectory scratch;
    const std::string top = scratch.Path();
    fs::create_directory(top + "/kept");
    // So deep that the file system refuses the path long before the end.
    std::string deep = top + "/kept";
    // "abcdefgh" has the eight characters allowed, so the name rule passes and the refusal comes
    // from the file system.
    while (deep.size() < PATH_MAX + 100)
        deep += "/abcdefgh";
    DiskChanges changes;
    EXPECT_FALSE(CreateDestinationDirectory(deep, changes));
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    EXPECT_TRUE(fs::is_directory(top + "/kept")) << "what was there stays";
    EXPECT_TRUE(fs::is_empty(top + "/kept")) << "what this attempt created is gone";

    scratch.Write("kept/file", "x");
    EXPECT_FALSE(CreateDestinationDirectory(top + "/kept/file/sub", changes)) << "no directory where a file is";
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
}
}  // namespace
