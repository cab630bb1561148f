#include "shell/ShellIntegration.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/Failure.h"

#include "platform/DesktopEntry.h"
#include "platform/OpenRequest.h"
#include "platform/ProfileStore.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/OpenRequestClient.h"
#include "platform/qt/OpenRequestServer.h"
#include "shell/CMainFrame.h"

namespace {
// Opens path in frame once no dialog is open: a graph opened under a question (the save prompt
// of Exit) would change the windows the question is about.
void OpenWhenIdle(CMainFrame& frame, const std::string& path)
{
    // Without a dialog the delay is 0, the next turn of the event loop; under one it is tried
    // again every 200 ms. The path is captured by value because the request is gone by then, and
    // with frame as context the timer dies with the window.
    QTimer::singleShot(QApplication::activeModalWidget() ? 200 : 0, &frame, [&frame, path] {
        // Asked again here, since a dialog may have opened after the timer was set.
        if (QApplication::activeModalWidget()) {
            OpenWhenIdle(frame, path);
            return;
        }
        if (frame.isMinimized())
            frame.showNormal();
        frame.raise();
        frame.activateWindow();
        frame.OpenDocumentFile(path);
    });
}

// How long a second start waits for the running program at each stage.
constexpr std::chrono::milliseconds RequestTimeout{3000};

// Where the channel cannot be used (the runtime folder is another user's, a link, or cannot be
// made), no program can take a hand-over and none is handed one: the program runs on its own.
void WarnNoHandOver(const Failure& failure)
{
    std::fprintf(stderr, "plotanza: graphs are not handed between running programs: %s\n", failure.Detail().c_str());
}
}

void RegisterFileType(RegistrationStore& store, const std::string& programPath)
{
    const auto keysHoldTheirValues = [&](const RegistrationKeys& keys) {
        const std::optional<std::string> extension = keys.QueryValue(".pnz");
        return keys.QueryValue("PlanzaFileType") == "PLANZA File Type" &&
               keys.QueryValue("PlanzaFileType\\shell\\open\\ddeexec") == "[open(\"%1\")]" &&
               keys.QueryValue("PlanzaFileType\\shell\\open\\command") == programPath + " -e" && extension &&
               !extension->empty();
    };
    // At most one write, and none at a start that finds the keys in place.
    if (keysHoldTheirValues(store.Keys()))
        return;
    store.Change([&](RegistrationKeys& keys) {
        keys.SetValue("PlanzaFileType", "PLANZA File Type");
        keys.SetValue("PlanzaFileType\\shell\\open\\ddeexec", "[open(\"%1\")]");
        keys.SetValue("PlanzaFileType\\shell\\open\\command", programPath + " -e");
        const std::optional<std::string> extension = keys.QueryValue(".pnz");
        if (!extension || extension->empty())
            keys.SetValue(".pnz", "PlanzaFileType");
    });
}

std::string InstallDesktopIntegration(const std::string& programPath)
{
    DesktopFileType type;
    type.id = "plotanza";
    type.program.name = "Plotanza";
    type.program.comment = "Plot, fit and analyse data from column files";
    type.program.command = {programPath};
    type.program.takesFile = true;
    type.program.categories = {"Science", "Graphics", "DataVisualization"};
    type.mimeType = "application/x-plotanza-graph";
    type.typeComment = "PLANZA File Type";
    type.pattern = "*.pnz";
    return InstallDesktopFileType(type);
}

bool HandToRunningProgram(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string request = "[open(" + QuoteExecuteArgument(error ? path : absolute.string()) + ")]";
    try {
        return SendExecuteString(OpenService, OpenTopic, request, RequestTimeout) == ExecuteReply::Accepted;
    } catch (const Failure&) {
        // No program can serve here: none to hand to. ServeOpenRequests says why, once.
        return false;
    }
}

std::unique_ptr<OpenRequestServer> ServeOpenRequests(CMainFrame& frame)
{
    auto server = std::make_unique<OpenRequestServer>([&frame](const std::vector<ExecuteCommand>& commands) {
        for (const ExecuteCommand& command : commands)
            if (!SameProfileName(command.name, "open") || command.arguments.size() != 1)
                return false;
        for (const ExecuteCommand& command : commands)
            OpenWhenIdle(frame, command.arguments.front());
        return true;
    });
    try {
        if (!server->Listen(OpenService, OpenTopic))
            return nullptr;
    } catch (const Failure& failure) {
        WarnNoHandOver(failure);
        return nullptr;
    }
    return server;
}
