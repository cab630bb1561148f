/*
 * Checks the text of desktop entries and MIME packages and their installation for one user. The
 * first two tests compare generated text with exact strings. The others run InstallDesktopFileType
 * on a DesktopFileType with the data directories and PATH redirected into a scratch directory,
 * where small shell scripts stand in for the database tools and log their calls. From the files,
 * the log and the returned warning the tests see what was written, which tools ran and in what
 * order, and when installation leaves everything alone.
 */
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "base/Failure.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {
// The whole file, byte for byte. A file that cannot be opened gives an empty string, so a log no
// tool has written reads as "".
std::string Get(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopEntry, TextQuotesEveryArgumentAsGiven)
{
    DesktopEntry entry;
    entry.name = "Plotanza";
    entry.comment = "Graphs\tand fits";
    // Two layers of escaping meet in the Exec line. Inside quotes a dollar, quote or backslash
    // gets a backslash, and then each backslash is doubled because the value is itself an escaped
    // string. So back\slash has two backslashes after the first layer and four in the file. A
    // percent sign is doubled instead and needs no quotes, and an empty argument must become "" or
    // it would vanish. takesFile adds the final %f.
    entry.command = {"/home/me/My Programs/plotanza", "100%", "$HOME", "a\"b", "back\\slash", "", "plain-arg"};
    entry.takesFile = true;
    entry.mimeTypes = {"application/x-plotanza-graph"};
    entry.categories = {"Graphics", "Science"};
    EXPECT_EQ(DesktopEntryText(entry),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Plotanza\n"
              "Comment=Graphs\\tand fits\n"
              "Exec=\"/home/me/My Programs/plotanza\" 100%% \"\\\\$HOME\" \"a\\\\\"b\" \"back\\\\\\\\slash\" \"\" plain-arg %f\n"
              "Terminal=false\n"
              "MimeType=application/x-plotanza-graph;\n"
              "Categories=Graphics;Science;\n");

    // Empty fields leave out their whole line: there is no Comment, MimeType or Categories key,
    // and no %f without takesFile.
    const DesktopEntry bare{"Readme", "", {"xdg-open", "/opt/p/readme.txt"}, false, {}, {}, {}};
    EXPECT_EQ(DesktopEntryText(bare),
              "[Desktop Entry]\nType=Application\nName=Readme\nExec=xdg-open /opt/p/readme.txt\nTerminal=false\n");
}

TEST(DesktopEntry, MimePackageDeclaresTheGlob)
{
    // The ampersand in the comment must come out as &amp; or the package would not be well-formed
    // XML.
    EXPECT_EQ(MimeTypeXml("application/x-plotanza-graph", "PLANZA File Type & more", "*.pnz"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-plotanza-graph\">\n"
              "    <comment>PLANZA File Type &amp; more</comment>\n"
              "    <glob pattern=\"*.pnz\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
}

// Tools on PATH are scripts that log how they were called.
class DesktopFileTypeInstall : public ::testing::Test {
protected:
    // PATH holds nothing but the scratch bin folder, so tools installed on the machine cannot be
    // run and a tool exists only once Tool() has made it. The scripts still work because they name
    // /bin/sh in full and use only what the shell has built in. type.program is left without MIME
    // types and with takesFile false; the installed entry has both MimeType and %f, so the
    // installer adds them itself.
    void SetUp() override
    {
        environment.Set("XDG_DATA_HOME", data.c_str());
        environment.Set("XDG_DATA_DIRS", system.c_str());
        environment.Set("PATH", (fs::path(scratch.Path()) / "bin").c_str());
        type.id = "plotanza";
        type.program = {"Plotanza", "", {"/opt/plotanza/plotanza"}, false, {}, {"Graphics"}, {}};
        type.mimeType = "application/x-plotanza-graph";
        type.typeComment = "PLANZA File Type";
        type.pattern = "*.pnz";
    }

    // Makes a script that appends its own path, the number of its arguments and the first argument
    // to the log, then exits with status. Calling it again with the same name replaces the script.
    void Tool(const std::string& name, int status) const
    {
        const std::string file = scratch.Write("bin/" + name, "#!/bin/sh\necho \"$0|$#|$1\" >> " + log.string() +
                                                              "\nexit " + std::to_string(status) + "\n");
        chmod(file.c_str(), 0755);
    }
    // Reads the log and deletes it, so each call returns only what ran since the last one.
    // Removing a log that does not exist is no error.
    std::string TakeLog() const
    {
        std::string text = Get(log);
        fs::remove(log);
        return text;
    }

    // Comes first because the paths below are built from it. It is also destroyed last, after
    // environment.
    ScratchDirectory scratch;
    ScopedEnvironment environment;
    fs::path data = fs::path(scratch.Path()) / "data";
    fs::path system = fs::path(scratch.Path()) / "system";  // the system's data directories: none
    fs::path log = fs::path(scratch.Path()) / "tools.log";
    fs::path bin = fs::path(scratch.Path()) / "bin";
    DesktopFileType type;
};

TEST_F(DesktopFileTypeInstall, WritesEntryAndTypeAndRefreshesOnlyWhatChanged)
{
    Tool("update-mime-database", 0);
    Tool("update-desktop-database", 0);
    InstallDesktopFileType(type);
    EXPECT_EQ(Get(data / "applications" / "plotanza.desktop"),
              "[Desktop Entry]\nType=Application\nName=Plotanza\nExec=/opt/plotanza/plotanza %f\nTerminal=false\n"
              "MimeType=application/x-plotanza-graph;\nCategories=Graphics;\n");
    EXPECT_EQ(Get(data / "mime" / "packages" / "plotanza.xml"), MimeTypeXml(type.mimeType, type.typeComment, type.pattern));
    // Each tool gets one argument, the MIME tool first. That tool is given the mime folder, not
    // the packages folder the file was written to.
    EXPECT_EQ(TakeLog(), (bin / "update-mime-database").string() + "|1|" + (data / "mime").string() + "\n" +
                             (bin / "update-desktop-database").string() + "|1|" + (data / "applications").string() + "\n");

    // The same modification time after a second install shows that the file was left alone, not
    // rewritten with equal text.
    const auto written = fs::last_write_time(data / "applications" / "plotanza.desktop");
    InstallDesktopFileType(type);
    EXPECT_EQ(TakeLog(), "") << "nothing changed, nothing run";
    EXPECT_EQ(fs::last_write_time(data / "applications" / "plotanza.desktop"), written);

    // The command appears only in the desktop entry. The MIME package stays the same, so its
    // database is not refreshed.
    type.program.command = {"/usr/local/bin/plotanza"};
    InstallDesktopFileType(type);
    EXPECT_EQ(TakeLog(), (bin / "update-desktop-database").string() + "|1|" + (data / "applications").string() + "\n");
}

TEST_F(DesktopFileTypeInstall, MissingToolsAreNoErrorFailingOnesAWarning)
{
    EXPECT_EQ(InstallDesktopFileType(type), "");
    EXPECT_TRUE(fs::exists(data / "mime" / "packages" / "plotanza.xml"));

    Tool("update-mime-database", 3);
    // The first flag asks for the MIME database, the second for the desktop one. With (false,
    // true) the failing MIME tool is not run, and the desktop tool, still missing, gives no
    // warning.
    EXPECT_EQ(UpdateDesktopDatabases(true, false),
              "update-mime-database " + (data / "mime").string() + " failed with exit status 3");
    EXPECT_EQ(UpdateDesktopDatabases(false, true), "");

    // A tool this user may not run, another that fails: the files are written all the same.
    Tool("update-desktop-database", 1);
    // Without execute permission the script is found but cannot be started, which is reported,
    // unlike a tool that is missing. Its exit status of 1 therefore never shows up in the warning.
    chmod((bin / "update-desktop-database").c_str(), 0644);
    // With the user's files gone both count as changed again, so both refreshes are tried and
    // their warnings are joined by a semicolon.
    fs::remove_all(data);
    std::string warning;
    ASSERT_NO_THROW(warning = InstallDesktopFileType(type));
    EXPECT_EQ(warning, "update-mime-database " + (data / "mime").string() +
                           " failed with exit status 3; cannot run update-desktop-database: Permission denied");
    EXPECT_TRUE(fs::exists(data / "applications" / "plotanza.desktop"));
    EXPECT_TRUE(fs::exists(data / "mime" / "packages" / "plotanza.xml"));
}

TEST_F(DesktopFileTypeInstall, ThePackagesOwnFilesAreNotCopiedForTheUser)
{
    Tool("update-mime-database", 0);
    Tool("update-desktop-database", 0);
    // This folder is never created: a listed folder that does not exist must not end the search
    // before the second one is reached.
    const fs::path first = fs::path(scratch.Path()) / "local";
    const fs::path second = fs::path(scratch.Path()) / "usr";
    // The user's files are left out only if a listed folder holds both the entry and the MIME
    // package; with just one of them, both are written. The stub contents differ from what the
    // installer would write, so it is their presence that counts.
    const struct {
        const char* name;
        const char* dirs;          // XDG_DATA_DIRS, "FIRST" and "SECOND" standing for the folders
        bool entry, mimeType;      // the files the second folder holds
        bool written;              // the user's files written
    } cases[] = {
        {"both files in the second folder", "FIRST:SECOND", true, true, false},
        {"both files behind a relative entry", "relative:SECOND", true, true, false},
        {"the desktop entry alone", "FIRST:SECOND", true, false, true},
        {"the MIME type alone", "FIRST:SECOND", false, true, true},
        {"a folder not listed", "FIRST", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both trees are cleared for each row, or files from the row before would decide the
        // result.
        fs::remove_all(data);
        fs::remove_all(second);
        fs::create_directories(second / "applications");
        fs::create_directories(second / "mime" / "packages");
        if (c.entry)
            scratch.Write("usr/applications/plotanza.desktop", "[Desktop Entry]\n");
        if (c.mimeType)
            scratch.Write("usr/mime/packages/plotanza.xml", "<mime-info/>\n");
        std::string dirs = c.dirs;
        // The real folder names are known only at run time, so they are put in for the words here.
        // A word the row does not use is skipped, and "relative" stays as it is.
        for (const auto& [word, folder] : {std::pair{"FIRST", first}, std::pair{"SECOND", second}})
            if (const size_t at = dirs.find(word); at != std::string::npos)
                dirs.replace(at, std::string_view(word).size(), folder.string());
        environment.Set("XDG_DATA_DIRS", dirs.c_str());
        EXPECT_EQ(SystemHasFileType("plotanza"), !c.written);
        EXPECT_EQ(InstallDesktopFileType(type), "");
        EXPECT_EQ(fs::exists(data / "applications" / "plotanza.desktop"), c.written);
        EXPECT_EQ(fs::exists(data / "mime" / "packages" / "plotanza.xml"), c.written);
        // Taking the log also empties it for the next row.
        EXPECT_EQ(TakeLog().empty(), !c.written) << "the databases refreshed only for files written";
    }
}
}  // namespace
