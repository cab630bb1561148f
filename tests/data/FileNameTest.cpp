/*
 * Checks how FileName divides a path into directory and name, joins them again, and stores them in
 * an Archive. SetPath fills both parts and GetPathName joins them with '/', so a path split at a
 * backslash comes back with a slash. Serialize writes or reads the directory and then the name,
 * each as a length and its bytes. Loading turns bytes that are not UTF-8 into UTF-8 and keeps the
 * name's original bytes as the stored name, until UseStoredName or SetPath clears them.
 */
#include "data/FileName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "base/Failure.h"
#include "support/EveryCut.h"

namespace {
// A path that holds '/' is split at its last '/' only, so '\\' is a character of a name on this
// system; a path without '/' (stored by the original platform) is split at its last '\\'.
TEST(FileName, SetPathSplitsAtTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    // A separator that is the whole directory is kept: "/run1.dat" gives "/", since an empty
    // directory would make the path relative. "data/" gives an empty name, because nothing follows
    // the last separator.
    const Case cases[] = {
        {"/data/run1.dat", "/data", "run1.dat"},
        {"run1.dat", "", "run1.dat"},
        {"/run1.dat", "/", "run1.dat"},
        {"C:\\DATA\\RUN1.DAT", "C:\\DATA", "RUN1.DAT"},
        {"a/b\\c.dat", "a", "b\\c.dat"},
        {"/tmp/a\\b.dat", "/tmp", "a\\b.dat"},
        {"/tmp\\x/a\\b.dat", "/tmp\\x", "a\\b.dat"},
        {"\\b.dat", "\\", "b.dat"},
        {"a\\b/c.dat", "a\\b", "c.dat"},
        {"data/", "data", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        FileName fileName;
        fileName.SetPath(c.path);
        EXPECT_EQ(fileName.GetDirectory(), c.directory) << c.path;
        EXPECT_EQ(fileName.GetName(), c.name) << c.path;
    }
}

TEST(FileName, GetPathNameJoinsWithSlash)
{
    struct Case {
        const char* directory;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"/data", "run1.dat", "/data/run1.dat"},
        {"/data/", "run1.dat", "/data/run1.dat"},
        {"/", "run1.dat", "/run1.dat"},
        {"", "run1.dat", "run1.dat"},
        {"C:\\DATA", "RUN1.DAT", "C:\\DATA/RUN1.DAT"},
        {"C:\\DATA\\", "RUN1.DAT", "C:\\DATA/RUN1.DAT"},
        {"/data/a\\", "b.dat", "/data/a\\/b.dat"},
    };
    for (const Case& c : cases) {
        FileName fileName;
        // SetPath must come first: it sets both parts, and a bare name sets the directory to
        // empty, so the reverse order would lose the directory.
        fileName.SetPath(c.name);
        fileName.SetDirectory(c.directory);
        EXPECT_EQ(fileName.GetPathName(), c.path) << c.directory << " + " << c.name;
    }
}

TEST(FileName, SetDirectoryDropsOneTrailingSeparator)
{
    FileName fileName;
    // Only one separator goes, so "/data//" still ends in a slash; a lone "/" stays because it is
    // the root.
    fileName.SetDirectory("/data//");
    EXPECT_EQ(fileName.GetDirectory(), "/data/");
    fileName.SetDirectory("/");
    EXPECT_EQ(fileName.GetDirectory(), "/");
    fileName.SetDirectory("C:\\DATA\\");
    EXPECT_EQ(fileName.GetDirectory(), "C:\\DATA");
    // A folder named a\ on this system keeps its last character.
    fileName.SetDirectory("/data/a\\");
    EXPECT_EQ(fileName.GetDirectory(), "/data/a\\");
}

TEST(FileName, ClearAndAssign)
{
    FileName original;
    original.SetPath("/data/run1.dat");
    FileName copy;
    copy.Assign(original);
    EXPECT_EQ(copy.GetPathName(), "/data/run1.dat");
    copy.Clear();
    EXPECT_EQ(copy.GetPathName(), "");
    EXPECT_EQ(copy.GetDirectory(), "");
    EXPECT_EQ(original.GetPathName(), "/data/run1.dat");
}

TEST(FileName, RecordIsDirectoryThenName)
{
    FileName fileName;
    fileName.SetPath("/d/run1.dat");
    std::vector<uint8_t> bytes;
    {
        Archive ar(bytes);
        fileName.Serialize(ar);
    }
    // Each part is a length byte followed by that many bytes, with no terminator: 2 for "/d" and 8
    // for "run1.dat".
    const std::vector<uint8_t> expected = {
        0x02, '/', 'd',                                 // directory
        0x08, 'r', 'u', 'n', '1', '.', 'd', 'a', 't',  // name
    };
    EXPECT_EQ(bytes, expected);

    ClassRegistry registry;
    // The callback makes a new Archive and FileName on each call, so nothing from one partial load
    // reaches the next.
    ExpectEveryCutRefused(bytes, [&](std::span<const uint8_t> cut) {
        Archive ar(cut, registry);
        FileName loaded;
        loaded.Serialize(ar);
    });
    {
        Archive ar(bytes, registry);
        FileName loaded;
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.GetDirectory(), "/d");
        EXPECT_EQ(loaded.GetName(), "run1.dat");
    }
}
}

namespace {
// Paths are stored as the file system's bytes; a stored path that is not UTF-8 was written on the
// original platform and is read as its code page.
TEST(FileName, StoredPathsAreTheFileSystemsBytes)
{
    // The length counts bytes, not characters: the five characters of the first name take 6 bytes,
    // because its accented letter is C3 A9.
    const struct {
        std::string path;
        std::vector<uint8_t> record;
    } cases[] = {
        {"/d/\xC3\xA9.dat", {0x02, '/', 'd', 0x06, 0xC3, 0xA9, '.', 'd', 'a', 't'}},
        {"/\xE6\x95\xB0/a", {0x04, '/', 0xE6, 0x95, 0xB0, 0x01, 'a'}},
        {"/d/run1.dat", {0x02, '/', 'd', 0x08, 'r', 'u', 'n', '1', '.', 'd', 'a', 't'}},
    };
    for (const auto& c : cases) {
        FileName fileName;
        fileName.SetPath(c.path);
        std::vector<uint8_t> bytes;
        {
            Archive ar(bytes);
            fileName.Serialize(ar);
        }
        EXPECT_EQ(bytes, c.record) << c.path;
        ClassRegistry registry;
        Archive ar(std::span(bytes.data(), bytes.size()), registry);
        FileName loaded;
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.GetPathName(), c.path);
        EXPECT_EQ(loaded.GetStoredName(), "");
    }
}

TEST(FileName, StoredPathsOfTheOriginalPlatformAreReadAsTheCodePage)
{
    // In the first case 0xC9 is no valid UTF-8 before 'E', so the directory is converted and 0xC9
    // becomes C3 89. The expected literal is split before "ES" because 'E' would otherwise be read
    // as another hex digit of the escape. 0x80 becomes the euro sign, E2 82 AC, as in
    // Windows-1252. In the last case only the directory is converted, so the stored name stays
    // empty: it holds bytes of the name alone.
    const struct {
        std::vector<uint8_t> record;
        std::string directory;
        std::string name;
        std::string storedName;  // the name's bytes, kept for the search of a moved file
    } cases[] = {
        {{0x0A, 'C', ':', '\\', 'D', 'O', 'N', 'N', 0xC9, 'E', 'S', 0x05, 0xE9, '.', 'd', 'a', 't'},
         "C:\\DONN\xC3\x89" "ES", "\xC3\xA9.dat", "\xE9.dat"},
        {{0x03, 'C', ':', '\\', 0x05, 0x80, '.', 'd', 'a', 't'}, "C:\\", "\xE2\x82\xAC.dat", "\x80.dat"},
        // One part in UTF-8 and one in the code page: each is judged by itself.
        {{0x03, '/', 0xC3, 0xA9, 0x01, 0xE9}, "/\xC3\xA9", "\xC3\xA9", "\xE9"},
        {{0x03, 'C', ':', 0xC9, 0x01, 'a'}, "C:\xC3\x89", "a", ""},
    };
    for (const auto& c : cases) {
        ClassRegistry registry;
        Archive ar(std::span(c.record.data(), c.record.size()), registry);
        FileName loaded;
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.GetDirectory(), c.directory);
        EXPECT_EQ(loaded.GetName(), c.name);
        EXPECT_EQ(loaded.GetStoredName(), c.storedName);
        FileName copy;
        copy.Assign(loaded);
        EXPECT_EQ(copy.GetStoredName(), c.storedName);
        // UseStoredName puts the original bytes back as the name, for example E9 in place of C3
        // A9, and empties the stored name. With nothing stored it leaves the name as it is.
        copy.UseStoredName();
        EXPECT_EQ(copy.GetName(), c.storedName.empty() ? c.name : c.storedName);
        EXPECT_EQ(copy.GetStoredName(), "");
        // The kept bytes belong to the old name, so a new path must drop them.
        loaded.SetPath("/d/run1.dat");
        EXPECT_EQ(loaded.GetStoredName(), "");
    }
}
}
