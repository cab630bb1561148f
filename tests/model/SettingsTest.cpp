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
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
    }

    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
};

MemoryProfile WithEntry(const char* key, const char* value)
{
    MemoryProfile profile;
    profile.WriteString("Settings", key, value);
    return profile;
}

TEST_F(SettingsFile, NoProfileFileGivesTheDefaults)
{
    Settings settings;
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

TEST(Settings, FloatsReadAsTheCLibraryConvertsText)
{
    const std::pair<const char*, float> cases[] = {
        {"6", 6.0f}, {"6.0", 6.0f}, {"6.000000", 6.0f}, {"15.24", 15.24f}, {"-0.5", -0.5f}, {"1e1", 10.0f},
        {"6,5", 6.0f}, {"7in", 7.0f}, {"", 0.0f}, {"abc", 0.0f}, {"1e300", INFINITY},
    };
    for (const auto& [text, expected] : cases) {
        Settings settings;
        settings.ReadSettings(WithEntry("XAxisLength", text));
        EXPECT_EQ(settings.xAxisLength, expected) << text;
    }
}

TEST(Settings, IntegersReadAsTheProfileReadsThem)
{
    using Field = int (*)(const Settings&);
    const Field labelSize = [](const Settings& s) -> int { return s.labelSize; };
    const Field titleSize = [](const Settings& s) -> int { return s.titleSize; };
    const Field symbolChar = [](const Settings& s) -> int { return s.symbolChar; };
    const std::tuple<const char*, const char*, Field, int> cases[] = {
        {"LabelSize", "14", labelSize, 14},       {"LabelSize", "14pt", labelSize, 14},
        {"LabelSize", "x", labelSize, 0},         {"LabelSize", "", labelSize, 0},
        {"TitleSize", "-2", titleSize, -2},       {"TitleSize", "65537", titleSize, 1},
        {"SymbolChar", "254", symbolChar, 254},   {"SymbolChar", "-1", symbolChar, 65535},
    };
    for (const auto& [key, text, field, expected] : cases) {
        Settings settings;
        settings.ReadSettings(WithEntry(key, text));
        EXPECT_EQ(field(settings), expected) << key << "=" << text;
    }
}

TEST(Settings, KeysAndSectionAreCaseInsensitive)
{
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
    written.xAxisLength = 15.24f / 2.54f;
    written.titleFace = "Courier New";
    written.symbolChar = 200;
    written.tickDir = 1;
    written.originY = -2.5f;
    IniProfile profile(PlotanzaProfilePath());
    written.WriteSettings(profile);

    Settings read;
    read.ReadSettings(IniProfile(PlotanzaProfilePath()));
    EXPECT_EQ(read.xAxisLength, 6.0f);
    EXPECT_EQ(read.titleFace, "Courier New");
    EXPECT_EQ(read.symbolChar, 200);
    EXPECT_EQ(read.tickDir, 1);
    EXPECT_EQ(read.originY, -2.5f);
    std::ifstream in(PlotanzaProfilePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nXAxisLength=6.000000\n"), std::string::npos) << text;
}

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
    settings.WriteSettings(profile);
    EXPECT_FALSE(profile.Find("Settings", "CommentPrefix").has_value());
    read.ReadSettings(profile);
    EXPECT_EQ(read.commentPrefix, "");
}
}
