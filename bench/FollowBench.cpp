// Following a data file that a logger writes: a 3-column file grown by 10 MB/s for 30 s
// (FOLLOW_SECONDS sets another time), plotted in an AnzaWindow of 1000 x 800 client pixels on
// Qt's offscreen platform with Data > Follow Data Files on. The file is opened as the menu command
// opens it, as a step of the graph's history.
//   BM_FollowGrowingFile/bytes/ms  a write of bytes (cut anywhere in a line) every ms milliseconds:
//                                  100 kB every 10 ms and 1 MB every 100 ms
// Reported as counters of one run:
//   latency50/95/max_ms  from each write to the end of the first paint that shows its rows
//   unshown              writes whose rows no paint showed before the end
//   paint95_ms           how long the view's paints took
//   event95/max_ms       how late events posted every 20 ms by another thread were handled
//   cpu_cores            the process's CPU time over the run's time, the writer included
//   writer_cores         the writer thread's own share of it
//   rss_over_data        the growth of the resident memory over the file's bytes
//   rss_over_columns     the same over the columns' bytes (rows x 3 x 8)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <fcntl.h>
#include <vector>

#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/CommandIds.h"
#include "model/ProgramState.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

namespace {
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// An event posted by the prober thread, stamped when posted.
struct ProbeEvent : QEvent {
    static inline const QEvent::Type Kind = QEvent::Type(QEvent::registerEventType());
    ProbeEvent() : QEvent(Kind) {}
    Clock::time_point posted = Clock::now();
};

class Probe : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != ProbeEvent::Kind)
            return QObject::event(e);
        delays.push_back(Milliseconds(Clock::now() - static_cast<ProbeEvent*>(e)->posted));
        return true;
    }
    std::vector<double> delays;
};

// Paints of the view: when each ended and how many points the trace had then.
class PaintLog : public QObject {
public:
    explicit PaintLog(const Trace& trace) : trace(trace) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || delivering)
            return false;
        const int32_t shown = trace.GetPointCount();
        const Clock::time_point start = Clock::now();
        // Delivered on to the scroll area's own filter on its viewport, which calls the view's
        // paintEvent (the bare viewport's event() draws nothing).
        delivering = true;
        QCoreApplication::sendEvent(watched, e);
        delivering = false;
        paints.push_back({Clock::now(), shown, Milliseconds(Clock::now() - start)});
        return true;
    }
    bool delivering = false;  // the event is on its way through sendEvent above
    struct Paint {
        Clock::time_point at;
        int32_t rows;
        double took;  // ms
    };
    const Trace& trace;
    std::vector<Paint> paints;
};

// Lines "t a b" with t counting up, a and b of a few digits, cut into writes of chunk bytes.
class Lines {
public:
    // The next chunk bytes; rows counts the whole lines written so far.
    const std::string& Next(size_t chunk)
    {
        while (pending.size() < chunk) {
            char line[64];
            char* at = std::to_chars(line, line + 20, t).ptr;
            *at++ = ' ';
            at = std::to_chars(at, at + 20, double(t % 1000) * 0.125).ptr;
            *at++ = ' ';
            at = std::to_chars(at, at + 20, -double(t % 777) * 0.5).ptr;
            *at++ = '\n';
            pending.append(line, at);
            ++t;
        }
        out.assign(pending, 0, chunk);
        pending.erase(0, chunk);
        rows += size_t(std::count(out.begin(), out.end(), '\n'));
        return out;
    }
    size_t rows = 0;

private:
    long t = 0;
    std::string pending;
    std::string out;
};

void BM_FollowGrowingFile(benchmark::State& state)
{
    const double seconds = std::getenv("FOLLOW_SECONDS") ? std::atof(std::getenv("FOLLOW_SECONDS")) : 30.0;
    const auto chunk = size_t(state.range(0));
    const auto interval = std::chrono::milliseconds(state.range(1));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("follow-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "log.dat").string();
    std::ofstream(path) << "t a b\n0 0 0\n";

    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    PrinterSetup printers;
    ProgramState program;
    AnzaDoc document(ui, program);
    AnzaWindow view(document, printers, 1.0f);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(1000, 800);
    view.show();
    QApplication::processEvents();
    Trace* trace = nullptr;
    document.RecordStep("Open Data File", [&] { trace = document.OpenDataFile(path, &view, {}, false); });
    if (!trace) {
        state.SkipWithError("the data file did not open");
        return;
    }
    PaintLog paints(*trace);
    view.viewport()->installEventFilter(&paints);
    Probe probe;
    view.Commands().Run(CommandId::FollowDataFiles);
    QApplication::processEvents();
    const long residentBefore = ResidentKilobytes();
    long residentPeak = residentBefore;

    for (auto _ : state) {
        struct Write {
            Clock::time_point at;
            size_t rows;
        };
        std::vector<Write> writes;
        std::atomic<bool> done{false};
        double writerCpu = 0.0;
        const double cpuBefore = CpuSeconds(RUSAGE_SELF);
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        size_t fileBytes = 0;
        std::thread writer([&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            Lines lines;
            lines.rows = 1;
            for (Clock::time_point next = start; next < end; next += interval) {
                std::this_thread::sleep_until(next);
                const std::string& bytes = lines.Next(chunk);
                if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                    break;
                fileBytes += bytes.size();
                writes.push_back({Clock::now(), lines.rows});
            }
            ::close(fd);
            writerCpu = CpuSeconds(RUSAGE_THREAD);
        });
        std::thread prober([&] {
            for (Clock::time_point next = start; !done; next += std::chrono::milliseconds(20)) {
                std::this_thread::sleep_until(next);
                QCoreApplication::postEvent(&probe, new ProbeEvent);
            }
        });
        // The event loop runs as the program's does, waiting for events; the resident memory is
        // sampled five times a second.
        QEventLoop loop;
        QTimer sampling;
        QObject::connect(&sampling, &QTimer::timeout, [&] {
            residentPeak = std::max(residentPeak, ResidentKilobytes());
            if (Clock::now() >= end + std::chrono::seconds(1))
                loop.quit();
        });
        sampling.start(200);
        loop.exec();
        done = true;
        writer.join();
        prober.join();
        QCoreApplication::processEvents();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;

        std::vector<double> latencies;
        size_t unshown = 0;
        for (const Write& write : writes) {
            const auto shown = std::find_if(paints.paints.begin(), paints.paints.end(), [&](const PaintLog::Paint& p) {
                return p.at >= write.at && size_t(p.rows) + 1 >= write.rows;  // the header line is no row
            });
            if (shown == paints.paints.end())
                ++unshown;
            else
                latencies.push_back(Milliseconds(shown->at - write.at));
        }
        state.counters["writes"] = double(writes.size());
        state.counters["rows"] = double(trace->GetPointCount());
        state.counters["paints"] = double(paints.paints.size());
        state.counters["latency50_ms"] = Percentile(latencies, 0.50);
        state.counters["latency95_ms"] = Percentile(latencies, 0.95);
        state.counters["latencymax_ms"] = Percentile(latencies, 1.0);
        state.counters["unshown"] = double(unshown);
        std::vector<double> paintTimes;
        for (const PaintLog::Paint& paint : paints.paints)
            paintTimes.push_back(paint.took);
        state.counters["paint95_ms"] = Percentile(paintTimes, 0.95);
        state.counters["event95_ms"] = Percentile(probe.delays, 0.95);
        state.counters["eventmax_ms"] = Percentile(probe.delays, 1.0);
        state.counters["cpu_cores"] = cpu / wall;
        state.counters["writer_cores"] = writerCpu / wall;
        state.counters["file_MB"] = double(fileBytes) / 1e6;
        state.counters["rss_growth_MB"] = double(residentPeak - residentBefore) / 1024.0;
        state.counters["rss_over_data"] = double(residentPeak - residentBefore) * 1024.0 / double(fileBytes);
        state.counters["rss_over_columns"] =
            double(residentPeak - residentBefore) * 1024.0 / (double(trace->GetPointCount()) * 3 * 8);
    }
    view.Commands().Run(CommandId::FollowDataFiles);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FollowGrowingFile)
    ->ArgNames({"bytes", "ms"})
    ->Args({100'000, 10})
    ->Args({1'000'000, 100})
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}
