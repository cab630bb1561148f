// plotanza: with options, batch mode on Qt's offscreen platform; the desktop program otherwise.
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/BatchMode.h"
#include "shell/DesktopProgram.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // What the run's documents share; it outlives them and the application object.
    ProgramState program;
    if (!IsBatchCommandLine(args))
        return RunDesktopProgram(argc, argv, args, program);
    const ParsedBatch parsed = ParseBatchOptions(args);
    switch (parsed.request) {
    case ParsedBatch::Request::Help: std::fputs(BatchUsage(), stdout); return std::fflush(stdout) == 0 ? 0 : 1;
    case ParsedBatch::Request::Version:
        std::printf("%s\n", BatchVersion().c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    case ParsedBatch::Request::Wrong:
        std::fprintf(stderr, "plotanza: %s\n%s", parsed.error.c_str(), BatchUsage());
        return 2;
    case ParsedBatch::Request::Run: break;
    }
    // Batch mode never needs a display, and its error stream carries the system's messages only:
    // Qt's notes about the environment (no runtime directory, no session bus) are dropped.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "plotanza: %s\n", qPrintable(message));
    });
    QGuiApplication application(argc, argv);
    return RunBatch(*parsed.options, program);
}
