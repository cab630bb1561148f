/*
 * Checks copying at two levels: a block loop run between an in-memory source and sink, and the
 * copy of the whole suite between folders on disk. The in-memory pair records the size of each
 * transfer, so the tests can check how the bytes were split as well as what arrived. The suite
 * tests collect progress texts in a shared list and compare it with the file lists. The failure
 * tests then look at the message, the last progress text and what is left in the destination.
 */
#include "install/SuiteCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/Failure.h"
#include "install/Destination.h"
#include "install/InstallFixture.h"

namespace fs = std::filesystem;

namespace {
// Gives out its bytes and records the size of every read.
class RecordingSource : public ByteSource {
public:
    // Inside the initializer's brackets the name means the parameter, which hides the member of
    // the same name.
    explicit RecordingSource(std::string bytes) : bytes(std::move(bytes)) {}
    size_t Read(char* buffer, size_t size) override
    {
        // The position never passes the end, so the subtraction cannot wrap. With 2500 bytes and
        // reads of 1000 this gives 1000, 1000 and 500; at the end it gives 0.
        const size_t n = std::min(size, bytes.size() - at);
        std::copy_n(bytes.data() + at, n, buffer);
        at += n;
        reads.push_back(n);
        return n;
    }
    std::vector<size_t> reads;

private:
    std::string bytes;
    size_t at = 0;
};

// Keeps the joined bytes and the size of each write, including a write of zero bytes.
class RecordingSink : public ByteSink {
public:
    void Write(const char* buffer, size_t size) override
    {
        bytes.append(buffer, size);
        writes.push_back(size);
    }
    std::string bytes;
    std::vector<size_t> writes;
};

// Only a block shorter than 1000 ends the loop. A size of 2000 therefore needs a third read, which
// returns 0, while 2500 ends on its block of 500.
TEST(CopyInBlocks, ReadsBlocksOfAThousandBytesUntilAShortOne)
{
    const struct {
        size_t size;
        std::vector<size_t> reads;
    } cases[] = {
        {2000, {1000, 1000, 0}},
        {2500, {1000, 1000, 500}},
        {999, {999}},
        {0, {0}},
    };
    for (const auto& c : cases) {
        std::string bytes(c.size, '\0');
        // The pattern repeats every 256 bytes, which does not divide 1000, so a block written
        // twice or out of order would change the result.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        RecordingSource source(bytes);
        RecordingSink sink;
        CopyInBlocks(source, sink);
        EXPECT_EQ(source.reads, c.reads) << c.size;
        // Each read is matched by one write of the same size, the final empty one included.
        EXPECT_EQ(sink.writes, c.reads) << c.size;
        EXPECT_EQ(sink.bytes, bytes) << c.size;
    }
}

class SuiteCopy : public InstallFixture {
protected:
    void Copy(const fs::path& from, const fs::path& to)
    {
        CopySuite(from.string(), to.string(), [this](const std::string& text) { status.push_back(text); });
    }
    static void MakeDestination(const fs::path& destination)
    {
        DiskChanges made;
        // An ASSERT leaves only this helper, not the calling test, which carries on after a
        // failure here.
        ASSERT_TRUE(CreateDestinationDirectory(destination.string(), made));
    }
    static std::vector<std::string> Statuses(const std::vector<std::string>& files)
    {
        std::vector<std::string> texts;
        for (const std::string& file : files)
            texts.push_back("Copying " + file);
        return texts;
    }
};

TEST_F(SuiteCopy, ProgramFilesIntoTheDirectoryExamplesIntoItsExamples)
{
    const fs::path destination = root / "dest";
    MakeDestination(destination);
    Copy(source, destination);
    for (const std::string& file : ProgramFiles())
        EXPECT_EQ(Get(destination / file), Content(file)) << file;
    for (const std::string& file : ExampleFiles())
        EXPECT_EQ(Get(destination / "examples" / file), Content(file)) << file;
    std::vector<std::string> all = ProgramFiles();
    // The two iterators come from separate calls, so ExampleFiles has to hand out the same
    // container each time.
    all.insert(all.end(), ExampleFiles().begin(), ExampleFiles().end());
    EXPECT_EQ(status, Statuses(all));
    struct stat program {};
    ASSERT_EQ(stat((destination / "plotanza").c_str(), &program), 0);
    EXPECT_EQ(program.st_mode & 0777, 0755u) << "programs stay runnable";
    // The iterator does not go into subfolders: seven program files and the examples folder make
    // 8.
    EXPECT_EQ(std::distance(fs::directory_iterator(destination), fs::directory_iterator()), 8) << "no temporary left";
}

TEST_F(SuiteCopy, SameSourceAndDestinationCopiesOnlyTheExamples)
{
    MakeDestination(source);
    Copy(source.string() + "/", source);  // the same directory, written differently
    EXPECT_EQ(status, Statuses(ExampleFiles()));
    for (const std::string& file : ExampleFiles())
        EXPECT_EQ(Get(source / "examples" / file), Content(file)) << file;
    for (const std::string& file : ProgramFiles())
        EXPECT_EQ(Get(source / file), Content(file)) << "untouched: " << file;
}

// A file that cannot be read, whether it cannot be opened or a read fails part way, fails the
// copy with a message naming it and the files copied before it, which stay; the ones after it
// are not copied, and what its target held before stays as it was.
TEST_F(SuiteCopy, AFileThatCannotBeCopiedFailsTheCopyNamingIt)
{
    const fs::path destination = root / "dest";
    MakeDestination(destination);
    // Stands at the target of the fourth program file. It must survive every case, including the
    // one where that very file fails.
    scratch.Write("dest/plotanza.wri", "an older copy");
    const struct {
        const char* file;
        const char* reason;
        // End of the message only; the system's own reason may stand before it.
        std::string told;
        std::vector<std::string> left;
    } cases[] = {
        {"plotanza", "cannot open", ". No file was copied.", {"examples", "plotanza.wri"}},
        {"plotanza.wri", "cannot open", ". The files copied before it stay: plotanza glyphora plotanza-help.html.",
         {"examples", "glyphora", "plotanza", "plotanza-help.html", "plotanza.wri"}},
        {"plotanza-help.html", "cannot read", ". The files copied before it stay: plotanza glyphora.",  // a directory
         {"examples", "glyphora", "plotanza", "plotanza.wri"}},
    };
    for (const auto& c : cases) {
        fs::remove(source / c.file);
        // A directory can be opened for reading on Linux, but reading from it fails, which gives
        // the second kind of error.
        if (std::string(c.reason) == "cannot read")
            fs::create_directory(source / c.file);
        status.clear();
        try {
            Copy(source, destination);
            ADD_FAILURE() << c.file << " reported as copied";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::File);
            EXPECT_NE(failure.Detail().find(c.reason + std::string(" ") + (source / c.file).string()), std::string::npos)
                << failure.Detail();
            EXPECT_TRUE(failure.Detail().ends_with(c.told)) << failure.Detail();
        }
        // The progress text is sent before the file is opened, so the last one names the file that
        // failed.
        EXPECT_EQ(status.back(), std::string("Copying ") + c.file);
        EXPECT_EQ(Below(destination), c.left) << c.file << ": the copies before it stay, no temporary is left";
        EXPECT_EQ(Get(destination / "plotanza.wri"), "an older copy") << c.file;
        for (const char* copied : {"plotanza", "glyphora", "plotanza-help.html"}) {
            if (fs::exists(destination / copied)) {
                EXPECT_EQ(Get(destination / copied), Content(copied)) << c.file;
            }
            // Takes the destination back to the examples folder and the older copy, which the next
            // case's listing expects. Removing a path that does not exist is not an error.
            fs::remove(destination / copied);
        }
        // Handles both a missing path and the directory made above, before the file is put back
        // for the next case.
        fs::remove_all(source / c.file);
        scratch.Write(std::string("source/") + c.file, Content(c.file));
    }
}

TEST_F(SuiteCopy, ATargetThatCannotBeWrittenFailsTheCopy)
{
    const fs::path destination = root / "dest";
    // Made by hand, because the examples path must be a plain file here.
    fs::create_directory(destination);
    scratch.Write("dest/examples", "a file where the examples go");
    try {
        Copy(source, destination);
        ADD_FAILURE() << "reported as copied";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.Detail().find("cannot create " + (destination / "examples" / "ex1.pnz").string()), std::string::npos)
            << failure.Detail();
    }
    // Program files are copied before the examples, so they are already in place when ex1.pnz
    // fails.
    EXPECT_EQ(Get(destination / "register.txt"), Content("register.txt"));
}
}  // namespace
