/*
 * Checks how Settings reads its values from a profile and writes them back. Most tests put one
 * entry into a MemoryProfile, call ReadSettings and compare the field, so that parsing, ranges and
 * defaults are tested without a file. The SettingsFile tests go through an IniProfile on disk
 * instead, at the path PlotanzaProfilePath() gives once XDG_CONFIG_HOME points to a scratch
 * directory. Settings holds lengths in inches whatever its units value says; the units matter only
 * for the range a length is held to.
 */
#include "model/Settings.h"

#include <gtest/gtest.h>

#include "support/CommaLocale.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/IniProfile.h"
#include "support/MemoryProfile.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
// Points XDG_CONFIG_HOME at a fresh directory for the test.
class SettingsFile : public ::testing::Test {
protected:
    // Runs before each test body, so the path is already redirected when the body first asks for
    // it.
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    }
    // The environment belongs to the whole process, so the variable is cleared lest later tests
    // look in this test's scratch directory.
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
    }

    // Must stay declared before directory, which is initialized from it: members are built in
    // order of declaration.
    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
};

// A profile holding this single entry of the Settings section. All other keys are missing from it,
// so the other settings read as their defaults.
MemoryProfile WithEntry(const char* key, const char* value)
{
    MemoryProfile profile;
    profile.WriteString("Settings", key, value);
    return profile;
}

TEST_F(SettingsFile, NoProfileFileGivesTheDefaults)
{
    Settings settings;
    // Two fields are moved off their defaults first, to show that a missing key assigns the
    // default and does not just leave the field as it was.
    settings.xAxisLength = 9.0f;
    settings.labelFace = "Courier";
    settings.ReadSettings(IniProfile(PlotanzaProfilePath()));
    EXPECT_EQ(settings.xAxisLength, 6.0f);
    EXPECT_EQ(settings.yAxisLength, 4.0f);
    EXPECT_EQ(settings.labelSize, 12);
    EXPECT_EQ(settings.labelFace, "Arial");
    EXPECT_EQ(settings.labelSpacing, 0.1f);
    EXPECT_EQ(settings.titleSize, 18);
    EXPECT_EQ(settings.titleFace, "Arial");
    EXPECT_EQ(settings.symbolChar, 108);
    EXPECT_EQ(settings.symbolFace, "Wingdings");
    EXPECT_EQ(settings.symbolSize, 10);
    EXPECT_EQ(settings.titleSpacing, 0.4f);
    EXPECT_EQ(settings.tickDir, 0);
    EXPECT_EQ(settings.units, 0);
    EXPECT_EQ(settings.originX, 1.0f);
    EXPECT_EQ(settings.originY, 1.0f);
    EXPECT_EQ(settings.scale, 1.0f);
    EXPECT_FALSE(fs::exists(PlotanzaProfilePath())) << "reading creates no file";
}

// Numbers are read as strtod reads their leading part; text without one, and a number the
// Defaults dialog would refuse, give the default (6 inches for XAxisLength).
TEST(Settings, FloatsReadAsTheCLibraryConvertsTextWithinTheDialogsRange)
{
    // The ends of the range, 0.01 and 300, are taken, while 0.009 and 300.5 are not. "7in" gives 7
    // and "1e1" gives 10, values that cannot come from the default. "6,5" stops at the comma and
    // gives 6, which is also the default, so that row cannot tell the two apart. strtod accepts
    // "nan" and "inf" as numbers, so it is the range that has to turn them away.
    const std::pair<const char*, float> cases[] = {
        {"6", 6.0f},     {"6.0", 6.0f},   {"6.000000", 6.0f}, {"15.24", 15.24f}, {"1e1", 10.0f},   {"6,5", 6.0f},
        {"7in", 7.0f},   {"0.01", 0.01f}, {"300", 300.0f},    {"", 6.0f},        {"abc", 6.0f},    {"0", 6.0f},
        {"-0.5", 6.0f},  {"0.009", 6.0f}, {"300.5", 6.0f},    {"1e300", 6.0f},   {"nan", 6.0f},    {"inf", 6.0f},
    };
    for (const auto& [text, expected] : cases) {
        Settings settings;
        settings.ReadSettings(WithEntry("XAxisLength", text));
        EXPECT_EQ(settings.xAxisLength, expected) << text;
    }
}

// Every ranged setting: a value the Defaults dialog takes is read, one it refuses gives the
// default; the six lengths are ranged in the unit the dialog shows them in.
TEST(Settings, ValuesTheDefaultsDialogRefusesReadAsTheDefaults)
{
    using Field = double (*)(const Settings&);
    // The field getters return double so that int and float settings fit one table. Where the
    // expected value has no exact binary form it is written as float(0.1) or the like: the setting
    // is a float, and widened to double it differs from the double 0.1. With units 1 a length is
    // multiplied by 2.54 before the range is applied: 100 inches are 254 cm and pass, 200 are 508
    // cm and fail. 0.003937 inches are 0.00999998 cm, a hair under 0.01, and must still be taken,
    // or the dialog's own smallest value would not survive being saved.
    const struct {
        const char* key;
        const char* text;
        const char* units;  // the "Units" entry, or none
        Field field;
        double expected;
    } cases[] = {
        {"Scale", "", nullptr, [](const Settings& s) -> double { return s.scale; }, 1.0},
        {"Scale", "0", nullptr, [](const Settings& s) -> double { return s.scale; }, 1.0},
        {"Scale", "0.05", nullptr, [](const Settings& s) -> double { return s.scale; }, 1.0},
        {"Scale", "10", nullptr, [](const Settings& s) -> double { return s.scale; }, 10.0},
        {"Scale", "2.5", "1", [](const Settings& s) -> double { return s.scale; }, 2.5},
        {"YAxisLength", "garbage", nullptr, [](const Settings& s) -> double { return s.yAxisLength; }, 4.0},
        {"YAxisLength", "200", nullptr, [](const Settings& s) -> double { return s.yAxisLength; }, 200.0},
        {"YAxisLength", "200", "1", [](const Settings& s) -> double { return s.yAxisLength; }, 4.0},  // 508 cm
        {"YAxisLength", "100", "1", [](const Settings& s) -> double { return s.yAxisLength; }, 100.0},
        // 0.01 cm as the dialog writes it in inches: 0.0039370 cut to six decimals.
        {"YAxisLength", "0.003937", "1", [](const Settings& s) -> double { return s.yAxisLength; }, float(0.003937)},
        {"LabelSpacing", "-100", nullptr, [](const Settings& s) -> double { return s.labelSpacing; }, -100.0},
        {"LabelSpacing", "101", nullptr, [](const Settings& s) -> double { return s.labelSpacing; }, float(0.1)},
        {"OriginX", "32", nullptr, [](const Settings& s) -> double { return s.originX; }, 32.0},
        {"OriginX", "20", "1", [](const Settings& s) -> double { return s.originX; }, 1.0},  // 50.8 cm
        {"OriginY", "-33", nullptr, [](const Settings& s) -> double { return s.originY; }, 1.0},
        {"TitleSpacing", "-7", nullptr, [](const Settings& s) -> double { return s.titleSpacing; }, -7.0},
        {"TitleSpacing", "x", nullptr, [](const Settings& s) -> double { return s.titleSpacing; }, float(0.4)},
        {"LabelSize", "0", nullptr, [](const Settings& s) -> double { return s.labelSize; }, 12},
        {"TitleSize", "-2", nullptr, [](const Settings& s) -> double { return s.titleSize; }, 18},
        {"SymbolSize", "32768", nullptr, [](const Settings& s) -> double { return s.symbolSize; }, 10},
        {"SymbolSize", "32767", nullptr, [](const Settings& s) -> double { return s.symbolSize; }, 32767},
        {"SymbolChar", "31", nullptr, [](const Settings& s) -> double { return s.symbolChar; }, 108},
        {"SymbolChar", "300", nullptr, [](const Settings& s) -> double { return s.symbolChar; }, 108},
        {"SymbolChar", "32", nullptr, [](const Settings& s) -> double { return s.symbolChar; }, 32},
        {"TickDir", "1", nullptr, [](const Settings& s) -> double { return s.tickDir; }, 1},
        {"TickDir", "2", nullptr, [](const Settings& s) -> double { return s.tickDir; }, 0},
        {"Units", "3", nullptr, [](const Settings& s) -> double { return s.units; }, 0},
    };
    for (const auto& c : cases) {
        MemoryProfile profile = WithEntry(c.key, c.text);
        // Units is written after the length it governs, so the range must not depend on Units
        // coming first in the profile.
        if (c.units)
            profile.WriteString("Settings", "Units", c.units);
        Settings settings;
        settings.ReadSettings(profile);
        EXPECT_EQ(c.field(settings), c.expected) << c.key << "=" << c.text << (c.units ? " in cm" : "");
    }
}

TEST(Settings, IntegersReadAsTheProfileReadsThem)
{
    using Field = int (*)(const Settings&);
    const Field labelSize = [](const Settings& s) -> int { return s.labelSize; };
    const Field titleSize = [](const Settings& s) -> int { return s.titleSize; };
    const Field symbolChar = [](const Settings& s) -> int { return s.symbolChar; };
    // Trailing text is dropped and a plus sign is taken, as "14pt" and "+20" show. 65537 must give
    // the default 18: cut to 16 bits it would be 1 and could pass for a valid size. -1 is likewise
    // refused and not wrapped round to a large character code.
    const std::tuple<const char*, const char*, Field, int> cases[] = {
        {"LabelSize", "14", labelSize, 14},       {"LabelSize", "14pt", labelSize, 14},
        {"LabelSize", "x", labelSize, 12},        {"LabelSize", "", labelSize, 12},
        {"TitleSize", "+20", titleSize, 20},      {"TitleSize", "65537", titleSize, 18},
        {"SymbolChar", "254", symbolChar, 254},   {"SymbolChar", "-1", symbolChar, 108},
    };
    for (const auto& [key, text, field, expected] : cases) {
        Settings settings;
        settings.ReadSettings(WithEntry(key, text));
        EXPECT_EQ(field(settings), expected) << key << "=" << text;
    }
}

TEST(Settings, KeysAndSectionAreCaseInsensitive)
{
    // The profile is parsed from text, so no file is involved. Only the names are compared without
    // regard to case; the value "Times New Roman" keeps its capitals.
    const IniProfile profile = IniProfile::FromText("[SETTINGS]\nxaxislength=7.5\nLABELFACE=Times New Roman\n");
    Settings settings;
    settings.ReadSettings(profile);
    EXPECT_EQ(settings.xAxisLength, 7.5f);
    EXPECT_EQ(settings.labelFace, "Times New Roman");
}

TEST(Settings, WritesEveryKeyInItsFormat)
{
    Settings settings;
    settings.labelSpacing = -0.25f;
    // Ranges apply on reading only: 65535 is written as it stands, though ReadSettings gives the
    // default for a character code of 300.
    settings.symbolChar = 65535;
    settings.units = 1;
    MemoryProfile profile;
    settings.WriteSettings(profile);
    const std::pair<const char*, const char*> expected[] = {
        {"XAxisLength", "6.000000"}, {"YAxisLength", "4.000000"}, {"LabelSize", "12"}, {"LabelFace", "Arial"},
        {"LabelSpacing", "-0.250000"}, {"TitleSize", "18"}, {"TitleFace", "Arial"}, {"SymbolChar", "65535"},
        {"SymbolFace", "Wingdings"}, {"SymbolSize", "10"}, {"TitleSpacing", "0.400000"}, {"TickDir", "0"},
        {"Units", "1"}, {"OriginX", "1.000000"}, {"OriginY", "1.000000"}, {"Scale", "1.000000"},
    };
    // Entries are compared by position, so the order of writing is fixed too. The count of 16 also
    // shows that an empty comment prefix adds no entry, and it keeps the loop from running past
    // the end of the list.
    ASSERT_EQ(profile.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(profile.entries[i].section, "Settings");
        EXPECT_EQ(profile.entries[i].key, expected[i].first);
        EXPECT_EQ(profile.entries[i].value, expected[i].second);
    }
}

TEST_F(SettingsFile, WrittenSettingsReadBackFromTheFile)
{
    Settings written;
    // The quotient need not be exactly 6 in float arithmetic. Six decimals in the file round it to
    // 6.000000, which is why the value read back can be compared with 6.0f exactly.
    written.xAxisLength = 15.24f / 2.54f;
    written.titleFace = "Courier New";
    written.symbolChar = 200;
    written.tickDir = 1;
    written.originY = -2.5f;
    IniProfile profile(PlotanzaProfilePath());
    written.WriteSettings(profile);

    Settings read;
    // A second IniProfile reads the file while the first is still alive, so the values must have
    // reached the disk by the time WriteSettings returns and not wait for the destructor.
    read.ReadSettings(IniProfile(PlotanzaProfilePath()));
    EXPECT_EQ(read.xAxisLength, 6.0f);
    EXPECT_EQ(read.titleFace, "Courier New");
    EXPECT_EQ(read.symbolChar, 200);
    EXPECT_EQ(read.tickDir, 1);
    EXPECT_EQ(read.originY, -2.5f);
    std::ifstream in(PlotanzaProfilePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line breaks on both sides pin the whole line: no spaces around the equals sign and no
    // carriage return at the end.
    EXPECT_NE(text.find("\nXAxisLength=6.000000\n"), std::string::npos) << text;
}

// Under a decimal comma, plain strtod would stop "0.25" at the point and give 0, which lies within
// the range and would be taken unnoticed; plain printf would write "0,250000". Reading and writing
// therefore both happen inside the block where the comma locale is active, while the results are
// declared outside it and checked afterwards.
TEST(Settings, NumbersIgnoreTheDesktopLocale)
{
    Settings settings;
    MemoryProfile written;
    {
        CommaLocale comma;
        if (!comma.Active())
            GTEST_SKIP() << "no locale with a decimal comma is available";
        settings.ReadSettings(WithEntry("LabelSpacing", "0.25"));
        settings.WriteSettings(written);
    }
    EXPECT_EQ(settings.labelSpacing, 0.25f);
    EXPECT_EQ(written.ReadString("Settings", "LabelSpacing", ""), "0.250000");
}


// The comment prefix is kept only while it is set: a cleared one leaves no key behind.
TEST(Settings, TheCommentPrefixIsWrittenOnlyWhenSet)
{
    Settings settings;
    EXPECT_EQ(settings.commentPrefix, "");
    MemoryProfile profile;
    settings.commentPrefix = "#";
    settings.WriteSettings(profile);
    Settings read;
    read.ReadSettings(profile);
    EXPECT_EQ(read.commentPrefix, "#");
    settings.commentPrefix.clear();
    // The profile still holds the key from the first write, so this write has to remove it;
    // skipping an empty prefix would leave "#" behind.
    settings.WriteSettings(profile);
    EXPECT_FALSE(profile.Find("Settings", "CommentPrefix").has_value());
    // read still has "#" from before, so the missing key must reset the field to empty.
    read.ReadSettings(profile);
    EXPECT_EQ(read.commentPrefix, "");
}
}
