/*
 * Maps each service call onto one platform call and its result onto a bool; every execute reply
 * other than NoServer counts as answered.
 */
#include "install/DesktopInstallServices.h"

#include <QProcess>

#include "platform/qt/OpenRequestClient.h"
#include "platform/qt/PathText.h"

bool DesktopInstallServices::SendProgramGroupCommand(const std::string& command)
{
    using namespace std::chrono_literals;
    return SendExecuteString("PROGMAN", "PROGMAN", command, 1000ms) != ExecuteReply::NoServer;
}

bool DesktopInstallServices::StartProgram(const std::string& path)
{
    return QProcess::startDetached(PathToQString(path), {});
}
