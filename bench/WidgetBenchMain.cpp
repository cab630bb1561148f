// The main of the benchmarks that show widgets: Qt's offscreen platform unless the environment
// names another, and the document fonts registered. The application lives in main, so that it
// ends before the program's static objects do (and a benchmark's files, removed by those, go
// after it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/QtFonts.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    RegisterDocumentFonts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
