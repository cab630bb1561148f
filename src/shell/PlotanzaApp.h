#pragma once
// plotanza's application object: the start-up of the desktop program in its fixed order, the
// application's commands (New, Open, Defaults, About) and the settings record.
#include <memory>
#include <string>
#include <vector>

#include "model/CommandTable.h"
#include "model/Dialogs.h"
#include "shell/GraphFrame.h"

class CMainFrame;
class OpenRequestServer;
class PrinterSetup;
class Host;
class ProfileStore;
struct ProgramState;
class QObject;

class PlotanzaApp {
public:
    // dialogs (the host and the object dialogs) ask the person; program is what the documents
    // share; profile keeps the settings, the placement and the recent files; printers is the
    // print setup the views print with; viewFactory makes the page view of a graph window. None
    // is owned.
    PlotanzaApp(const Dialogs& dialogs, ProgramState& program, ProfileStore& profile, PrinterSetup& printers,
                GraphViewFactory viewFactory);
    ~PlotanzaApp();

    // Start-up: the dialogs' colours, the main frame shown at its kept placement, the settings,
    // the graph file type made known to the desktop and the open requests served, then the
    // command line (arguments after the program's name: none for a new graph, "-e" or
    // "/e" in either case for no document, otherwise a graph file to open) and the log.
    void InitInstance(const std::vector<std::string>& arguments);

    CMainFrame& MainFrame() { return *frame; }
    const CommandTable& Commands() const { return commands; }

    // Open: the open dialog for graph files, then the graph in a new window.
    void OnFileOpen();
    // Defaults (115): confirmed settings are kept and written to the profile.
    void OnDefaults();
    // About box (100).
    void OnAbout();
    // Registers the graph file type with the desktop and serves the open requests; failures are
    // reported and start-up goes on.
    void RegisterShellFileTypes();

private:
    Dialogs dialogs;
    ProgramState& program;
    Host& host;
    ProfileStore& profile;
    PrinterSetup& printers;
    GraphViewFactory viewFactory;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<OpenRequestServer> openRequests;
    std::unique_ptr<QObject> dialogColours;
    CommandTable commands;
};

// True for the command line that starts the program for the shell's open requests: "-e" or "/e"
// in either case at the start of the first argument.
bool IsRequestSwitch(const std::string& argument);
