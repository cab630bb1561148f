// Undo and redo on a graph of 1e7 points: a trace over a data file of 1e7 rows, its smoothed copy
// and a fit through every X of it (each 1e7 points), then 100 steps of everyday commands (fits,
// zooms, line settings, moves). Timed: every undo back to the start and every redo to the end,
// each with the layout pass that follows it; reported as the slowest undo and redo of the run.
// The history's memory after the 100 steps is set against the data the graph holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/ColumnFile.h"
#include "data/MemTrace.h"
#include "data/Trace.h"
#include "data/TraceDialogs.h"
#include "document/AnzaDoc.h"
#include "document/DataZoom.h"
#include "document/FitCommand.h"
#include "document/SmoothCommand.h"
#include "model/HeadlessPageView.h"
#include "support/MemoryLog.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"

namespace {
constexpr int Rows = 10'000'000;

// The data file, written once per run: x and a noisy sine of x.
const std::string& DataFile()
{
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "plotanza-history-bench.dat").string();
        if (std::filesystem::exists(made) && std::filesystem::file_size(made) > 100'000'000)
            return made;
        std::FILE* file = std::fopen(made.c_str(), "w");
        for (int i = 0; i < Rows; ++i)
            std::fprintf(file, "%d %.6f\n", i, std::sin(i * 1e-5) + 0.01 * double((int64_t(i) * 7919) % 101));
        std::fclose(file);
        return made;
    }();
    return path;
}

FitRequest Fit(int order, FitSampling sampling)
{
    FitRequest request;
    request.order = order;
    request.sampling = sampling;
    request.pointCount = 60;
    request.xStart = 0;
    request.xEnd = Rows;
    return request;
}

void BM_UndoRedoOnTenMillionPoints(benchmark::State& state)
{
    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState program;
    MemoryLog log;
    RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
    AnzaDoc document(ui, program);
    HeadlessPageView view(&document, dc, {960, 960});
    Trace* trace = document.OpenDataFile(DataFile(), &view, {}, false);
    SmoothCommand(document, *trace, 5, host);
    FitTrace(document, *trace, Fit(3, FitSampling::UseXData), host, log);
    document.Refresh();
    document.history.Clear();
    size_t data = 0;
    for (size_t i = 0; i < document.files.GetCount(); ++i)
        for (int c = 0; c < document.files.GetAt(i).GetColumnCount(); ++c)
            data += document.files.GetAt(i).GetColumn(c).GetBytes();
    for (Trace* t : document.GetTraces())
        if (!t->ColumnsFromFile())
            data += t->xColumn->GetBytes() + t->yColumn->GetBytes();

    History& history = document.history;
    for (int i = 0; i < 100; ++i) {
        Trace* target = document.GetTraces()[size_t(i) % document.GetTraces().size()];
        switch (i % 4) {
        case 0:
            history.Record("Fit", [&] { FitTrace(document, *target, Fit(1 + i % 5, FitSampling::EvenXValues), host, log); });
            break;
        case 1:
            history.Record("Data Zoom", [&] {
                const Rect frame = target->bounds.Normalized();
                DataZoom(document, {frame.left + 10, frame.top + 10, frame.right - 10, frame.bottom - 10});
            });
            break;
        case 2:
            history.Record("Line Settings", [&] {
                LineFormat line = target->LineShown();
                line.penStyle = int16_t(i % 5);
                line.lineColor = Color(i * 0x10203);
                target->ApplyLine(line);
                document.SetModifiedFlag();
                document.Refresh();
            });
            break;
        default:
            history.Record("Move", [&] {
                document.objects.OffsetAll(0.01f, 0.01f);
                document.SetModifiedFlag();
                document.Refresh();
            });
        }
    }
    const size_t kept = history.MemoryInUse();

    using Clock = std::chrono::steady_clock;
    double slowestUndo = 0, slowestRedo = 0;
    int steps = 0;
    for (auto _ : state) {
        steps = 0;
        while (history.CanUndo()) {
            const auto start = Clock::now();
            history.Undo();
            slowestUndo = std::max(slowestUndo, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++steps;
        }
        while (history.CanRedo()) {
            const auto start = Clock::now();
            history.Redo();
            slowestRedo = std::max(slowestRedo, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["steps"] = steps;
    state.counters["slowest_undo_ms"] = slowestUndo;
    state.counters["slowest_redo_ms"] = slowestRedo;
    state.counters["history_MB"] = double(kept) / 1e6;
    state.counters["data_MB"] = double(data) / 1e6;
    state.counters["history_per_data"] = double(kept) / double(data);
}
BENCHMARK(BM_UndoRedoOnTenMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(1);
}
