// glyphora: with options, batch mode on Qt's offscreen platform; with the embedding switch, the
// server of one label; with a label file, the label editor's window on it; otherwise it registers
// its class and ends.
#include <QApplication>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "label/ui/CMainFrame.h"
#include "label/ui/LabelApplication.h"
#include "label/ui/LabelBatch.h"
#include "label/ui/LabelServer.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool anyOption = false;
    for (const std::string& arg : args)
        anyOption = anyOption || arg.rfind("--", 0) == 0;
    if (anyOption) {
        const label::ParsedLabelBatch parsed = label::ParseLabelBatch(args);
        if (!parsed.options) {
            std::fprintf(stderr, "glyphora: %s\n%s", parsed.error.c_str(), label::LabelBatchUsage());
            return 2;
        }
        // Batch mode never needs a display, and its error stream carries the system's messages only.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "glyphora: %s\n", qPrintable(message));
        });
        QGuiApplication application(argc, argv);
        return label::RunLabelBatch(*parsed.options);
    }
    if (!label::HasEmbeddingSwitch(args) && !label::OpensLabelFile(args))
        return label::RegisterAndEnd(argc, argv);
    QApplication application(argc, argv);
    if (label::HasEmbeddingSwitch(args))
        return label::RunLabelServer(application);
    std::unique_ptr<label::CMainFrame> frame = label::CreateLabelEditor(application);
    frame->ShowOnPointerScreen();
    frame->OpenFile(args.front());
    return application.exec();
}
