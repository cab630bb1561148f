/*
 * Checks a store of named keys and values kept in one text file: what the file looks like after a
 * change, what is read from it, and what happens to lines or files that cannot be used. A store
 * takes its keys from the file and a change writes it again, so many tests open a second store or
 * read the raw bytes to see what reached the disk. Problems lists what could not be used; a change
 * to a store that could not be read throws. The shared path follows XDG_CONFIG_HOME, which the
 * fixture points into a scratch directory.
 */
#include "platform/RegistrationStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "base/Failure.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
class RegistrationStoreFile : public ::testing::Test {
protected:
    // Runs before each test, so RegistrationStorePath leads into the scratch directory and not to
    // the user's own store. The members below are destroyed in reverse order, so environment goes
    // while scratch still exists.
    void SetUp() override { environment.Set("XDG_CONFIG_HOME", (fs::path(scratch.Path()) / "config").c_str()); }

    static std::string Get(const fs::path& file)
    {
        // Binary mode keeps carriage returns visible. A file that cannot be opened reads as an
        // empty string, not as an error.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchDirectory scratch;
    ScopedEnvironment environment;
};

TEST_F(RegistrationStoreFile, SharedStoreLivesBesideTheProfile)
{
    EXPECT_EQ(RegistrationStorePath(), fs::path(scratch.Path()) / "config" / "PLOTANZA.REG");
}

TEST_F(RegistrationStoreFile, WritesTheFileTypeAndClassEntriesOneKeyPerLine)
{
    RegistrationStore store(RegistrationStorePath());
    EXPECT_FALSE(store.QueryValue("PlanzaFileType")) << "a missing file is an empty store";
    store.SetValue("PlanzaFileType", "PLANZA File Type");
    store.SetValue("PlanzaFileType\\shell\\open\\ddeexec", "[open(\"%1\")]");
    store.SetValue("PlanzaFileType\\shell\\open\\command", "/opt/plotanza/plotanza -e");
    store.SetValue(".pnz", "PlanzaFileType");
    // This key gets no line of its own in the file: its value is empty and the line of its child
    // implies it. Backslashes in a path separate names and stay single, while those in a value are
    // doubled, as in the server line.
    store.SetValue("glyphlabel\\protocol\\StdFileEditing\\verb", "");
    store.SetValue("glyphlabel\\protocol\\StdFileEditing\\verb\\0", "Edit");
    store.SetValue("glyphlabel\\protocol\\StdFileEditing\\server", "C:\\old\\glyphora.exe");

    EXPECT_EQ(Get(RegistrationStorePath()),
              "# Plotanza registration store: one key per line as PATH=VALUE, names in PATH joined by \"\\\".\n"
              "# In a VALUE \\\\ is a backslash, \\n a line feed, \\r a carriage return.\n"
              "PlanzaFileType=PLANZA File Type\n"
              "PlanzaFileType\\shell\\open\\ddeexec=[open(\"%1\")]\n"
              "PlanzaFileType\\shell\\open\\command=/opt/plotanza/plotanza -e\n"
              ".pnz=PlanzaFileType\n"
              "glyphlabel\\protocol\\StdFileEditing\\verb\\0=Edit\n"
              "glyphlabel\\protocol\\StdFileEditing\\server=C:\\\\old\\\\glyphora.exe\n");

    RegistrationStore again(RegistrationStorePath());
    EXPECT_EQ(again.QueryValue("planzafiletype\\SHELL\\open\\DDEEXEC"), "[open(\"%1\")]") << "names ignore case";
    EXPECT_EQ(again.QueryValue("glyphlabel\\protocol\\StdFileEditing\\server"), "C:\\old\\glyphora.exe");
    // An existing key without a value gives an empty string, a missing key gives no value at all,
    // so the two can be told apart.
    EXPECT_EQ(again.QueryValue("glyphlabel\\protocol"), "") << "an implied parent exists with the empty value";
    EXPECT_EQ(again.QueryValue("glyphlabel\\protocol\\StdFileEditing\\verb"), "");
    EXPECT_FALSE(again.QueryValue("glyphlabel\\protocol\\StdExecute"));
    EXPECT_FALSE(again.QueryValue("glyphlabel\\protocol\\StdFileEditing\\server\\more"));
}

TEST_F(RegistrationStoreFile, EnumeratesSubkeysInCreationOrderKeepingTheirFirstCase)
{
    RegistrationStore store(RegistrationStorePath());
    store.SetValue("glyphlabel", "Glyphora Label");
    store.SetValue("PlanzaFileType\\shell", "");
    store.SetValue("Other\\protocol\\StdFileEditing\\server", "/usr/bin/other");
    // Finds the key made first as glyphlabel, so it neither adds a second one nor changes the
    // spelling or the place in the list.
    store.SetValue("GLYPHLABEL\\protocol\\StdFileEditing\\server", "/usr/bin/glyphora");
    store.SetValue("glyphlabel", "Glyphora Label 2");

    EXPECT_EQ(store.SubKeys(""), (std::vector<std::string>{"glyphlabel", "PlanzaFileType", "Other"}));
    EXPECT_EQ(store.SubKeys("GlyphLabel"), std::vector<std::string>{"protocol"});
    EXPECT_EQ(store.SubKeys("glyphlabel\\protocol\\StdFileEditing\\server"), std::vector<std::string>{});
    // A missing key and one without children both give an empty list, so SubKeys does not show
    // whether a key exists.
    EXPECT_EQ(store.SubKeys("missing"), std::vector<std::string>{});
    EXPECT_EQ(store.QueryValue("glyphlabel"), "Glyphora Label 2");
}

TEST_F(RegistrationStoreFile, ValuesOfAnyBytesSurviveTheTextForm)
{
    const std::string value = std::string(" two\nlines\r\\n with \\ and = and # \t ") + '\xE9';
    RegistrationStore store(RegistrationStorePath());
    store.SetValue("key", value);
    store.SetValue("empty", "");
    EXPECT_EQ(RegistrationStore(RegistrationStorePath()).QueryValue("key"), value);
    EXPECT_EQ(store.QueryValue("empty"), "");
    EXPECT_NE(Get(RegistrationStorePath()).find("key= two\\nlines\\r\\\\n with \\\\ and = and # \t \xE9\n"),
              std::string::npos);
}

TEST_F(RegistrationStoreFile, ReadsWhatAPersonWrote)
{
    const std::string file = scratch.Write("hand.reg",
                                           "# mine\r\n"
                                           "\n"
                                           "a\\b=first\r\n"
                                           "A\\B=second = with equals\n"
                                           "c=\n"
                                           "d\\e=last line without end");
    RegistrationStore store(file);
    EXPECT_EQ(store.QueryValue("a\\b"), "second = with equals") << "a later line replaces an earlier one";
    EXPECT_EQ(store.QueryValue("c"), "");
    EXPECT_EQ(store.QueryValue("d\\e"), "last line without end");
    EXPECT_EQ(store.SubKeys(""), (std::vector<std::string>{"a", "c", "d"}));

    // A change writes the whole file anew: the person's own comment and the carriage returns go,
    // the two heading lines come in, and a\b keeps its place with the later value.
    store.SetValue("c", "set");
    EXPECT_EQ(Get(file),
              "# Plotanza registration store: one key per line as PATH=VALUE, names in PATH joined by \"\\\".\n"
              "# In a VALUE \\\\ is a backslash, \\n a line feed, \\r a carriage return.\n"
              "a\\b=second = with equals\nc=set\nd\\e=last line without end\n");
}

// A line that is no entry, or names too deep a key, is left out naming the file and the line;
// the rest is used, and a change keeps the line as it was.
TEST_F(RegistrationStoreFile, ALineThatCannotBeUsedIsLeftOutNamingIt)
{
    std::string deep = "k";
    // Adds 32 names to the first, making 33, one more than is allowed.
    for (size_t i = 1; i <= RegistrationKeys::MaxKeyNames; ++i)
        deep += "\\k";
    const struct {
        std::string before;  // lines before the one left out
        std::string line;
        const char* why;
    } cases[] = {
        {"a=1\n", "no equals sign", "not PATH=VALUE"},
        {"", "a\\\\b=1", "not PATH=VALUE"},     // empty name
        {"", "\\a=1", "not PATH=VALUE"},          // empty first name
        {"", "a\\=1", "not PATH=VALUE"},          // empty last name
        {"", "=1", "not PATH=VALUE"},             // no key
        {"", "a=ends in \\", "not PATH=VALUE"},   // a lone backslash
        {"#c\n", "a=\\t\r", "not PATH=VALUE"},   // an unknown escape, in a CR LF line
        {"", deep + "=1", "a key of more than 32 names"},
    };
    for (const auto& c : cases) {
        const std::string file = scratch.Write("bad.reg", c.before + c.line + "\ngood=yes\n");
        RegistrationStore store(file);
        const std::string number = c.before.empty() ? "1" : "2";
        EXPECT_EQ(store.Problems(), std::vector<std::string>{file + ":" + number + ": " + c.why + "; the line is left out"})
            << c.line;
        EXPECT_EQ(store.QueryValue("good"), "yes") << c.line;
        store.SetValue("b", "x");
        const std::string written = Get(file);
        EXPECT_NE(written.find("good=yes\nb=x\n"), std::string::npos) << written;
        // The line left out moves behind the entries and keeps its bytes, even the carriage return
        // of the CR LF case.
        EXPECT_TRUE(written.ends_with("\n" + c.line + "\n")) << written;
        EXPECT_EQ(RegistrationStore(file).Problems().size(), 1u) << "kept, and said again";
    }
}

// A line of 50,000 names (about 100 KB) neither crashes nor slows the start: it is left out.
TEST_F(RegistrationStoreFile, AHugelyDeepKeyIsLeftOut)
{
    std::string deep;
    for (int i = 0; i < 50000; ++i)
        deep += "n\\";
    const std::string file = scratch.Write("deep.reg", deep + "x=1\nfine\\key=2\n");
    RegistrationStore store(file);
    EXPECT_EQ(store.Problems(), std::vector<std::string>{file + ":1: a key of more than 32 names; the line is left out"});
    EXPECT_EQ(store.QueryValue("fine\\key"), "2");
    // Not even the first of the 50001 names, n, is left as a key.
    EXPECT_EQ(store.SubKeys(""), std::vector<std::string>{"fine"});
}

// Keys as deep as allowed, and many of them side by side, are kept and written back.
TEST_F(RegistrationStoreFile, DeepAndWideStoresRoundTrip)
{
    std::string deepest = "k1";
    for (size_t i = 2; i <= RegistrationKeys::MaxKeyNames; ++i)
        deepest += "\\k" + std::to_string(i);
    RegistrationStore store(RegistrationStorePath());
    // One Change covers all 20001 settings, where SetValue on the store would make a change of
    // each.
    store.Change([&](RegistrationKeys& keys) {
        keys.SetValue(deepest, "bottom");
        for (int i = 0; i < 20000; ++i)
            keys.SetValue("wide\\key" + std::to_string(i), std::to_string(i));
    });
    RegistrationStore again(RegistrationStorePath());
    EXPECT_TRUE(again.Problems().empty());
    EXPECT_EQ(again.QueryValue(deepest), "bottom");
    EXPECT_EQ(again.QueryValue("WIDE\\key19999"), "19999");
    EXPECT_EQ(again.SubKeys("wide").size(), 20000u);
    // Comparing the text also covers the order and spelling of the names, which the queries above
    // do not check.
    EXPECT_EQ(again.Keys().Text(), store.Keys().Text());
}

// A store that cannot be read, or is larger than any the programs write, gives no keys and says
// why; it is never rewritten.
TEST_F(RegistrationStoreFile, AStoreThatCannotBeReadIsNeitherUsedNorRewritten)
{
    const fs::path large = fs::path(scratch.Path()) / "large.reg";
    {
        std::ofstream(large) << "a=1\n";
    }
    // 4194304 + 1 bytes. The file still begins with a good entry, a=1, so the empty query for a
    // below shows that nothing of it was used.
    fs::resize_file(large, RegistrationStore::MaxStoreBytes + 1);
    const fs::path folder = fs::path(scratch.Path()) / "folder.reg";
    fs::create_directory(folder);
    const struct {
        fs::path file;
        std::string problem;
    } cases[] = {
        {large, large.string() + ": 4194305 bytes, more than a registration store holds (4 MiB); it is not read"},
        {folder, "cannot read " + folder.string() + ": not a regular file"},
    };
    for (const auto& c : cases) {
        RegistrationStore store(c.file);
        ASSERT_EQ(store.Problems().size(), 1u) << c.file;
        EXPECT_TRUE(store.Problems()[0].starts_with(c.problem)) << store.Problems()[0];
        EXPECT_FALSE(store.QueryValue("a"));
        // Opening such a store does not throw; it gives one problem and no keys. A change does
        // throw, with the same text, because writing would replace content the store has not read.
        try {
            store.SetValue("a", "2");
            ADD_FAILURE() << "a store it cannot read is not written: " << c.file;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::File);
            EXPECT_TRUE(failure.Detail().starts_with(c.problem)) << failure.Detail();
        }
    }
    EXPECT_EQ(fs::file_size(large), RegistrationStore::MaxStoreBytes + 1);
    EXPECT_TRUE(fs::is_directory(folder));
}

// A change that changes nothing writes nothing, and comments stay in a file left alone.
TEST_F(RegistrationStoreFile, AChangeThatChangesNothingWritesNothing)
{
    const std::string file = scratch.Write("kept.reg", "# mine\na=1\n");
    RegistrationStore store(file);
    // A rewrite would put the standard heading in place of "# mine", so unchanged text means that
    // nothing was written.
    store.SetValue("a", "1");
    store.Change([](RegistrationKeys&) {});
    EXPECT_EQ(Get(file), "# mine\na=1\n");
}

// Two processes each add keys of their own as fast as they can: the lock and the atomic replace
// keep every key of both.
TEST_F(RegistrationStoreFile, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int keysPerWriter = 60;
    const fs::path path = RegistrationStorePath();
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // The child must leave through _exit: otherwise it would go on with this loop and the
        // remaining tests as a second test process, and a normal exit would flush buffers copied
        // from the parent.
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            try {
                // Opened after the fork, so the writers share no keys in memory. Each change has
                // to build on what the file holds at that moment, or one writer would put back an
                // old state without the other's keys.
                RegistrationStore store(path);
                for (int k = 0; k < keysPerWriter; ++k)
                    store.SetValue("writer" + std::to_string(w) + "\\key" + std::to_string(k), std::to_string(k * 7));
            } catch (const Failure&) {
                _exit(1);
            }
            _exit(0);
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegistrationStore store(path);
    for (int w = 0; w < 2; ++w) {
        ASSERT_EQ(store.SubKeys("writer" + std::to_string(w)).size(), size_t(keysPerWriter));
        for (int k = 0; k < keysPerWriter; ++k)
            EXPECT_EQ(store.QueryValue("writer" + std::to_string(w) + "\\key" + std::to_string(k)), std::to_string(k * 7));
    }
    // Beside the store just its .lock file may remain; a temporary file left in this folder by the
    // replacing would be found here.
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_TRUE(entry.path() == path || entry.path() == fs::path(path.string() + ".lock")) << "left behind: " << entry.path();
}
}  // namespace
