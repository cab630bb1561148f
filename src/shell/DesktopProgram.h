#pragma once
// plotanza as a desktop program: hands a file to the program already running, or starts the
// windows and runs until the main window closes.
#include <memory>
#include <string>
#include <vector>

#include "model/ProgramState.h"
#include "platform/IniProfile.h"
#include "shell/GraphFrame.h"

class Host;
class PrinterSetup;

// The settings file the program keeps (PlotanzaProfilePath()). One that cannot be read (it is not
// a regular file, or may not be read) is said through host with the reason, and an empty profile
// held in memory takes its place: the program starts on its defaults and keeps nothing it
// changes.
std::unique_ptr<IniProfile> OpenDesktopProfile(Host& host);

// The graph windows' views: an AnzaWindow at the document's view-scale setting, printing with
// printers (which must outlive every view).
GraphViewFactory PageViews(PrinterSetup& printers);

// arguments are the command line after the program's name; program is the run's state, owned by
// main(). Returns the exit status.
int RunDesktopProgram(int& argc, char** argv, const std::vector<std::string>& arguments, ProgramState& program);
