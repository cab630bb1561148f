/*
 * Checks how a list that owns column files finds them by path, hands them back, reads unread ones
 * from another directory and stores them. The fixture's helpers put files into the list, read or
 * still unread, and each test then looks at the list's answers and at the paths and column counts
 * left in the files. A column count of 0 stands for a file that took no data. The relocation tests
 * use two scratch directories, the stored paths naming one and the data being written into the
 * other, so a file's directory shows which place it ended up with.
 */
#include "data/filelist.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ScratchDirectory.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "base/Failure.h"
#include "support/ScriptedHost.h"

namespace {
// Members are destroyed in reverse order, so the list and its files go before the scratch
// directory they name.
class filelistTest : public ::testing::Test {
protected:
    // Adds an unread file for path.
    ColumnFile& Add(const std::string& path) { return files.AddFile(std::make_unique<ColumnFile>(path)); }
    // Adds a file for path and reads it.
    ColumnFile& AddRead(const std::string& path)
    {
        ColumnFile& file = Add(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(file.ReadData()) << path;
        return file;
    }

    ScratchDirectory scratch;
    filelist files;
    ScriptedHost readHost;  // shows the relocated reads' progress
};

TEST_F(filelistTest, FindsFilesByTheirExactPath)
{
    ColumnFile& first = Add("/d/a.dat");
    ColumnFile& second = Add("/d/b.dat");
    EXPECT_EQ(files.FindFile("/d/b.dat"), &second);
    EXPECT_EQ(files.FindFile("/d/a.dat"), &first);
    // The match is case-sensitive, and the next check shows that a bare name does not match a full
    // path.
    EXPECT_EQ(files.FindFile("/d/A.dat"), nullptr);
    EXPECT_EQ(files.FindFile("a.dat"), nullptr);
}

TEST_F(filelistTest, RemoveFileHandsTheFileBack)
{
    ColumnFile& first = Add("/d/a.dat");
    ColumnFile& second = Add("/d/b.dat");
    // Ownership passes to removed, which keeps the object alive while its address is looked up in
    // the checks below. A second removal of the same address gives null.
    const std::unique_ptr<ColumnFile> removed = files.RemoveFile(&first);
    EXPECT_EQ(removed.get(), &first);
    EXPECT_FALSE(files.Contains(&first));
    EXPECT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(&files.GetAt(0), &second);
    EXPECT_EQ(files.RemoveFile(&first), nullptr);
}

TEST_F(filelistTest, MapsOfUnreadAndAllFiles)
{
    ColumnFile& read = AddRead(scratch.Write("b.dat", "1\n"));
    ColumnFile& unread = Add(scratch.Path() + "/a.dat");
    EXPECT_FALSE(files.AllFilesRead());
    // The map pairs each full path with the address of the list's own object, so equality here
    // also proves that no copy was made.
    EXPECT_EQ(files.GetUnreadFiles(), (filelist::FileMap{{unread.GetFileName().GetPathName(), &unread}}));
    EXPECT_EQ(files.GetAllFiles(), (filelist::FileMap{{unread.GetFileName().GetPathName(), &unread},
                                                      {read.GetFileName().GetPathName(), &read}}));
    files.RemoveAndDeleteFiles(files.GetUnreadFiles());
    EXPECT_TRUE(files.AllFilesRead());
    EXPECT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(&files.GetAt(0), &read);
}

TEST_F(filelistTest, RelocateUnreadTriesEveryUnreadFileInTheDirectory)
{
    const ScratchDirectory moved;
    moved.Write("a.dat", "1 2\n");
    moved.Write("c.dat", "3\n");
    ColumnFile& a = Add(scratch.Path() + "/a.dat");
    ColumnFile& b = Add(scratch.Path() + "/b.dat");
    ColumnFile& c = Add(scratch.Path() + "/c.dat");
    ColumnFile& read = AddRead(scratch.Write("read.dat", "5\n"));

    std::optional<Failure> readInPart;
    EXPECT_FALSE(files.RelocateUnread(moved.Path(), readHost, readInPart));
    EXPECT_FALSE(readInPart);
    EXPECT_EQ(a.GetColumnCount(), 2);
    EXPECT_EQ(c.GetColumnCount(), 1);
    EXPECT_EQ(b.GetColumnCount(), 0);
    EXPECT_EQ(b.GetFileName().GetPathName(), moved.Path() + "/b.dat") << "the last path tried stays";
    EXPECT_EQ(read.GetFileName().GetDirectory(), scratch.Path()) << "read files stay where they are";

    // Only b is still unread, so supplying it is enough for the second pass to return true.
    moved.Write("b.dat", "4\n");
    EXPECT_TRUE(files.RelocateUnread(moved.Path(), readHost, readInPart));
    EXPECT_TRUE(files.AllFilesRead());
}

// Unlike a missing file, one that is there but has no row of numbers stops the pass. b keeps its
// old directory even though a readable b.dat waits in the new one.
TEST_F(filelistTest, AnInvalidFileEndsRelocationWithFalse)
{
    const ScratchDirectory moved;
    moved.Write("a.dat", "words\nonly\nin\nit\n");
    moved.Write("b.dat", "1\n");
    ColumnFile& a = Add(scratch.Path() + "/a.dat");
    ColumnFile& b = Add(scratch.Path() + "/b.dat");
    std::optional<Failure> readInPart;
    EXPECT_FALSE(files.RelocateUnread(moved.Path(), readHost, readInPart));
    EXPECT_FALSE(readInPart);
    EXPECT_EQ(a.GetColumnCount(), 0);
    EXPECT_EQ(b.GetColumnCount(), 0) << "the files after the failure are not tried";
    EXPECT_EQ(b.GetFileName().GetDirectory(), scratch.Path());
}

TEST_F(filelistTest, AFailedRelocationKeepsTheDirectory)
{
    struct Case {
        const char* what;
        std::string text;  // of the file in the new directory
        int columns;       // after the relocation
        bool moved;        // whether the file's directory is the new one
        std::string readInPart;  // the detail of the failure handed back, "" for none
    };
    const Case cases[] = {
        {"no row of numbers", "words\nonly\nin\nit\n", 0, false, ""},
        {"read in part", "1 2\na\nb\nc\nd\n3 4\n", 2, true, "/a.dat: the data stop at line 5"},
    };
    for (const Case& c : cases) {
        filelist list;
        const ScratchDirectory moved;
        moved.Write("a.dat", c.text);
        ColumnFile& a = list.AddFile(std::make_unique<ColumnFile>(scratch.Path() + "/a.dat"));
        // Filled beforehand so that the first case proves the call clears an old failure instead
        // of leaving it for the caller to show.
        std::optional<Failure> readInPart = Failure(FileCause::Generic, "left from before");
        EXPECT_FALSE(list.RelocateUnread(moved.Path(), readHost, readInPart)) << c.what;
        EXPECT_EQ(readInPart ? readInPart->Detail() : "", c.readInPart.empty() ? "" : moved.Path() + c.readInPart)
            << c.what;
        EXPECT_EQ(a.GetColumnCount(), c.columns) << c.what;
        EXPECT_EQ(a.GetFileName().GetDirectory(), c.moved ? moved.Path() : scratch.Path()) << c.what;
    }
}

TEST_F(filelistTest, AskForNewPathReadsTheChosenFile)
{
    ColumnFile& file = Add(scratch.Path() + "/lost.dat");
    ScriptedHost host;
    host.files.push_back(scratch.Write("found/lost.dat", "1 2 3\n"));
    EXPECT_TRUE(filelist::AskForNewPath(file, host));
    EXPECT_EQ(file.GetColumnCount(), 3);
    EXPECT_EQ(file.GetFileName().GetPathName(), scratch.Path() + "/found/lost.dat");

    // Fatal, since the next line takes element 0.
    ASSERT_EQ(host.fileRequests.size(), 1u);
    const FileDialogRequest& request = host.fileRequests[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.filter, "All files (*.*) | *.*||");
    EXPECT_EQ(request.initialFile, scratch.Path() + "/lost.dat");
    EXPECT_EQ(request.initialDirectory, scratch.Path());
    EXPECT_EQ(request.options, FileDialogOption::HideReadOnly);
}

TEST_F(filelistTest, AskForNewPathCancelledChangesNothing)
{
    ColumnFile& file = Add(scratch.Path() + "/lost.dat");
    ScriptedHost host;
    // An empty optional is the scripted form of a cancelled dialog.
    host.files.push_back(std::nullopt);
    EXPECT_FALSE(filelist::AskForNewPath(file, host));
    EXPECT_EQ(file.GetFileName().GetPathName(), scratch.Path() + "/lost.dat");
}

// Only paths are stored, not columns, so the loaded files come back unread.
TEST_F(filelistTest, StoredAsAnObjectList)
{
    Add("/d/a.dat");
    Add("/d/b.dat");
    std::vector<uint8_t> bytes;
    {
        Archive ar(bytes);
        files.Serialize(ar);
    }
    // Numbers are little-endian and strings carry their length first: 0x0A for the ten letters of
    // the class name, 0x02 for "/d", 0x05 for "a.dat". The class is described once, in 16 bytes;
    // the second object refers to it with the word 0x8001, the high bit plus class index 1.
    const std::vector<uint8_t> expected = {
        0x02, 0x00,                                            // count
        0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00,                    // new class ColumnFile, schema 0
        'C', 'o', 'l', 'u', 'm', 'n', 'F', 'i', 'l', 'e',
        0x02, '/', 'd', 0x05, 'a', '.', 'd', 'a', 't',         // first file: directory, name
        0x01, 0x80,                                            // a second object of class index 1
        0x02, '/', 'd', 0x05, 'b', '.', 'd', 'a', 't',
    };
    EXPECT_EQ(bytes, expected);

    ClassRegistry registry;
    // The bytes name their class as text, so the reading archive is given a registry that holds
    // it.
    registry.Add(ColumnFile::Class());
    Archive ar(bytes, registry);
    filelist loaded;
    loaded.Serialize(ar);
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.GetAt(0).GetFileName().GetPathName(), "/d/a.dat");
    EXPECT_EQ(loaded.GetAt(1).GetFileName().GetPathName(), "/d/b.dat");
    EXPECT_FALSE(loaded.AllFilesRead());
}
}
