/*
 * Describes one program group in two forms: command strings for a service that may answer, and
 * menu, folder, icon and desktop-entry files for when none does. CreateProgramGroup sends the
 * commands first and writes the files only if every send returned false. The file route builds its
 * entries with GroupItems and puts each file on disk through WriteGroupFile, which records new
 * folders in the caller's DiskChanges. The two forms are separate lists, so an item added to one
 * has to be added to the other by hand.
 */
#include "install/ProgramGroup.h"

#include "install/ProgramIcons.h"
#include "platform/DesktopEntry.h"
#include "platform/XdgDirectories.h"

namespace {
// The category that puts the group's entries into its menu folder.
constexpr const char* GroupCategory = "X-Plotanza-Group";

// The group's items for the suite installed in directory, named for what they open, each with
// the icon of the program that opens it (iconFolder holds plotanza.svg and glyphora.svg).
std::vector<DesktopEntry> GroupItems(std::string_view directory, const std::filesystem::path& iconFolder)
{
    // File names are appended without a separator, so the directory must end in "/": "/opt/p/"
    // gives "/opt/p/plotanza", but "/opt/p" would give "/opt/pplotanza".
    const std::string d(directory);
    const std::string plotanzaIcon = (iconFolder / "plotanza.svg").string();
    const std::string glyphoraIcon = (iconFolder / "glyphora.svg").string();
    // The entry is filled by position, so a change to the field order of DesktopEntry has to be
    // followed here.
    const auto program = [](std::string name, std::vector<std::string> command, std::string icon) {
        return DesktopEntry{std::move(name), "", std::move(command), false, {}, {GroupCategory}, std::move(icon)};
    };
    const auto document = [&](std::string name, const std::string& file) {
        return program(std::move(name), {"xdg-open", d + file}, plotanzaIcon);
    };
    // The position of an item becomes the number in its file name, so an item inserted in the
    // middle shifts the names of those after it.
    return {
        program("Plotanza", {d + "plotanza"}, plotanzaIcon),
        program("Glyphora", {d + "glyphora"}, glyphoraIcon),
        document("Plotanza Help", "plotanza-help.html"),
        document("Getting Started", "plotanza.wri"),
        document("Registration", "register.txt"),
        document("Licence", "license.wri"),
        program("Example 1", {d + "plotanza", d + "examples/ex1.pnz"}, plotanzaIcon),
        program("Example 2", {d + "plotanza", d + "examples/ex2.pnz"}, plotanzaIcon),
        document("Read Me", "readme.txt"),
    };
}

// Writes text to path unless the file holds it already, making the folders above it first; the
// folders it makes go into changes.
void WriteGroupFile(const std::filesystem::path& path, std::string_view text, DiskChanges& changes)
{
    // The folder has to exist before the file is written.
    changes.CreateFolders(path.parent_path());
    RefreshFile(path, text);
}
}  // namespace

std::vector<std::string> ProgramGroupCommands(std::string_view directory)
{
    const std::string d(directory);
    return {
        "[CreateGroup(Plotanza)]",
        "[AddItem(" + d + "plotanza,Plotanza)]",
        "[AddItem(" + d + "plotanza-help.html,Plotanza Help)]",
        "[AddItem(" + d + "plotanza.wri)]",
        "[AddItem(" + d + "register.txt)]",
        "[AddItem(" + d + "license.wri)]",
        "[AddItem(" + d + "plotanza " + d + "examples/ex1.pnz,Example 1," + d + "plotanza )]",
        "[AddItem(" + d + "plotanza " + d + "examples/ex2.pnz,Example 2," + d + "plotanza )]",
        "[AddItem(" + d + "readme.txt)]",
    };
}

std::string WriteProgramGroupMenu(std::string_view directory, DiskChanges& changes)
{
    const std::filesystem::path data = XdgDataHome();
    // Menu files in applications-merged are merged into the desktop's own Applications menu; the
    // Include rule then gathers the entries that carry GroupCategory.
    WriteGroupFile(XdgConfigHome() / "menus" / "applications-merged" / "plotanza-group.menu",
                   "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                   "<Menu>\n"
                   "  <Name>Applications</Name>\n"
                   "  <Menu>\n"
                   "    <Name>Plotanza</Name>\n"
                   "    <Directory>plotanza-group.directory</Directory>\n"
                   "    <Include><Category>" + std::string(GroupCategory) + "</Category></Include>\n"
                   "  </Menu>\n"
                   "</Menu>\n",
                   changes);
    WriteGroupFile(data / "desktop-directories" / "plotanza-group.directory",
                   "[Desktop Entry]\nType=Directory\nName=Plotanza\n", changes);
    const std::filesystem::path icons = data / "icons" / "hicolor" / "scalable" / "apps";
    WriteGroupFile(icons / "plotanza.svg", PlotanzaIconSvg(), changes);
    WriteGroupFile(icons / "glyphora.svg", GlyphoraIconSvg(), changes);
    const std::vector<DesktopEntry> items = GroupItems(directory, icons);
    // Numbers start at 1: "Plotanza" goes to plotanza-group-1.desktop and "Read Me", at index 8,
    // to plotanza-group-9.desktop.
    for (size_t i = 0; i < items.size(); ++i)
        WriteGroupFile(data / "applications" / ("plotanza-group-" + std::to_string(i + 1) + ".desktop"),
                       DesktopEntryText(items[i]), changes);
    return UpdateDesktopDatabases(false, true);
}

std::string CreateProgramGroup(std::string_view directory, const std::function<bool(const std::string&)>& send,
                               DiskChanges& changes)
{
    bool answered = false;
    // send stands on the left of the "or" so that it runs for every command; the other way round,
    // the first answer would stop the rest from being sent. A single answered command is enough to
    // skip the menu files.
    for (const std::string& command : ProgramGroupCommands(directory))
        answered = send(command) || answered;
    return answered ? std::string() : WriteProgramGroupMenu(directory, changes);
}
