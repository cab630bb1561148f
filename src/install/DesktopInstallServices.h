#pragma once
// The installation's services on this desktop: program-group commands over the open-request
// channel to "PROGMAN" (one second for each), programs run as child processes.
#include <chrono>
#include <optional>

#include "install/Installation.h"

class DesktopInstallServices : public InstallServices {
public:
    // How programs run: seen runs them on the desktop, so that a person sees what they show;
    // unseen on Qt's offscreen platform, where they show nothing that waits for a person, and
    // limit ends one that runs longer than it. Their standard input is closed, their output
    // that of the installer.
    enum class Windows { Seen, Unseen };
    DesktopInstallServices(Windows windows, std::optional<std::chrono::milliseconds> limit);

    bool SendProgramGroupCommand(const std::string& command) override;
    // Waits on the event loop when there is one running (the form), so that windows repaint.
    std::string RunProgram(const std::string& path) override;

    // How long glyphora may take to register without a person: it takes well under a second.
    static constexpr std::chrono::milliseconds UnseenLimit{30000};

private:
    Windows windows;
    std::optional<std::chrono::milliseconds> limit;
};
