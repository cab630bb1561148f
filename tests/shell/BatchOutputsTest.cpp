// The outputs of batch mode are written whole or not at all: a failing disk, folder or run keeps
// the previous file and leaves no temporary file; devices and FIFOs are written in place, never
// replaced; a link is followed; a kill during an export leaves the old file or the new one, and
// no temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/BatchProgram.h"

namespace fs = std::filesystem;

namespace {
class BatchOutputsTest : public BatchProgramTest {
protected:
    // Names in folder that look like our temporary files.
    static std::vector<std::string> Leftovers(const fs::path& folder)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".plotanza-") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }
};

TEST_F(BatchOutputsTest, AFailedWriteKeepsTheOldFileSaysWhyAndLeavesNothing)
{
    // 2000 rows: every output is larger than the 512 bytes of the file size limit below.
    std::string rows;
    for (int i = 0; i < 2000; ++i)
        rows += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    const std::string data = Write("rows.dat", rows);
    fs::create_directories(directory / "out");
    fs::create_directories(directory / "folder.png");
    Write("not-a-folder", "a file");
    const struct {
        const char* name;
        std::string option;
        std::string target;   // holds "old" before the run when it is a file in out/
        std::string prefix;   // shell words before the program
        const char* reason;
    } cases[] = {
        {"a full device", "--write-data", "/dev/full", "", "No space left on device"},
        // A file size limit makes the disk "full" for the temporary file, for root too.
        {"a file size limit", "--export", Path("out/page.png"), "trap '' XFSZ; ulimit -f 1;", "File too large"},
        {"a file size limit", "--write-data", Path("out/data.txt"), "trap '' XFSZ; ulimit -f 1;", "File too large"},
        {"a file size limit", "--log", Path("out/log.txt"), "trap '' XFSZ; ulimit -f 1;", "File too large"},
        {"a missing folder", "--export", Path("nosuch/page.svg"), "", "No such file or directory"},
        {"a file for a folder", "--export", Path("not-a-folder/page.pdf"), "", "Not a directory"},
        {"a folder for a file", "--export", Path("folder.png"), "", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.option + " " + c.target);
        const bool oldFile = c.target.rfind(Path("out/"), 0) == 0;
        if (oldFile)
            Write("out/" + fs::path(c.target).filename().string(), std::string(600, 'o'));
        std::string steps = c.option + " " + c.target;
        for (int i = 0; c.option == "--log" && i < 20; ++i)
            steps += " --integrate 0:" + std::to_string(i + 1);
        const Outcome outcome = Run(steps + " " + data, c.prefix);
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << outcome.errors;
        if (oldFile) {
            EXPECT_EQ(Read(c.target), std::string(600, 'o'));
        }
        EXPECT_EQ(Leftovers(directory / "out"), std::vector<std::string>{});
        EXPECT_EQ(Leftovers(directory), std::vector<std::string>{});
    }
}

TEST_F(BatchOutputsTest, AFolderThatCannotBeWrittenKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    const std::string data = Write("line.dat", LineData());
    fs::create_directories(directory / "locked");
    Write("locked/page.png", "old");
    fs::permissions(directory / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome outcome = Run("--export " + Path("locked/page.png") + " " + data);
    fs::permissions(directory / "locked", fs::perms::owner_all);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("Permission denied"), std::string::npos) << outcome.errors;
    EXPECT_EQ(Read(Path("locked/page.png")), "old");
}

TEST_F(BatchOutputsTest, AFailedRunWritesNoOutput)
{
    const std::string data = Write("line.dat", LineData());
    const struct {
        const char* name;
        std::string args;
    } cases[] = {
        {"an input that cannot be opened", Path("missing.dat")},
        {"a data file that is not data", Write("words.dat", "a\nb\nc\nd\ne\n")},
        {"a step that fails", "--trace nosuch " + data},
        {"a step that fails after one that wrote", "--write-data " + Path("w.txt") + " --trace nosuch " + data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"page.png", "graph.pnz", "w.txt", "log.txt"})
            Write(name, "old");
        const Outcome outcome = Run("--log " + Path("log.txt") + " --integrate 0:1 --write-data " + Path("w.txt") +
                                    " --export " + Path("page.png") + " --export " + Path("graph.pnz") + " " + c.args);
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        for (const char* name : {"page.png", "graph.pnz", "w.txt", "log.txt"})
            EXPECT_EQ(Read(Path(name)), "old") << name;
        EXPECT_EQ(Leftovers(directory), std::vector<std::string>{});
    }
}

TEST_F(BatchOutputsTest, DevicesAndFifosAreWrittenInPlaceAndLinksFollowed)
{
    const std::string data = Write("line.dat", LineData());
    // The expected bytes, written to a plain file.
    ASSERT_EQ(Run("--write-data " + Path("expected.txt") + " " + data).status, 0);
    const std::string expected = Read(Path("expected.txt"));
    ASSERT_FALSE(expected.empty());

    // /dev/null stays the device.
    EXPECT_EQ(Run("--write-data /dev/null " + data).status, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // "-" and /dev/stdout are standard output.
    for (const std::string target : {"-", "/dev/stdout"}) {
        const Outcome outcome = Run("--write-data " + target + " " + data + " > " + Path("stdout.txt"));
        EXPECT_EQ(outcome.status, 0) << target << outcome.errors;
        EXPECT_EQ(Read(Path("stdout.txt")), expected) << target;
    }

    // A FIFO gets the bytes and stays a FIFO.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const Outcome fifo = Run("--write-data " + Path("fifo") + " " + data, "cat " + Path("fifo") + " > " +
                                                                                Path("from-fifo.txt") + " &");
    EXPECT_EQ(fifo.status, 0) << fifo.errors;
    for (int i = 0; i < 100 && Read(Path("from-fifo.txt")) != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Read(Path("from-fifo.txt")), expected);
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));

    // A link stays a link; the file it points to is replaced and keeps its permissions.
    fs::create_directories(directory / "real");
    Write("real/data.txt", "old");
    fs::permissions(Path("real/data.txt"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/data.txt", directory / "link.txt");
    EXPECT_EQ(Run("--write-data " + Path("link.txt") + " " + data).status, 0);
    EXPECT_TRUE(fs::is_symlink(directory / "link.txt"));
    EXPECT_EQ(Read(Path("real/data.txt")), expected);
    EXPECT_EQ(fs::status(Path("real/data.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Leftovers(directory / "real"), std::vector<std::string>{});
}

TEST_F(BatchOutputsTest, AKillDuringAnExportLeavesTheOldFileOrTheNewOne)
{
    const std::string data = Write("line.dat", LineData());
    ASSERT_EQ(Run("--dpi 600 --export " + Path("new.png") + " " + data).status, 0);
    const std::string fresh = Read(Path("new.png"));
    for (int attempt = 0; attempt < 10; ++attempt) {
        Write("page.png", "old");
        const std::string command = "env -u DISPLAY " + std::string(PLOTANZA_BINARY) + " --dpi 600 --export " +
                                    Path("page.png") + " " + data + " 2>/dev/null & pid=$!; sleep 0." +
                                    std::to_string(attempt * 8 / 10) + std::to_string(attempt * 8 % 10) +
                                    "; kill -9 $pid 2>/dev/null; wait $pid";
        std::system(command.c_str());
        const std::string now = Read(Path("page.png"));
        EXPECT_TRUE(now == "old" || now == fresh) << "attempt " << attempt << ": " << now.size() << " bytes";
        EXPECT_EQ(Leftovers(directory), std::vector<std::string>{}) << "attempt " << attempt;
    }
}

// Sparse files: a graph or label larger than its format holds, or settings of more than a few MB,
// are refused before they are read, with the reason.
TEST_F(BatchOutputsTest, InputsLargerThanTheirFormatAreRefusedBeforeTheyAreRead)
{
    const std::string data = Write("line.dat", LineData());
    const struct {
        const char* file;
        uint64_t size;
        std::string args;
        const char* reason;
    } cases[] = {
        {"big.pnz", uint64_t(10) << 30, "--export " + Path("out.png"), "too large for a graph file: 10240 MB, at most 4096 MB"},
        {"big.gly", uint64_t(17) << 20, data + " --export " + Path("out.png") + " --label " + Path("big.gly") + "@1,1",
         "too large for a label file: 17 MB, at most 16 MB"},
        {"PLOTANZA.INI", uint64_t(10) << 30, data + " --export " + Path("out.png"),
         "too large for a settings file: 10240 MB, at most 4 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Write(c.file, "");
        ASSERT_EQ(::truncate(path.c_str(), off_t(c.size)), 0);
        const Outcome outcome = Run((std::string(c.file) == "big.pnz" ? path + " " : std::string()) + c.args);
        EXPECT_NE(outcome.errors.find(path + ": " + c.reason), std::string::npos) << outcome.errors;
        fs::remove(path);
    }
}

TEST_F(BatchOutputsTest, InputsThatNeverEndAreRefused)
{
    ASSERT_EQ(::mkfifo(Path("graph.pnz").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("data.dat").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", directory / "zero.dat");
    for (const std::string input : {"graph.pnz", "data.dat", "zero.dat"}) {
        // timeout: a reader that blocks or reads for ever fails the case instead of the suite.
        const Outcome outcome = Run(Path(input) + " --export " + Path("out.pnz"), "timeout 20");
        EXPECT_EQ(outcome.status, 1) << input << outcome.errors;
        EXPECT_NE(outcome.errors.find(Path(input)), std::string::npos) << input << outcome.errors;
        EXPECT_FALSE(fs::exists(Path("out.pnz"))) << input;
    }
}
}
