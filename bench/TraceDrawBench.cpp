// Redrawing a trace of 1e6 points (the solid line on the image also 1e7: a repaint of the screen's
// back buffer), the points computed once and reused: PlotData on a QImage of
// 8.5 x 11 inches at 96 pixels per inch through the Qt surface, and on the tests' recording
// surface (which keeps every call); and, for comparison, the mapping of the points alone
// (ComputePoints, the first draw after the axes change).
//
// The data is a sine wave across the full width of a 6 x 4 inch frame, so every device pixel
// column holds about 2000 points (20000 for 1e7), as in a dense measurement.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "model/PageMapping.h"
#include "platform/qt/QtDeviceContext.h"
#include "support/RecordingDC.h"

namespace {
constexpr int PointCount = 1'000'000;  // unless a benchmark says
constexpr int Ppi = 96;
constexpr Size Page{int(8.5 * Ppi), 11 * Ppi};

// The offscreen platform, unless the environment names another one.
int OffscreenArgc()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 1;
}

QGuiApplication& Application()
{
    static int argc = OffscreenArgc();
    static char name[] = "TraceDrawBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

// A MemTrace of PointCount points on fixed axes at (1, 1): X 0 .. n over 6 inches, Y -1 .. 1
// over 4 inches.
struct Plot {
    XAxis xAxis;
    YAxis yAxis;
    std::unique_ptr<MemTrace> trace;

    explicit Plot(PenStyle style, int count = PointCount)
    {
        std::vector<double> xs(static_cast<size_t>(count));
        std::vector<double> ys(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            xs[size_t(i)] = i;
            ys[size_t(i)] = std::sin(i * 0.0005 * PointCount / count);
        }
        Fix(xAxis, 0.0, count, 6.0f);
        Fix(yAxis, -1.0, 1.0, 4.0f);
        Trace source;
        source.xAxis = &xAxis;
        source.yAxis = &yAxis;
        source.pen = PenDescription::Make(style, 0, MakeColor(0, 0, 255));
        trace = std::make_unique<MemTrace>(source, xs, ys);
        trace->SyncLocation();
        trace->ComputePoints();
    }

    static void Fix(Axis& axis, double start, double end, float length)
    {
        axis.x = 1.0f;
        axis.y = 1.0f;
        axis.autoLimits = 0;
        axis.start = start;
        axis.end = end;
        axis.length = length;
        axis.ComputeScale();
    }

    // PlotData as Draw runs it: state saved, logical (0, 0) at the trace origin, the pen selected.
    void Redraw(DeviceContext& dc)
    {
        const int saved = dc.SaveDC();
        dc.OffsetWindowOrg(-1000, -1000);
        dc.SelectPen(*trace->pen);
        trace->PlotData(dc);
        dc.RestoreDC(saved);
        dc.Flush();
    }
};

void PrepareDC(DeviceContext& dc) { SetPageMapping(dc, Ppi, Ppi, {0, Page.height}); }

void PlotDataOnImage(benchmark::State& state, PenStyle style, int count = PointCount)
{
    Application();
    Plot plot(style, count);
    QImage image(Page.width, Page.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtDeviceContext dc(painter);
    PrepareDC(dc);
    for (auto _ : state) {
        plot.Redraw(dc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlotDataSolidOnImage(benchmark::State& state) { PlotDataOnImage(state, PenStyle::Solid, int(state.range(0))); }
void BM_PlotDataDashedOnImage(benchmark::State& state) { PlotDataOnImage(state, PenStyle::Dash); }

void BM_PlotDataSolidOnRecording(benchmark::State& state)
{
    Plot plot(PenStyle::Solid);
    RecordingDC dc(RecordingDC::ScreenCaps(8.5, 11, Ppi), Page);
    PrepareDC(dc);
    for (auto _ : state) {
        plot.Redraw(dc);
        state.PauseTiming();
        dc.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}

void BM_ComputePoints(benchmark::State& state)
{
    const int count = int(state.range(0));
    Plot plot(PenStyle::Solid, count);
    for (auto _ : state)
        benchmark::DoNotOptimize(plot.trace->ComputePoints());
    state.SetItemsProcessed(state.iterations() * count);
}
}

BENCHMARK(BM_PlotDataSolidOnImage)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotDataDashedOnImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotDataSolidOnRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputePoints)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
