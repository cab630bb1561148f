/*
 * Checks the registration store both through its methods and as a text file. Tests set keys with
 * SetValue, compare the raw bytes that Get reads back, and open a second store on the same path to
 * see what a later reader finds. The fixture points XDG_CONFIG_HOME into a scratch directory, so
 * RegistrationStorePath() must be called after SetUp has run. Other tests start from hand-written
 * files, good and bad, and the last one lets two processes write to one store.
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
    // Nothing here creates the config directory, so the first SetValue has to work without finding
    // one.
    void SetUp() override { environment.Set("XDG_CONFIG_HOME", (fs::path(scratch.Path()) / "config").c_str()); }

    static std::string Get(const fs::path& file)
    {
        // Binary mode keeps carriage returns and bytes above 0x7F as they are on disk. A file that
        // cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Declared before environment and so destroyed after it: the directory object outlives the one
    // that handles the variable pointing into it.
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
    // This key gets no line of its own in the expected file: its value is empty and the verb\0
    // line below already implies it.
    store.SetValue("glyphlabel\\protocol\\StdFileEditing\\verb", "");
    store.SetValue("glyphlabel\\protocol\\StdFileEditing\\verb\\0", "Edit");
    // The value holds single backslashes, which the file doubles. Backslashes in the path part
    // separate names and stay single.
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

    // A second object has only the file to go by, so these queries check what was really stored.
    RegistrationStore again(RegistrationStorePath());
    EXPECT_EQ(again.QueryValue("planzafiletype\\SHELL\\open\\DDEEXEC"), "[open(\"%1\")]") << "names ignore case";
    EXPECT_EQ(again.QueryValue("glyphlabel\\protocol\\StdFileEditing\\server"), "C:\\old\\glyphora.exe");
    EXPECT_EQ(again.QueryValue("glyphlabel\\protocol"), "") << "an implied parent exists with the empty value";
    EXPECT_EQ(again.QueryValue("glyphlabel\\protocol\\StdFileEditing\\verb"), "");
    // A key that was neither set nor implied gives no value at all, which differs from the empty
    // string of an implied parent.
    EXPECT_FALSE(again.QueryValue("glyphlabel\\protocol\\StdExecute"));
    EXPECT_FALSE(again.QueryValue("glyphlabel\\protocol\\StdFileEditing\\server\\more"));
}

TEST_F(RegistrationStoreFile, EnumeratesSubkeysInCreationOrderKeepingTheirFirstCase)
{
    RegistrationStore store(RegistrationStorePath());
    store.SetValue("glyphlabel", "Glyphora Label");
    store.SetValue("PlanzaFileType\\shell", "");
    store.SetValue("Other\\protocol\\StdFileEditing\\server", "/usr/bin/other");
    // GLYPHLABEL matches the glyphlabel made above, so protocol becomes its child. The root list
    // therefore has three names, not four, and keeps the first spelling.
    store.SetValue("GLYPHLABEL\\protocol\\StdFileEditing\\server", "/usr/bin/glyphora");
    store.SetValue("glyphlabel", "Glyphora Label 2");

    EXPECT_EQ(store.SubKeys(""), (std::vector<std::string>{"glyphlabel", "PlanzaFileType", "Other"}));
    EXPECT_EQ(store.SubKeys("GlyphLabel"), std::vector<std::string>{"protocol"});
    // A key without children and a key that does not exist both give an empty list. Only
    // QueryValue tells them apart.
    EXPECT_EQ(store.SubKeys("glyphlabel\\protocol\\StdFileEditing\\server"), std::vector<std::string>{});
    EXPECT_EQ(store.SubKeys("missing"), std::vector<std::string>{});
    EXPECT_EQ(store.QueryValue("glyphlabel"), "Glyphora Label 2");
}

TEST_F(RegistrationStoreFile, ValuesOfAnyBytesSurviveTheTextForm)
{
    // The carriage return is followed by a real backslash and the letter n, written as \r\\n in
    // the file. Reading must take the escapes from left to right, or that pair would turn into a
    // line feed. The byte 0xE9 is not valid UTF-8 on its own, so values have to be handled as
    // plain bytes.
    const std::string value = std::string(" two\nlines\r\\n with \\ and = and # \t ") + '\xE9';
    RegistrationStore store(RegistrationStorePath());
    store.SetValue("key", value);
    store.SetValue("empty", "");
    EXPECT_EQ(RegistrationStore(RegistrationStorePath()).QueryValue("key"), value);
    EXPECT_EQ(store.QueryValue("empty"), "");
    // Only the backslash, line feed and carriage return are escaped. Blanks at both ends, the tab,
    // the equals sign and the number sign stand as they are.
    EXPECT_NE(Get(RegistrationStorePath()).find("key= two\\nlines\\r\\\\n with \\\\ and = and # \t \xE9\n"),
              std::string::npos);
}

TEST_F(RegistrationStoreFile, ReadsWhatAPersonWrote)
{
    // A line is split at its first equals sign, so "second = with equals" keeps its own. A\B names
    // the same key as a\b and replaces its value.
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

    // One SetValue rewrites the whole file: the person's comment and blank line give way to the
    // standard header, while the keys keep their order and first spelling.
    store.SetValue("c", "set");
    EXPECT_EQ(Get(file),
              "# Plotanza registration store: one key per line as PATH=VALUE, names in PATH joined by \"\\\".\n"
              "# In a VALUE \\\\ is a backslash, \\n a line feed, \\r a carriage return.\n"
              "a\\b=second = with equals\nc=set\nd\\e=last line without end\n");
}

TEST_F(RegistrationStoreFile, ALineThatIsNoEntryFailsNamingIt)
{
    // Each line text is the expected position, counted from 1 with comment lines included: in
    // "#c\na=\\t\n" the bad escape is reported at :2:.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"a=1\nno equals sign\n", ":2:"},
        {"a\\\\b=1\n", ":1:"},         // empty name
        {"\\a=1\n", ":1:"},            // empty first name
        {"a\\=1\n", ":1:"},            // empty last name
        {"=1\n", ":1:"},               // no key
        {"a=ends in \\\n", ":1:"},     // a lone backslash
        {"#c\na=\\t\n", ":2:"},        // an unknown escape
    };
    for (const auto& c : cases) {
        const std::string file = scratch.Write("bad.reg", c.text);
        // Constructed outside the try block, because opening a store on a bad file must not throw.
        // The failure is due at the first query.
        RegistrationStore store(file);
        try {
            store.QueryValue("a");
            ADD_FAILURE() << c.text;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::File);
            EXPECT_EQ(failure.GetFileCause(), FileCause::InvalidFile);
            EXPECT_NE(failure.Detail().find(file + c.line), std::string::npos) << failure.Detail();
        }
        // Writing must fail as well, since a rewrite from a partly read file would drop the lines
        // that were not understood.
        EXPECT_THROW(store.SetValue("a", "x"), Failure) << c.text;
        EXPECT_EQ(Get(file), c.text) << "a store that cannot be read is not rewritten";
    }
}

// Two processes each add keys of their own as fast as they can: the lock and the atomic replace
// keep every key of both.
TEST_F(RegistrationStoreFile, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int keysPerWriter = 60;
    const fs::path path = RegistrationStorePath();
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            try {
                // Each process opens its own store. As SetValue rewrites the whole file, a writer
                // working from an outdated copy would erase keys the other has just added.
                RegistrationStore store(path);
                for (int k = 0; k < keysPerWriter; ++k)
                    store.SetValue("writer" + std::to_string(w) + "\\key" + std::to_string(k), std::to_string(k * 7));
            } catch (const Failure&) {
                _exit(1);
            }
            // _exit ends the child here. Returning instead would run the rest of the test a second
            // time, along with the destructors of the parent's fixture.
            _exit(0);
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        // The exit code means something only after a normal exit, so WIFEXITED is checked first.
        // It is also how a Failure in a child reaches the parent.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegistrationStore store(path);
    for (int w = 0; w < 2; ++w) {
        ASSERT_EQ(store.SubKeys("writer" + std::to_string(w)).size(), size_t(keysPerWriter));
        // Values differ from their key numbers, so a mix-up shows: key59 must hold 413.
        for (int k = 0; k < keysPerWriter; ++k)
            EXPECT_EQ(store.QueryValue("writer" + std::to_string(w) + "\\key" + std::to_string(k)), std::to_string(k * 7));
    }
    // Only the store and its lock file may remain; a leftover temporary file fails the test.
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_TRUE(entry.path() == path || entry.path() == fs::path(path.string() + ".lock")) << "left behind: " << entry.path();
}
}  // namespace
