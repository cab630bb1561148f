/*
 * Brings up the desktop program: checks for a display, offers the file to a running instance, then
 * builds the objects that the application object works with and enters Qt's event loop.
 * OpenDesktopProfile and PageViews supply two of those objects.
 */
#include "shell/DesktopProgram.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "document/AnzaDoc.h"
#include "model/ProgramState.h"
#include "model/CommandBoundary.h"
#include "platform/IniProfile.h"
#include "platform/qt/QtFonts.h"
#include "shell/CMainFrame.h"
#include "shell/PlotanzaApp.h"
#include "shell/PlotanzaDialogs.h"
#include "shell/PlotanzaHost.h"
#include "shell/ShellIntegration.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

namespace {
bool DisplayAvailable()
{
    // A variable set to nothing counts as unset. QT_QPA_PLATFORM alone is enough, so a platform
    // such as offscreen runs without a display server.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}
}

std::unique_ptr<IniProfile> OpenDesktopProfile(Host& host)
{
    std::unique_ptr<IniProfile> profile;
    // When loading fails, profile is still null, so the empty one keeps the result non-null for
    // callers that dereference it.
    if (!RunCommand(host, [&] { profile = std::make_unique<IniProfile>(PlotanzaProfilePath()); }))
        profile = std::make_unique<IniProfile>(IniProfile::FromText({}));
    return profile;
}

GraphViewFactory PageViews(PrinterSetup& printers)
{
    // The scale is read each time a view is made, so a changed setting reaches later views. The
    // callbacks hold the bare window pointer and must not be called after it is destroyed.
    return [&printers](AnzaDoc& document, QWidget* parent) {
        auto* window = new AnzaWindow(document, printers, document.Program().settings.scale, parent);
        GraphView view;
        view.widget = window;
        view.page = window;
        view.commands = &window->Commands();
        view.focusRect = [window] { return window->FocusRect(); };
        view.anySelected = [window] { return !window->Selection().empty(); };
        view.verbText = [window] { return window->VerbMenuText(); };
        return view;
    };
}

int RunDesktopProgram(int& argc, char** argv, const std::vector<std::string>& arguments, ProgramState& program)
{
    // Has to come before QApplication, which ends the process itself when no platform plugin can
    // start.
    if (!DisplayAvailable()) {
        std::fputs("plotanza: no display to show windows on; batch mode (plotanza --export OUT INPUT) works "
                   "without one\n",
                   stderr);
        return 2;
    }
    QApplication application(argc, argv);
    application.setApplicationName("Plotanza");
    application.setQuitOnLastWindowClosed(true);
    // A second "plotanza FILE" gives the file to the program already running and ends.
    if (!arguments.empty() && !IsRequestSwitch(arguments.front()) && HandToRunningProgram(arguments.front()))
        return 0;
    RegisterDocumentFonts();
    // Locals are destroyed in reverse order, so app goes first and the objects it was given
    // outlive it.
    PlotanzaHost host;
    const std::unique_ptr<IniProfile> profile = OpenDesktopProfile(host);
    PrinterSetup printers;
    PlotanzaDialogs dialogs(host, program.settings, *profile);
    PlotanzaApp app(dialogs.With(host), program, *profile, printers, PageViews(printers));
    app.InitInstance(arguments);
    return application.exec();
}
