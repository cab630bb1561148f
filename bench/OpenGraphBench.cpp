// Opening a large graph in the desktop program: a graph file whose one trace plots a data file of
// 1e7 rows of two columns (about 190 MB, written once into a scratch folder under the temporary
// directory and removed when the program ends), opened by File > Open in plotanza's main window
// (the real host, dialogs and graph windows; 1400 x 1100 pixels, so the graph window's page view
// is about 1030 x 740, counters view_width and view_height) on Qt's offscreen platform;
// QT_SCALE_FACTOR=2 gives a 200 % screen. OPEN_BENCH_SHOT=FILE.png saves a grab of the view after
// that first paint (outside the timed run) to look at.
//
//   BM_OpenLargeGraph  from the File > Open command to the end of the first paint of the new
//                      graph window's whole view with every row plotted; the window is closed
//                      after each run, untimed. Counters: command_ms until the command returned
//                      (graph read, window made), paint_ms the first full paint (its layout pass
//                      included)
//   BM_OpenSteps       the steps of such an open, each timed alone on objects of its own, as
//                      counters in ms:
//     read     the data file's bytes, read in the reader's pieces on all cores (and dropped)
//     parse    those bytes, from memory, parsed into column blocks (DataTextReader on all cores)
//     columns  DataColumns over the blocks and their limits
//     load     the whole OpenGraphFile of the graph (the three above and the rest of the load)
//     axes     the automatic limits and ticks of its two axes (Axis::Recalculate)
//     mapping  the trace's points (Trace::ComputePoints)
//     paint    a repaint of a graph view whose points are current
//     window   a new page view of the loaded graph shown and painted for the first time
//
// The data: x the row number over 100, y a noisy sine of six significant digits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "axes/Axis.h"
#include "base/ParallelFor.h"
#include "data/DataColumn.h"
#include "data/DataTextReader.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "model/CommandIds.h"
#include "model/ProgramState.h"
#include "shell/CMainFrame.h"
#include "shell/DesktopProgram.h"
#include "shell/PlotanzaApp.h"
#include "shell/PlotanzaDialogs.h"
#include "shell/PlotanzaHost.h"
#include "support/MemoryProfile.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int32_t Rows = 10'000'000;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The paths a signal that ends the program removes, so that the data file never stays behind.
char doomedData[4096];
char doomedGraph[4096];
char doomedFolder[4096];

void RemoveFilesAndDie(int signal)
{
    ::unlink(doomedData);
    ::unlink(doomedGraph);
    ::rmdir(doomedFolder);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void RemoveOnSignals(const std::string& data, const std::string& graph, const std::string& folder)
{
    std::snprintf(doomedData, sizeof doomedData, "%s", data.c_str());
    std::snprintf(doomedGraph, sizeof doomedGraph, "%s", graph.c_str());
    std::snprintf(doomedFolder, sizeof doomedFolder, "%s", folder.c_str());
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(signal, RemoveFilesAndDie);
}

// The files of the benchmark: the data file and the graph file plotting its columns 1 and 2 on
// new axes, as Open Data File makes them.
struct Files {
    ScratchDirectory scratch;
    std::string data;
    std::string graph;

    Files()
    {
        data = (scratch.Folder() / "large.dat").string();
        graph = (scratch.Folder() / "large.pnz").string();
        RemoveOnSignals(data, graph, scratch.Path());
        std::ofstream out(data, std::ios::binary);
        std::string text;
        char number[32];
        for (int32_t row = 0; row < Rows; ++row) {
            text.append(number, std::to_chars(number, number + sizeof number, row / 100.0).ptr);
            text += ' ';
            const double y = std::sin(row * 12.0 / Rows) + 0.3 * std::sin(row * 0.7);
            text.append(number, std::to_chars(number, number + sizeof number, y, std::chars_format::general, 6).ptr);
            text += '\n';
            if (text.size() > (1 << 20)) {
                out << text;
                text.clear();
            }
        }
        out << text;
        out.close();

        ScriptedHost host;
        ScriptedDialogs dialogs;
        ProgramState program;
        PrinterSetup printers;
        AnzaDoc document(dialogs.With(host), program);
        AnzaWindow view(document, printers, program.settings.scale);
        if (!document.OpenDataFile(data, &view, {}, false))
            throw std::runtime_error("the data file did not open");
        SaveGraphFile(document, graph);
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

// The desktop host, choosing the graph file in File > Open.
class OpeningHost : public PlotanzaHost {
public:
    std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return chosen; }
    std::string chosen;
};

// Paint events of the graph windows' views: when the first paint of a whole view that shows
// every row ended.
class FirstFullPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || ended || delivering)
            return false;
        auto* view = qobject_cast<AnzaWindow*>(watched->parent());
        if (!view || watched != view->viewport())
            return false;
        const bool whole = static_cast<QPaintEvent*>(e)->rect().contains(view->viewport()->rect());
        // Delivered as the program delivers it: the scroll area's own filter on its viewport
        // calls the view's paintEvent (the bare viewport's event() draws nothing).
        const Clock::time_point began = Clock::now();
        delivering = true;
        QCoreApplication::sendEvent(watched, e);
        delivering = false;
        const Trace* trace = view->Document().FirstTrace();
        if (whole && trace && trace->PointsCurrent() && trace->GetPointCount() == Rows) {
            ended = Clock::now();
            paintBegan = began;
            viewSize = view->viewport()->size();
            painted = view;
            waiting.quit();
        }
        return true;
    }
    std::optional<Clock::time_point> ended;
    Clock::time_point paintBegan;
    bool delivering = false;  // the event is on its way through sendEvent above
    AnzaWindow* painted = nullptr;  // the view that paint was of
    QSize viewSize;  // client pixels
    QEventLoop waiting;  // runs until that paint ended
};

// plotanza's main window as the desktop program makes it, with its settings, recent files and
// desktop files in a scratch folder.
struct Desktop {
    ScratchDirectory home;
    ScopedEnvironment environment;
    OpeningHost host;
    ProgramState program;
    MemoryProfile profile;
    PrinterSetup printers;
    PlotanzaDialogs dialogs{host, program.settings, profile};
    std::unique_ptr<PlotanzaApp> app;

    Desktop()
    {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(home.Folder() / folder);
        std::filesystem::permissions(home.Folder() / "run", std::filesystem::perms::owner_all);
        environment.Set("XDG_CONFIG_HOME", (home.Path() + "/config").c_str());
        environment.Set("XDG_DATA_HOME", (home.Path() + "/data").c_str());
        environment.Set("XDG_DATA_DIRS", (home.Path() + "/system").c_str());
        environment.Set("XDG_RUNTIME_DIR", (home.Path() + "/run").c_str());
        app = std::make_unique<PlotanzaApp>(dialogs.With(host), program, profile, printers, PageViews(printers));
        app->InitInstance({"-e"});
        app->MainFrame().resize(1400, 1100);
        QApplication::processEvents();
    }
};

void BM_OpenLargeGraph(benchmark::State& state)
{
    const Files& files = TheFiles();
    Desktop desktop;
    desktop.host.chosen = files.graph;
    CMainFrame& frame = desktop.app->MainFrame();
    FirstFullPaint paint;
    qApp->installEventFilter(&paint);
    for (auto _ : state) {
        paint.ended.reset();
        const Clock::time_point start = Clock::now();
        frame.ExecuteCommand(CommandId::FileOpen);
        const Clock::time_point opened = Clock::now();
        if (!paint.ended)
            paint.waiting.exec();
        state.SetIterationTime(std::chrono::duration<double>(*paint.ended - start).count());
        state.counters["command_ms"] = Milliseconds(opened - start);
        state.counters["paint_ms"] = Milliseconds(*paint.ended - paint.paintBegan);

        state.PauseTiming();
        if (const char* shot = std::getenv("OPEN_BENCH_SHOT"))
            paint.painted->grab().save(shot);
        frame.ExecuteCommand(CommandId::FileClose);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!frame.Documents().empty()) {
            state.SkipWithError("the graph did not close");
            break;
        }
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&paint);
    state.counters["view_width"] = paint.viewSize.width();
    state.counters["view_height"] = paint.viewSize.height();
}

template <typename Step>
double TimeOf(Step&& step)
{
    const Clock::time_point start = Clock::now();
    step();
    return Milliseconds(Clock::now() - start);
}

void BM_OpenSteps(benchmark::State& state)
{
    const Files& files = TheFiles();
    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState program;
    PrinterSetup printers;
    for (auto _ : state) {
        const double read = TimeOf([&] {
            const int fd = ::open(files.data.c_str(), O_RDONLY | O_CLOEXEC);
            const size_t length = size_t(::lseek(fd, 0, SEEK_END));
            const DataTextReader::Source source = FileSource(fd, files.data);
            const DataTextReader::Layout layout = DataTextReader::Parallel();
            const size_t piece = layout.pieceBytes;
            ParallelFor(int((length + piece - 1) / piece), layout.threads, [&](int i) {
                thread_local std::vector<char> into(piece);
                const size_t offset = size_t(i) * piece;
                source(offset, into.data(), std::min(piece, length - offset));
            });
            ::close(fd);
        });
        const std::string bytes = [&] {
            std::ifstream in(files.data, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        std::optional<DataText> text;
        const double parse = TimeOf([&] {
            text = DataTextReader::Read(
                [&](uint64_t offset, char* into, size_t count) { std::copy_n(bytes.data() + offset, count, into); },
                bytes.size());
        });
        const double columns = TimeOf([&] {
            for (size_t k = 0; k < text->columns.size(); ++k) {
                DataColumn column(std::move(text->columns[k]), int16_t(k));
                benchmark::DoNotOptimize(column.GetMinimum());
            }
        });
        text.reset();
        std::unique_ptr<AnzaDoc> document;
        const double load = TimeOf([&] { document = OpenGraphFile(files.graph, ui, program); });
        AnzaWindow view(*document, printers, program.settings.scale);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(1030, 740);
        const double window = TimeOf([&] {
            view.show();
            benchmark::DoNotOptimize(view.Picture().constBits());
        });
        const double axes = TimeOf([&] {
            for (Axis* axis : document->GetAxes())
                axis->Recalculate();
        });
        Trace& trace = *document->FirstTrace();
        const double mapping = TimeOf([&] {
            trace.DropPoints();
            trace.ComputePoints();
        });
        const double paint = TimeOf([&] {
            document->UpdateAllViews(UpdateHint::All);
            benchmark::DoNotOptimize(view.Picture().constBits());
        });
        state.counters["read"] = read;
        state.counters["parse"] = parse;
        state.counters["columns"] = columns;
        state.counters["load"] = load;
        state.counters["window"] = window;
        state.counters["axes"] = axes;
        state.counters["mapping"] = mapping;
        state.counters["paint"] = paint;
    }
}
}

BENCHMARK(BM_OpenLargeGraph)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSteps)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
