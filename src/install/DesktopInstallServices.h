#pragma once
// The installation's services on this desktop: program-group commands over the open-request
// channel to "PROGMAN" (one second for each), programs started detached.
#include "install/Installation.h"

class DesktopInstallServices : public InstallServices {
public:
    bool SendProgramGroupCommand(const std::string& command) override;
    bool StartProgram(const std::string& path) override;
};
