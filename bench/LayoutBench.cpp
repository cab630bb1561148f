// The layout of big graphs: Refresh of a document holding 16,000 objects of one name (the names
// made unique by dots) and of 32,000 traces, on one shared pair of axes or each on axes of its
// own (every axis asks for the data range plotted along it).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "document/BatchDialogs.h"
#include "model/HeadlessPageView.h"
#include "platform/BatchHost.h"
#include "support/RecordingDC.h"

namespace {

struct Graph {
    BatchHost host{"LayoutBench"};
    BatchDialogs dialogs;
    ProgramState programState;
    AnzaDoc document{dialogs.With(host), programState};
    RecordingDC measuring{RecordingDC::ScreenCaps(9, 7), {864, 672}};
    HeadlessPageView view{&document, measuring, {864, 672}};
};

void SameNames(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::unique_ptr<Graph> made;
    for (auto _ : state) {
        state.PauseTiming();
        made = std::make_unique<Graph>();
        Graph& graph = *made;
        for (int i = 0; i < count; ++i) {
            auto object = std::make_unique<visibleobject>();
            object->name = "X-Axis 1";
            graph.document.objects.AddIfAbsent(std::move(object));
        }
        state.ResumeTiming();
        graph.document.Refresh();
    }
}
BENCHMARK(SameNames)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

// count traces of 3 points each; shared: all on the first trace's axes.
void Traces(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool shared = state.range(1) != 0;
    std::unique_ptr<Graph> made;
    for (auto _ : state) {
        state.PauseTiming();
        made = std::make_unique<Graph>();
        Graph& graph = *made;
        XAxis* xAxis = nullptr;
        YAxis* yAxis = nullptr;
        for (int i = 0; i < count; ++i) {
            if (!shared || !xAxis) {
                auto x = std::make_unique<XAxis>(&graph.view, 0.0, 1.0, 6.0f, 1.0f, 1.0f);
                auto y = std::make_unique<YAxis>(&graph.view, 0.0, 1.0, 4.0f, 1.0f, 1.0f);
                x->name = "X-Axis " + std::to_string(i + 1);
                y->name = "Y-Axis " + std::to_string(i + 1);
                xAxis = x.get();
                yAxis = y.get();
                graph.document.objects.AddIfAbsent(std::move(x));
                graph.document.objects.AddIfAbsent(std::move(y));
            }
            Trace settings;
            settings.xAxis = xAxis;
            settings.yAxis = yAxis;
            const double v = i;
            auto trace = std::make_unique<MemTrace>(settings, std::vector<double>{v, v + 1, v + 2},
                                                    std::vector<double>{v, -v, 2 * v});
            trace->name = "trace " + std::to_string(i);
            graph.document.objects.AddIfAbsent(std::move(trace));
        }
        state.ResumeTiming();
        graph.document.Refresh();
    }
}
BENCHMARK(Traces)->Args({32000, 1})->Args({32000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);

}
