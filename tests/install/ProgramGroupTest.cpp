/*
 * Checks the two forms a program group can take: a fixed list of commands handed to a service
 * callback, and a set of menu files written to disk when that callback refuses. The commands are
 * compared as whole strings, and most of the files as whole texts. The fixture tests share one
 * change record, which goes into the writing call and is afterwards asked to remove empty folders,
 * to show that folders holding menu files stay. The later tests call the menu writer directly,
 * starting from files already present, a blocked folder or a failing refresh tool.
 */
#include "install/ProgramGroup.h"

#include <gtest/gtest.h>

#include "install/InstallFixture.h"
#include "install/ProgramIcons.h"

namespace fs = std::filesystem;

namespace {
TEST(ProgramGroup, TheNineCommandsByteForByte)
{
    // The directory ends in a slash and file names are joined straight onto it. An example item
    // holds program and document, title, then icon path; the space before its closing bracket is
    // part of the expected text.
    EXPECT_EQ(ProgramGroupCommands("/opt/plotanza/"),
              (std::vector<std::string>{
                  "[CreateGroup(Plotanza)]",
                  "[AddItem(/opt/plotanza/plotanza,Plotanza)]",
                  "[AddItem(/opt/plotanza/plotanza-help.html,Plotanza Help)]",
                  "[AddItem(/opt/plotanza/plotanza.wri)]",
                  "[AddItem(/opt/plotanza/register.txt)]",
                  "[AddItem(/opt/plotanza/license.wri)]",
                  "[AddItem(/opt/plotanza/plotanza /opt/plotanza/examples/ex1.pnz,Example 1,/opt/plotanza/plotanza )]",
                  "[AddItem(/opt/plotanza/plotanza /opt/plotanza/examples/ex2.pnz,Example 2,/opt/plotanza/plotanza )]",
                  "[AddItem(/opt/plotanza/readme.txt)]",
              }));
}

class ProgramGroupMenu : public InstallFixture {
protected:
    // Google Test builds a new fixture object for each test, so the record starts fresh every
    // time.
    DiskChanges changes;
};

TEST_F(ProgramGroupMenu, AnAnsweringServiceGetsTheGroupAndNoMenuIsWritten)
{
    std::vector<std::string> sent;
    CreateProgramGroup(
        "/opt/p/",
        [&sent](const std::string& command) {
            sent.push_back(command);
            // Only the first command is accepted: the size is 1 then and 2 to 9 afterwards. One
            // yes to the opening command is enough, and the eight refusals after it neither stop
            // the sending nor bring in the menu.
            return sent.size() == 1;
        },
        changes);
    EXPECT_EQ(sent, ProgramGroupCommands("/opt/p/"));
    EXPECT_FALSE(fs::exists(root / "data")) << "the service has the group";
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
}

TEST_F(ProgramGroupMenu, WithoutAServiceTheGroupBecomesAMenuFolder)
{
    size_t sent = 0;
    // The comma operator counts the call and then returns false, so every command is refused. The
    // space in the directory makes the quoting in the Exec lines below matter.
    CreateProgramGroup("/opt/my p/", [&sent](const std::string&) { return ++sent, false; }, changes);
    EXPECT_EQ(sent, 9u) << "every command is tried";
    // The menu finds its entries by category, not by file name: X-Plotanza-Group here must match
    // the Categories line of each desktop entry. Its Directory line names the file checked next.
    EXPECT_EQ(Get(root / "config" / "menus" / "applications-merged" / "plotanza-group.menu"),
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
              "<Menu>\n"
              "  <Name>Applications</Name>\n"
              "  <Menu>\n"
              "    <Name>Plotanza</Name>\n"
              "    <Directory>plotanza-group.directory</Directory>\n"
              "    <Include><Category>X-Plotanza-Group</Category></Include>\n"
              "  </Menu>\n"
              "</Menu>\n");
    EXPECT_EQ(Get(root / "data" / "desktop-directories" / "plotanza-group.directory"),
              "[Desktop Entry]\nType=Directory\nName=Plotanza\n");
    const fs::path applications = root / "data" / "applications";
    // Nine entries against eight AddItem commands: the menu also has one for Glyphora, which the
    // command list lacks. CreateGroup is the ninth command and has no entry of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(applications), fs::directory_iterator()), 9);
    const fs::path icons = root / "data" / "icons" / "hicolor" / "scalable" / "apps";
    EXPECT_EQ(Get(icons / "plotanza.svg"), PlotanzaIconSvg());
    EXPECT_EQ(Get(icons / "glyphora.svg"), GlyphoraIconSvg());
    const std::string plotanza = (icons / "plotanza.svg").string();
    const std::string glyphora = (icons / "glyphora.svg").string();
    // Named for what they open, with the icon of the program that opens them.
    const struct {
        // Number in the entry's file name: item 3 is read from plotanza-group-3.desktop.
        int item;
        const char* name;
        std::string icon;
        // Programs are run directly, while documents go through xdg-open. Each path is quoted on
        // its own, so an example gives two quoted arguments.
        const char* exec;
    } items[] = {
        {1, "Plotanza", plotanza, "\"/opt/my p/plotanza\""},
        {2, "Glyphora", glyphora, "\"/opt/my p/glyphora\""},
        {3, "Plotanza Help", plotanza, "xdg-open \"/opt/my p/plotanza-help.html\""},
        {4, "Getting Started", plotanza, "xdg-open \"/opt/my p/plotanza.wri\""},
        {5, "Registration", plotanza, "xdg-open \"/opt/my p/register.txt\""},
        {6, "Licence", plotanza, "xdg-open \"/opt/my p/license.wri\""},
        {7, "Example 1", plotanza, "\"/opt/my p/plotanza\" \"/opt/my p/examples/ex1.pnz\""},
        {8, "Example 2", plotanza, "\"/opt/my p/plotanza\" \"/opt/my p/examples/ex2.pnz\""},
        {9, "Read Me", plotanza, "xdg-open \"/opt/my p/readme.txt\""},
    };
    for (const auto& item : items)
        EXPECT_EQ(Get(applications / ("plotanza-group-" + std::to_string(item.item) + ".desktop")),
                  std::string("[Desktop Entry]\nType=Application\nName=") + item.name + "\nIcon=" + item.icon +
                      "\nExec=" + item.exec + "\nTerminal=false\nCategories=X-Plotanza-Group;\n")
            << item.name;

    // The folders now hold files, so clearing empty ones must leave the menu as it was.
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(applications), fs::directory_iterator()), 9) << "the menu stays";
    EXPECT_TRUE(fs::exists(root / "config" / "menus" / "applications-merged" / "plotanza-group.menu"));
}

// A menu file that holds its text already is not touched; one that differs is replaced.
TEST_F(ProgramGroupMenu, FilesThatWereThereStay)
{
    const fs::path folder = root / "data" / "desktop-directories" / "plotanza-group.directory";
    const fs::path first = root / "data" / "applications" / "plotanza-group-1.desktop";
    // This text holds no install path, so it equals what the writer produces for any directory.
    // The entry below differs from the writer's text, and other.desktop is a name the writer does
    // not use.
    scratch.Write("data/desktop-directories/plotanza-group.directory", "[Desktop Entry]\nType=Directory\nName=Plotanza\n");
    scratch.Write("data/applications/plotanza-group-1.desktop", "an older entry");
    scratch.Write("data/applications/other.desktop", "someone else's");
    WriteProgramGroupMenu("/opt/p/", changes);
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    EXPECT_EQ(Get(root / "data" / "applications" / "other.desktop"), "someone else's");
    // The beginning is enough to tell the new entry from the older text.
    EXPECT_TRUE(Get(first).starts_with("[Desktop Entry]")) << "replaced";
    EXPECT_EQ(Get(folder), "[Desktop Entry]\nType=Directory\nName=Plotanza\n");
}

// A menu that cannot be written whole keeps the files written before the failure, and the
// folders holding them.
TEST_F(ProgramGroupMenu, AMenuFailingPartWayKeepsWhatItWrote)
{
    // A plain file takes the path where the entries' folder has to go, so creating that folder
    // fails.
    scratch.Write("data/applications", "a file where the entries go");
    try {
        WriteProgramGroupMenu("/opt/p/", changes);
        ADD_FAILURE() << "reported as written";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Detail(),
                  "cannot create the folder " + (root / "data" / "applications").string() + ": File exists");
    }
    EXPECT_EQ(changes.RemoveEmptyFolders(), "");
    // What is left shows the order of writing: the menu file, the directory file and both icons
    // come before the entries. Moving the entries earlier would change both listings.
    EXPECT_EQ(Below(root / "config"), (std::vector<std::string>{"menus", "menus/applications-merged",
                                                                "menus/applications-merged/plotanza-group.menu"}));
    // Here "applications" is the plain file put there above, not a folder.
    EXPECT_EQ(Below(root / "data"),
              (std::vector<std::string>{"applications", "desktop-directories",
                                        "desktop-directories/plotanza-group.directory", "icons", "icons/hicolor",
                                        "icons/hicolor/scalable", "icons/hicolor/scalable/apps",
                                        "icons/hicolor/scalable/apps/glyphora.svg",
                                        "icons/hicolor/scalable/apps/plotanza.svg"}));
}

// A desktop database that cannot be refreshed (the tool may not be run, or fails) is a warning:
// the menu is written whole.
TEST_F(ProgramGroupMenu, ADatabaseThatCannotBeRefreshedIsAWarning)
{
    const fs::path tool = root / "nobin" / "update-desktop-database";
    // Mode 0644 has no execute bit, so the tool cannot be started; with 0755 it runs and exits
    // with 1. A failure message prints the mode in decimal, 420 or 493.
    for (const mode_t mode : {0644, 0755}) {
        scratch.Write("nobin/update-desktop-database", "#!/bin/sh\nexit 1\n");
        chmod(tool.c_str(), mode);
        // Clears the previous round's entries, so the count of nine below belongs to this round
        // alone.
        fs::remove_all(root / "data");
        std::string warning;
        ASSERT_NO_THROW(warning = WriteProgramGroupMenu("/opt/p/", changes)) << mode;
        EXPECT_NE(warning.find("update-desktop-database"), std::string::npos) << warning;
        EXPECT_EQ(Below(root / "data" / "applications").size(), 9u) << mode;
    }
}
}  // namespace
