#include "shell/ShellIntegration.h"

#include <QTimer>
#include <chrono>
#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/OpenRequest.h"
#include "platform/ProfileStore.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/OpenRequestClient.h"
#include "platform/qt/OpenRequestServer.h"
#include "shell/CMainFrame.h"

namespace {
void SetIfDifferent(RegistrationStore& store, const std::string& key, const std::string& value)
{
    if (store.QueryValue(key) != value)
        store.SetValue(key, value);
}

// How long a second start waits for the running program at each stage.
constexpr std::chrono::milliseconds RequestTimeout{3000};
}

void RegisterFileType(RegistrationStore& store, const std::string& programPath)
{
    SetIfDifferent(store, "PlanzaFileType", "PLANZA File Type");
    SetIfDifferent(store, "PlanzaFileType\\shell\\open\\ddeexec", "[open(\"%1\")]");
    SetIfDifferent(store, "PlanzaFileType\\shell\\open\\command", programPath + " -e");
    const std::optional<std::string> extension = store.QueryValue(".pnz");
    if (!extension || extension->empty())
        store.SetValue(".pnz", "PlanzaFileType");
}

void InstallDesktopIntegration(const std::string& programPath)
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
    InstallDesktopFileType(type);
}

bool HandToRunningProgram(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string request = "[open(" + QuoteExecuteArgument(error ? path : absolute.string()) + ")]";
    return SendExecuteString(OpenService, OpenTopic, request, RequestTimeout) == ExecuteReply::Accepted;
}

std::unique_ptr<OpenRequestServer> ServeOpenRequests(CMainFrame& frame)
{
    auto server = std::make_unique<OpenRequestServer>([&frame](const std::vector<ExecuteCommand>& commands) {
        for (const ExecuteCommand& command : commands)
            if (!SameProfileName(command.name, "open") || command.arguments.size() != 1)
                return false;
        for (const ExecuteCommand& command : commands) {
            const std::string path = command.arguments.front();
            QTimer::singleShot(0, &frame, [&frame, path] {
                if (frame.isMinimized())
                    frame.showNormal();
                frame.raise();
                frame.activateWindow();
                frame.OpenDocumentFile(path);
            });
        }
        return true;
    });
    if (!server->Listen(OpenService, OpenTopic))
        return nullptr;
    return server;
}
