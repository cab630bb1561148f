/*
 * Builds the texts that register a program and its file type with the desktop, writes them below
 * the user's data directory, and runs the desktop's database tools. InstallDesktopFileType is the
 * whole path: it stops when a system directory already has the type, otherwise builds both texts,
 * passes each to RefreshFile, and uses the two results to decide which databases
 * UpdateDesktopDatabases refreshes. The files have to be in place before the tools run, as the
 * tools read them. Tool problems come back as text for a warning, not as exceptions.
 */
#include "platform/DesktopEntry.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/Failure.h"
#include "platform/FileBytes.h"
#include "platform/XdgDirectories.h"

// POSIX leaves it to the program to declare this; it is passed on so that a tool runs with this
// process's environment.
extern char** environ;

namespace {
// A desktop-entry string value: backslash, line ends and tab escaped.
std::string EntryString(std::string_view text)
{
    // The backslash is escaped in the same pass as the rest, so backslashes added for a line end
    // or tab are not doubled again.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// One argument of an Exec line: quoted when it holds a reserved character, with the quote, the
// backquote, the dollar sign and the backslash escaped inside the quotes; "%" doubled, as field
// codes start with it.
std::string ExecArgument(std::string_view argument)
{
    // An empty argument is quoted too: written bare it would leave nothing between two spaces and
    // be lost.
    const bool quote = argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
    std::string text = quote ? "\"" : "";
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            text += '\\';
        text += c;
        if (c == '%')
            text += '%';
    }
    return quote ? text + "\"" : text;
}

// A semicolon follows each item, the last one included: "a" and "b" give "a;b;".
std::string List(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += EntryString(item) + ";";
    return text;
}

// Escapes for element text and for double-quoted attribute values alike; one pass, so the "&" of
// an added entity is not escaped again.
std::string Xml(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Runs tool with argument, found on PATH. Returns why it did not do its work: empty when it ran
// and succeeded, or when it is not installed.
std::string RunTool(const char* tool, const std::filesystem::path& argument)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The argument array takes non-const char pointers, so both strings are copied into locals
    // that live past the spawn.
    std::string name = tool;
    std::string path = argument.string();
    char* const arguments[] = {name.data(), path.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself and leaves errno out of it, hence the tests on started
    // below. ENOENT is taken as "not installed".
    const int started = ::posix_spawnp(&child, tool, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started == ENOENT)
        return {};
    if (started != 0)
        return std::string("cannot run ") + tool + ": " + std::strerror(started);
    int status = 0;
    // A signal arriving in this process can interrupt the wait with EINTR; the wait is then
    // repeated, so that the child is collected and status is filled in.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::string("cannot wait for ") + tool + ": " + std::strerror(errno);
    // Tested first, because the exit status has a meaning only for a child that exited by itself.
    if (WIFSIGNALED(status))
        return std::string(tool) + " " + path + " was ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return std::string(tool) + " " + path + " failed with exit status " + std::to_string(WEXITSTATUS(status));
    return {};
}

// The separator appears only between two problems; with one or none the plain sum is already
// right.
std::string Joined(const std::string& first, const std::string& second)
{
    return first.empty() || second.empty() ? first + second : first + "; " + second;
}
}  // namespace

std::string DesktopEntryText(const DesktopEntry& entry)
{
    // Two layers of escaping apply, in this order: ExecArgument for the command line, then
    // EntryString for the whole value. The argument a\b is quoted with its backslash doubled by
    // the first and ends up with four backslashes after the second.
    std::string exec;
    for (const std::string& argument : entry.command)
        exec += (exec.empty() ? "" : " ") + ExecArgument(argument);
    // Added after the arguments and not through ExecArgument, which would double the percent sign
    // and turn the field code into plain text.
    if (entry.takesFile)
        exec += " %f";
    std::string text = "[Desktop Entry]\nType=Application\nName=" + EntryString(entry.name) + "\n";
    if (!entry.comment.empty())
        text += "Comment=" + EntryString(entry.comment) + "\n";
    if (!entry.icon.empty())
        text += "Icon=" + EntryString(entry.icon) + "\n";
    text += "Exec=" + EntryString(exec) + "\nTerminal=false\n";
    if (!entry.mimeTypes.empty())
        text += "MimeType=" + List(entry.mimeTypes) + "\n";
    if (!entry.categories.empty())
        text += "Categories=" + List(entry.categories) + "\n";
    return text;
}

std::string MimeTypeXml(std::string_view mimeType, std::string_view comment, std::string_view pattern)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + Xml(mimeType) + "\">\n"
           "    <comment>" + Xml(comment) + "</comment>\n"
           "    <glob pattern=\"" + Xml(pattern) + "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool RefreshFile(const std::filesystem::path& path, std::string_view text)
{
    // Without a current text to compare with, the file is written.
    const std::optional<std::string> current = ReadFileBytes(path, {SmallFileMaxBytes, "a desktop entry"});
    if (current && *current == text)
        return false;
    WriteFileAtomically(path, text);
    return true;
}

std::string UpdateDesktopDatabases(bool mime, bool applications)
{
    // Looked up before the flags are tested, so its failure is raised even when neither tool is
    // asked for.
    const std::filesystem::path data = XdgDataHome();
    // A problem with the first tool does not keep the second from running; both reports are
    // joined.
    const std::string mimeProblem = mime ? RunTool("update-mime-database", data / "mime") : std::string();
    return Joined(mimeProblem, applications ? RunTool("update-desktop-database", data / "applications") : std::string());
}

bool SystemHasFileType(const std::string& id)
{
    // The overloads taking an error code do not throw on a file system error: a directory that
    // cannot be examined counts as not having the files. Both files must be in the same data
    // directory; one in each of two does not count.
    std::error_code error;
    for (const std::filesystem::path& directory : XdgDataDirectories())
        if (std::filesystem::is_regular_file(directory / "applications" / (id + ".desktop"), error) &&
            std::filesystem::is_regular_file(directory / "mime" / "packages" / (id + ".xml"), error))
            return true;
    return false;
}

std::string InstallDesktopFileType(const DesktopFileType& type)
{
    if (SystemHasFileType(type.id))
        return {};
    // Works on a copy, so the caller's entry keeps its own takesFile and mimeTypes while the
    // written one gets this type alone.
    DesktopEntry program = type.program;
    program.takesFile = true;
    program.mimeTypes = {type.mimeType};
    const std::filesystem::path data = XdgDataHome();
    // Each result is kept separately: a changed entry refreshes only the applications database, a
    // changed type only the MIME one, and with neither changed no tool is started.
    const bool entryChanged = RefreshFile(data / "applications" / (type.id + ".desktop"), DesktopEntryText(program));
    const bool mimeChanged = RefreshFile(data / "mime" / "packages" / (type.id + ".xml"),
                                         MimeTypeXml(type.mimeType, type.typeComment, type.pattern));
    return UpdateDesktopDatabases(mimeChanged, entryChanged);
}
