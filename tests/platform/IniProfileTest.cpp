/*
 * Pins down how an INI profile is parsed, queried, edited and saved. The plain tests parse text
 * held in memory and compare lookups or the complete text after an edit, since bytes that an edit
 * does not concern must survive. The fixture tests go through a real file below a scratch
 * configuration directory, where a write reads the current file again, changes one entry and
 * stores the result. They also cover failure: a write that cannot be completed raises, and both
 * the file and the profile in memory keep their former content.
 */
#include "platform/IniProfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/Failure.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
// Points XDG_CONFIG_HOME at a fresh directory for the test.
class IniProfileFile : public ::testing::Test {
protected:
    // The config directory is named but not created, so a test can check that it appears with the
    // first write. The variable has to be set before PlotanzaProfilePath is called, because the
    // path follows the environment.
    void SetUp() override
    {
        config = directory / "config";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
    }

    // Creates missing parent folders first, since opening an output stream does not. The temporary
    // stream is closed at the end of the statement, so the bytes are in the file when Put returns.
    static void Put(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Binary mode keeps CR LF pairs as they are, which the byte-for-byte comparisons depend on.
    static std::string Get(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
    fs::path config;
};

// A string of all the bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    // N counts the terminating NUL that the compiler adds to a literal, so one is taken off.
    // Building from the pointer alone would stop at the first NUL inside the data.
    return std::string(literal, N - 1);
}

// An expected nullopt means that there is no such entry, which is different from an entry with an
// empty value. The text is a std::string because one case contains NULs.
struct FindCase {
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(IniProfile, FindsEntriesAsTheProfileReadsThem)
{
    // Rules shown here: names match without regard to case, blanks around names and values are
    // dropped, the first equals sign splits the line, and a header may lack its closing bracket.
    // With duplicates the first one wins, so Scale=1 beats both Scale=2 and the 3 in the repeated
    // section. A line without an equals sign, a line starting with a semicolon and an entry before
    // any header are not found.
    const FindCase cases[] = {
        {"[Settings]\nXAxisLength=6.0\n", "Settings", "XAxisLength", "6.0"},
        {"[SETTINGS]\nxaxislength=6.0\n", "settings", "XAXISLENGTH", "6.0"},
        {"[ Settings ]\n  XAxisLength \t=  6.0 \t\n", "Settings", "XAxisLength", "6.0"},
        {"[Settings]\r\nXAxisLength=6.0\r\n", "Settings", "XAxisLength", "6.0"},
        {"[Settings]\nXAxisLength=6.0", "Settings", "XAxisLength", "6.0"},
        {"[Settings]\nWinPos=a=b=c\n", "Settings", "WinPos", "a=b=c"},
        {"[Settings]\nLabelFace=\n", "Settings", "LabelFace", ""},
        {"[Settings\nScale=2\n", "Settings", "Scale", "2"},
        {"[Settings]\n;Scale=2\n", "Settings", "Scale", std::nullopt},
        {"Scale=2\n[Settings]\n", "Settings", "Scale", std::nullopt},
        {"[Other]\nScale=2\n[Settings]\n", "Settings", "Scale", std::nullopt},
        {"[Settings]\nScale=1\nScale=2\n[Settings]\nScale=3\n", "Settings", "Scale", "1"},
        {"[Settings]\n[Recent File List]\nFile1=a.pnz\n", "Recent File List", "File1", "a.pnz"},
        {"[Settings]\nScale\n", "Settings", "Scale", std::nullopt},
        {Bytes("\xff\x00\xfe[\n=\n[Settings]\nSymbolFace=\x80\x00x\n"), "Settings", "SymbolFace", Bytes("\x80\x00x")},
    };
    for (const FindCase& c : cases) {
        const IniProfile profile = IniProfile::FromText(c.text);
        EXPECT_EQ(profile.Find(c.section, c.key), c.expected) << c.text;
    }
}

TEST(IniProfile, ReadsDefaultsForMissingEntriesAndTheProfileIntegerReading)
{
    // An entry that exists but has no leading number reads as 0; the default of 42 is for missing
    // entries. Digits are read up to the first other character, so "12pt" gives 12 and "0x10"
    // gives 0. The value wraps at 32 bits: 4294967297 is 2^32 + 1 and reads as 1.
    const IniProfile profile = IniProfile::FromText(
        "[S]\nplain=12\nsigned=-3\nplus=+7\nunit=12pt\nword=abc\nempty=\nhex=0x10\nhuge=4294967297\n");
    EXPECT_EQ(profile.ReadString("S", "missing", "dflt"), "dflt");
    EXPECT_EQ(profile.ReadString("T", "plain", "dflt"), "dflt");
    EXPECT_EQ(profile.ReadString("S", "empty", "dflt"), "");
    EXPECT_EQ(profile.ReadInt("S", "missing", 42), 42);
    const std::pair<const char*, int> integers[] = {
        {"plain", 12}, {"signed", -3}, {"plus", 7}, {"unit", 12}, {"word", 0}, {"empty", 0}, {"hex", 0}, {"huge", 1},
    };
    for (const auto& [key, expected] : integers)
        EXPECT_EQ(profile.ReadInt("S", key, 42), expected) << key;
}

// The after text is the whole profile, so a change outside the entry's line fails the case as
// well.
struct WriteCase {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniProfile, WritingChangesOnlyTheEntrysLine)
{
    // New lines take the line ending the text already uses. Replacing a value on an unterminated
    // last line leaves it unterminated, while appending ends both the old last line and the new
    // one. A new section is set off by a blank line, which is not added when the text is empty or
    // already ends with one.
    const WriteCase cases[] = {
        // replaced in place, spelling and spacing of the key kept
        {"; mine\n[settings]\nxaxislength = 4.0  \nScale=1\n", "Settings", "XAxisLength", "6.000000",
         "; mine\n[settings]\nxaxislength = 6.000000\nScale=1\n"},
        {"[Settings]\r\nScale=1\r\n", "Settings", "Scale", "2", "[Settings]\r\nScale=2\r\n"},
        {"[Settings]\nScale=1", "Settings", "Scale", "2", "[Settings]\nScale=2"},
        {"[Settings]\nWinPos=1\n", "Settings", "WinPos", "0,1,-1,-1", "[Settings]\nWinPos=0,1,-1,-1\n"},
        // appended after the section's last entry, before what leads into the next section
        {"[Settings]\nA=1\n\n; next\n[Other]\nB=2\n", "Settings", "C", "3",
         "[Settings]\nA=1\nC=3\n\n; next\n[Other]\nB=2\n"},
        {"[Settings]\r\n[Other]\r\n", "Settings", "C", "3", "[Settings]\r\nC=3\r\n[Other]\r\n"},
        {"[Settings]\nA=1", "Settings", "C", "3", "[Settings]\nA=1\nC=3\n"},
        // a missing section is appended at the end
        {"", "Settings", "Scale", "1.000000", "[Settings]\nScale=1.000000\n"},
        {"[Other]\nB=2", "Settings", "Scale", "1", "[Other]\nB=2\n\n[Settings]\nScale=1\n"},
        {"[Other]\r\nB=2\r\n\r\n", "Recent File List", "File1", "a.pnz",
         "[Other]\r\nB=2\r\n\r\n[Recent File List]\r\nFile1=a.pnz\r\n"},
        // blanks around a value are not kept
        {"[S]\nA=1\n", "S", "A", "  x y \t", "[S]\nA=x y\n"},
    };
    for (const WriteCase& c : cases) {
        IniProfile profile = IniProfile::FromText(c.before);
        profile.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(profile.Text(), c.after) << c.before;
    }
}

TEST(IniProfile, RemovingAKeyDropsOnlyItsLine)
{
    IniProfile profile = IniProfile::FromText("[S]\r\nA=1\r\nB=2\r\n[T]\r\nA=3\r\n");
    profile.RemoveKey("s", "a");
    EXPECT_EQ(profile.Text(), "[S]\r\nB=2\r\n[T]\r\nA=3\r\n");
    // Removing an absent key, or a key from an absent section, must do nothing rather than fail.
    profile.RemoveKey("S", "missing");
    profile.RemoveKey("missing", "A");
    EXPECT_EQ(profile.Text(), "[S]\r\nB=2\r\n[T]\r\nA=3\r\n");
}

TEST(IniProfile, TextIsTheParsedBytes)
{
    // Parsing must lose nothing, even for text without sections, without a final newline, with
    // NULs or with very long lines.
    const std::string texts[] = {"", "\n", "\r\n\r\n", "no newline", Bytes("\0\n\0"),
                                 std::string(100000, 'x') + "=" + std::string(100000, '=')};
    for (const std::string& text : texts)
        EXPECT_EQ(IniProfile::FromText(text).Text(), text);
}

TEST(IniProfile, ProfilePathFollowsTheConfigurationDirectory)
{
    const char* home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string savedHome = home != nullptr ? home : "";
    setenv("HOME", "/home/someone", 1);
    // An empty or relative XDG_CONFIG_HOME is ignored, and the path falls back to .config below
    // HOME.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/cfg", "/tmp/cfg/PLOTANZA.INI"},
        {"", "/home/someone/.config/PLOTANZA.INI"},
        {"relative/cfg", "/home/someone/.config/PLOTANZA.INI"},
    };
    for (const auto& [xdg, expected] : cases) {
        setenv("XDG_CONFIG_HOME", xdg, 1);
        EXPECT_EQ(PlotanzaProfilePath(), fs::path(expected)) << xdg;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PlotanzaProfilePath(), fs::path("/home/someone/.config/PLOTANZA.INI"));
    // With neither variable set there is no directory left to derive the path from, so the call
    // has to raise instead of returning a relative path.
    unsetenv("HOME");
    EXPECT_THROW(PlotanzaProfilePath(), Failure);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(IniProfileFile, MissingFileIsEmptyAndTheFirstWriteCreatesDirectoryAndFile)
{
    const fs::path file = PlotanzaProfilePath();
    EXPECT_EQ(file, config / "PLOTANZA.INI");
    IniProfile profile(file);
    EXPECT_EQ(profile.Text(), "");
    EXPECT_EQ(profile.ReadString("Settings", "LabelFace", "Arial"), "Arial");
    // Opening and reading a profile must leave no trace on disk; the directory is created by the
    // write.
    EXPECT_FALSE(fs::exists(config));

    profile.WriteString("Settings", "LabelFace", "Arial");
    EXPECT_EQ(Get(file), "[Settings]\nLabelFace=Arial\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(IniProfileFile, WritingKeepsTheRestOfTheFileByteForByte)
{
    const fs::path file = PlotanzaProfilePath();
    const std::string mine = "; my notes\r\n[Recent File List]\r\nFile1=C:\\DATA\\A.PNZ\r\n\r\n"
                             "[settings]\r\n  XAxisLength = 4 \r\nWinPos=0,1,-1,-1,-1,-1,10,10,600,400\r\n";
    Put(file, mine);
    IniProfile profile(file);
    // The key is found despite the lower-case section and the blanks around it. Its line keeps the
    // indentation and the "XAxisLength = " spelling, and loses the blank after the old value.
    profile.WriteString("Settings", "XAxisLength", "6.000000");
    profile.WriteString("Settings", "Scale", "1.000000");
    EXPECT_EQ(Get(file), "; my notes\r\n[Recent File List]\r\nFile1=C:\\DATA\\A.PNZ\r\n\r\n"
                         "[settings]\r\n  XAxisLength = 6.000000\r\nWinPos=0,1,-1,-1,-1,-1,10,10,600,400\r\n"
                         "Scale=1.000000\r\n");
}

TEST_F(IniProfileFile, EachWriteStartsFromTheFileAsItIsThen)
{
    const fs::path file = PlotanzaProfilePath();
    // Both profiles are opened while the file does not exist, so each starts out empty. If the
    // second saved its own stale text, the Units entry written by the first would be lost.
    IniProfile first(file);
    IniProfile second(file);
    first.WriteString("Settings", "Units", "1");
    second.WriteString("Recent File List", "File1", "a.pnz");
    EXPECT_EQ(Get(file), "[Settings]\nUnits=1\n\n[Recent File List]\nFile1=a.pnz\n");
    // The write also brings the second profile's memory up to date with what the first one stored.
    EXPECT_EQ(second.Find("Settings", "Units"), "1");
}

TEST_F(IniProfileFile, LinkAndPermissionsOfTheFileAreKept)
{
    const fs::path target = directory / "dotfiles" / "plotanza.ini";
    Put(target, "[Settings]\nUnits=0\n");
    // Group read without any right for others is unlikely to be what a newly created file gets by
    // default, so a replacement file that does not copy the mode would show up here.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directories(config);
    fs::create_symlink(target, PlotanzaProfilePath());

    // Replacing the file at the link's own path would turn the link into a plain file and leave
    // the target unchanged. The new content therefore has to reach the link's target.
    IniProfile(PlotanzaProfilePath()).WriteString("Settings", "Units", "1");
    EXPECT_TRUE(fs::is_symlink(PlotanzaProfilePath()));
    EXPECT_EQ(Get(target), "[Settings]\nUnits=1\n");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniProfileFile, UnwritableLocationRaisesAndKeepsWhatWasThere)
{
    // A plain file occupies the directory's name, so the profile's directory cannot be created.
    // Opening still succeeds with an empty profile; it is the write that raises.
    Put(config, "a file where the directory should be");
    IniProfile blocked(PlotanzaProfilePath());
    try {
        blocked.WriteString("Settings", "Units", "1");
        FAIL() << "writing below a file must raise";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::File);
        EXPECT_EQ(failure.GetFileCause(), FileCause::Generic);
    }
    // The entry that could not be saved must not stay in memory either, or the profile would
    // differ from the disk.
    EXPECT_EQ(blocked.Text(), "");
    EXPECT_EQ(Get(config), "a file where the directory should be");
}

TEST_F(IniProfileFile, FailedWriteKeepsTheOldFile)
{
    const fs::path file = PlotanzaProfilePath();
    const std::string old = "[Settings]\nUnits=0\n";
    Put(file, old);
    IniProfile profile(file);

    // A file size limit makes the write of the temporary file fail, for root too.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The limit is the old file's 19 bytes, and the new text with its 100 extra characters cannot
    // fit. Only the soft limit is lowered, so that it can be raised again afterwards.
    small.rlim_cur = old.size();
    // Going over the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write reports an error instead and the failure path can run.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        profile.WriteString("Settings", "LabelFace", std::string(100, 'x'));
    } catch (const Failure&) {
        raised = true;
    }
    // The limit and handler are restored before the checks, so that later output of the test
    // program is not cut off by them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(profile.Find("Settings", "LabelFace"), std::nullopt);
    EXPECT_EQ(Get(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(IniProfileFile, UnreadableFileRaises)
{
    // A directory in the file's place exists but cannot be read as a file, so it must not be taken
    // for a missing, and hence empty, profile.
    fs::create_directories(PlotanzaProfilePath());
    EXPECT_THROW(IniProfile{PlotanzaProfilePath()}, Failure);
}
}
