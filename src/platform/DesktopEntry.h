#pragma once
// The desktop's view of a program (XDG desktop entries and shared MIME types), so that menus list
// it and file managers open its files with it. Everything is written below XdgDataHome() (and the
// menu folder below XdgConfigHome()) for this user only; a file is replaced only when its text
// differs, so a program may call this at every start.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct DesktopEntry {
    std::string name;                      // the menu text
    std::string comment;                   // a tool tip; none when empty
    std::vector<std::string> command;      // program and arguments, each exactly as passed
    bool takesFile = false;                // the file opened is passed after command (%f)
    std::vector<std::string> mimeTypes;    // the types it opens
    std::vector<std::string> categories;   // menu categories ("Graphics", "X-Plotanza")
    std::string icon;                      // an icon's name or absolute path; none when empty
};

// The text of a desktop entry of type Application: values escaped as desktop-entry strings, the
// Exec line quoted so that every argument reaches the program as given ("%" doubled).
std::string DesktopEntryText(const DesktopEntry& entry);

// The text of a shared MIME package declaring mimeType ("application/x-plotanza-graph") for the
// glob pattern ("*.pnz"), described by comment.
std::string MimeTypeXml(std::string_view mimeType, std::string_view comment, std::string_view pattern);

// Writes text to path (WriteFileAtomically) unless the file holds it already; true when written.
bool RefreshFile(const std::filesystem::path& path, std::string_view text);

// Runs update-mime-database on XdgDataHome()/mime and update-desktop-database on
// XdgDataHome()/applications, each only when asked and when found on PATH; run without a shell,
// with standard input closed. The refresh only speeds up what the desktop finds by itself from
// the files, so it is never an error: returns, for a warning, why a tool did not do its work
// (it could not be started or ended with a failure), naming it; empty when each ran or is not
// installed. Raises Failure(File, NotFound) only when XdgDataHome() does.
std::string UpdateDesktopDatabases(bool mime, bool applications);

// A program and the one file type it opens.
struct DesktopFileType {
    std::string id;                   // file names: "plotanza" gives plotanza.desktop, plotanza.xml
    DesktopEntry program;             // takesFile is set, mimeTypes gets mimeType
    std::string mimeType;
    std::string typeComment;          // "PLANZA File Type"
    std::string pattern;              // "*.pnz"
};

// Whether a data directory of the system (XdgDataDirectories()) holds applications/ID.desktop and
// mime/packages/ID.xml of its own, as an installed package of the program does.
bool SystemHasFileType(const std::string& id);

// Makes the file type known: applications/ID.desktop and mime/packages/ID.xml below
// XdgDataHome(), each refreshed when it differs, then the databases of those that changed.
// Nothing is written when SystemHasFileType(type.id): the desktop would list the program twice.
// Raises Failure(File) when a file cannot be written; returns what UpdateDesktopDatabases
// returns.
std::string InstallDesktopFileType(const DesktopFileType& type);
