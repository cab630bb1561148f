/*
 * Carries out the installer's two outside actions: passing a program-group command to the server
 * and running a copied program to its end. Each run has its own process, event loop and timer, and
 * the outcome comes back as text, empty on success.
 */
#include "install/DesktopInstallServices.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "platform/qt/OpenRequestClient.h"
#include "platform/qt/PathText.h"

DesktopInstallServices::DesktopInstallServices(Windows windows, std::optional<std::chrono::milliseconds> limit)
    : windows(windows), limit(limit)
{
}

bool DesktopInstallServices::SendProgramGroupCommand(const std::string& command)
{
    using namespace std::chrono_literals;
    // Only a missing server counts as failure; every other reply, even one that is no success,
    // returns true.
    return SendExecuteString("PROGMAN", "PROGMAN", command, 1000ms) != ExecuteReply::NoServer;
}

std::string DesktopInstallServices::RunProgram(const std::string& path)
{
    QProcess process;
    process.setProgram(PathToQString(path));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (windows == Windows::Unseen) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
    }
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1))
        return "cannot start " + path + ": " + process.errorString().toStdString();
    if (limit)
        timer.start(*limit);
    // A quit sent before exec is lost, so a program that finished during the wait for its start
    // must not enter the loop, which nothing might then end.
    if (!ended)
        loop.exec();
    if (!ended) {
        process.kill();
        process.waitForFinished(-1);
        // Whole seconds are shortened: 30000 gives "30 s", 1500 gives "1500 ms".
        const long long ms = limit->count();
        const std::string within = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
        return path + " did not end within " + within + " and was stopped";
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return path + " ended abnormally";
    if (process.exitCode() != 0)
        return path + " ended with exit status " + std::to_string(process.exitCode());
    return {};
}
