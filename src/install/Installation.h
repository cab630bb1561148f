#pragma once
// One installation attempt: the destination directory, the copy, the program group and the
// label editor's first start, stopping at the first step that fails.
#include <functional>
#include <string>

// The texts the installer shows.
namespace InstallText {
inline constexpr const char* Caption = "Plotanza Install";
inline constexpr const char* Welcome =
    "Welcome to Plotanza.  Specify the destination path below and click the OK button.  This program will "
    "copy the files, setup a Program Manager Group, and register the Glyphora OLE Server";
inline constexpr const char* DirectoryFailed = "Could not create target directory";
inline constexpr const char* Succeeded = "Plotanza successfully installed.  See file \"plotanza.wri\" for help getting started";
inline constexpr const char* Failed = "Plotanza installation failed!  See file \"readme.txt\" for details";
}

// What an installation reaches outside the file system.
class InstallServices {
public:
    virtual ~InstallServices() = default;
    // Sends a command to the program-group service in a conversation of its own; true when a
    // service answered it.
    virtual bool SendProgramGroupCommand(const std::string& command) = 0;
    // Runs the program at path without arguments and waits until it ends. Returns why it did not
    // do its work: it could not be started, did not end in time, or ended with a failure; empty
    // when it ended with exit status 0.
    virtual std::string RunProgram(const std::string& path) = 0;
};

enum class InstallOutcome {
    DirectoryFailed,  // the folders it made are removed again; the person may give another destination
    Failed,           // a step failed; detail says which and why
    Succeeded,
};

struct InstallResult {
    InstallOutcome outcome;
    std::string detail;  // why it failed (a failed copy names the files copied before it); empty otherwise
};

// Installs from sourcePath into destinationPath ("/" or "\" between names; a relative one is
// made absolute before anything is written, an empty one refused): creates the destination
// (CreateDestinationDirectory), copies the suite (CopySuite), creates the program
// group (CreateProgramGroup) and runs the installed glyphora, which registers its class; it
// succeeded only when glyphora ended saying it registered (exit status 0). status shows one line
// of progress, and a desktop database that was not refreshed. When a step fails, the files copied so far and the group's
// menu files stay, and the folders the attempt made that are still empty are removed again.
InstallResult Install(const std::string& sourcePath, const std::string& destinationPath, InstallServices& services,
                      const std::function<void(const std::string&)>& status);

// The message shown for an outcome.
const char* InstallMessage(InstallOutcome outcome);
