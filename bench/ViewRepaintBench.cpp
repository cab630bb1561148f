// A real repaint of a page view: an AnzaWindow of 1000 x 800 client pixels on Qt's offscreen
// platform (unless the environment names another; QT_SCALE_FACTOR=2 gives a 200 % screen)
// showing a graph with one trace of n points on its own axes, the page drawn into the view's back
// buffer as a paint event does it (layout pass, white, every object, the marks). The points are
// computed once, before timing, as the first paint after a change of the axes does.
//
//   BM_ViewRepaint/n/scale    repaint of the whole view at view scale scale/100
//   BM_ViewRepaintDashed/n/scale   the same with the trace drawn in a dashed pen
//   BM_ViewScroll/n           scrolling by 40 pixels to and fro at view scale 2, each step repainting
//                             the view
//   BM_ViewRepaintZoomed/n    repaint with the axes on a tenth of the data, most points beyond the frame
//
// The data is a noisy sine across the 6-inch X axis, about 17000 points per device column at 1e7.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cmath>
#include <memory>
#include <vector>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "model/ProgramState.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

namespace {

// A graph of one MemTrace of count points on its own fixed axes, shown in a view.
struct Graph {
    ScriptedHost host;
    ScriptedDialogs dialogs;
    Dialogs ui = dialogs.With(host);
    PrinterSetup printers;
    ProgramState program;
    AnzaDoc document{ui, program};
    Trace* trace = nullptr;
    XAxis* xAxis = nullptr;
    YAxis* yAxis = nullptr;
    std::unique_ptr<AnzaWindow> view;

    Graph(int count, float scale, PenStyle style = PenStyle::Solid)
    {
        auto x = std::make_unique<XAxis>();
        auto y = std::make_unique<YAxis>();
        Fix(*x, 0.0, count, 6.0f);
        Fix(*y, -1.5, 1.5, 4.0f);
        std::vector<double> xs(static_cast<size_t>(count));
        std::vector<double> ys(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            xs[size_t(i)] = i;
            ys[size_t(i)] = std::sin(i * 12.0 / count) + 0.3 * std::sin(i * 0.7);
        }
        Trace source;
        source.xAxis = x.get();
        source.yAxis = y.get();
        source.pen = PenDescription::Make(style, 0, MakeColor(0, 0, 255));
        auto made = std::make_unique<MemTrace>(source, xs, ys);
        trace = made.get();
        xAxis = x.get();
        yAxis = y.get();
        document.objects.AddIfAbsent(std::move(made));
        document.objects.AddIfAbsent(std::move(x));
        document.objects.AddIfAbsent(std::move(y));
        view = std::make_unique<AnzaWindow>(document, printers, scale);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(1000, 800);
        view->show();
        QApplication::processEvents();
        view->Picture();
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

    void Repaint()
    {
        document.UpdateAllViews(UpdateHint::All);
        benchmark::DoNotOptimize(view->Picture().constBits());
    }
};

void BM_ViewRepaint(benchmark::State& state)
{
    Graph graph(int(state.range(0)), float(state.range(1)) / 100.0f);
    for (auto _ : state)
        graph.Repaint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ViewRepaintDashed(benchmark::State& state)
{
    Graph graph(int(state.range(0)), float(state.range(1)) / 100.0f, PenStyle::Dash);
    for (auto _ : state)
        graph.Repaint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ViewScroll(benchmark::State& state)
{
    Graph graph(int(state.range(0)), 2.0f);
    QScrollBar* bar = graph.view->horizontalScrollBar();
    const int start = bar->value();
    int step = 0;
    for (auto _ : state) {
        bar->setValue(start + (++step % 2 == 0 ? 0 : 40));
        benchmark::DoNotOptimize(graph.view->Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ViewRepaintZoomed(benchmark::State& state)
{
    const int count = int(state.range(0));
    Graph graph(count, 1.0f);
    Graph::Fix(*graph.xAxis, count * 0.45, count * 0.55, 6.0f);
    Graph::Fix(*graph.yAxis, -0.5, 1.0, 4.0f);
    graph.Repaint();
    for (auto _ : state)
        graph.Repaint();
    state.SetItemsProcessed(state.iterations() * count);
}

}

BENCHMARK(BM_ViewRepaint)
    ->Args({1'000'000, 100})
    ->Args({10'000'000, 100})
    ->Args({10'000'000, 200})
    ->Args({10'000'000, 400})
    ->Args({10'000'000, 25})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintDashed)
    ->Args({10'000, 100})
    ->Args({10'000'000, 100})
    ->Args({10'000'000, 200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewScroll)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintZoomed)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
