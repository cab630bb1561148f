#pragma once
// The desktop program as the GUI tests run it: the application object over a memory profile and
// a scripted host, with the real page views, its XDG folders in a scratch directory, and a way
// to answer the next modal dialog.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "document/AnzaDoc.h"
#include "model/ProgramState.h"
#include "shell/CMainFrame.h"
#include "shell/DesktopProgram.h"
#include "shell/PlotanzaApp.h"
#include "support/MemoryProfile.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"
#include "support/WhenModal.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

class ShellFixture {
public:
    ShellFixture()
    {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(scratch.Path() + "/" + folder);
        std::filesystem::permissions(scratch.Path() + "/run", std::filesystem::perms::owner_all);
        environment.Set("XDG_CONFIG_HOME", (scratch.Path() + "/config").c_str());
        environment.Set("XDG_DATA_HOME", (scratch.Path() + "/data").c_str());
        // No system data directory: an installed package's files would stop the user's.
        environment.Set("XDG_DATA_DIRS", (scratch.Path() + "/system").c_str());
        environment.Set("XDG_RUNTIME_DIR", (scratch.Path() + "/run").c_str());
    }

    // The application started with arguments.
    PlotanzaApp& Start(const std::vector<std::string>& arguments)
    {
        app = std::make_unique<PlotanzaApp>(dialogs.With(host), programState, profile, printers, PageViews(printers));
        app->InitInstance(arguments);
        return *app;
    }
    CMainFrame& Frame() { return app->MainFrame(); }

    ScratchDirectory scratch;
    ScopedEnvironment environment;
    ScriptedHost host;
    ScriptedDialogs dialogs;
    ProgramState programState;
    MemoryProfile profile;
    PrinterSetup printers;
    std::unique_ptr<PlotanzaApp> app;
};

inline std::string Example(const char* name) { return std::string(PLOTANZA_EXAMPLES) + "/" + name; }
