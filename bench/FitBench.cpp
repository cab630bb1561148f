// Least-squares fits on 1e5 to 1e7 points on the cores of the affinity: the polynomial fit alone
// (blocked QR of the Chebyshev rows, SVD of the factor, conversion of the coefficients) for
// orders 1, 10 and 200, and the whole Polynomial Fit command on a trace (points in range, fit, fitted trace with
// the X data, log) for orders 10 and 200, without and with "Statistics in the log" (third
// argument 1), and the statistics alone. The refinement of a Gaussian by least squares on y on 1e5 and 1e6 noisy points,
// alone (from the fit of the logarithms) and as the whole Gaussian Fit command with it.
//
// Counters: PeakMB is the process's peak resident memory during the runs (reset through
// /proc/self/clear_refs before them) less the resident size before them, that is, what the fit
// needs beyond its input data; the command's first run also builds the X column's sort index.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/FitCommand.h"
#include "analysis/FitModels.h"
#include "analysis/FitStatistics.h"
#include "analysis/RefineOnY.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "document/BatchDialogs.h"
#include "platform/BatchHost.h"
#include "platform/LogSink.h"

namespace {

// A value of /proc/self/status such as "VmHWM:", in MB.
double StatusMB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == key) {
            double kiB = 0.0;
            status >> kiB;
            return kiB / 1024.0;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0.0;
}

// Starts the peak resident size afresh from the current one; returns the current one.
double ResetPeakMB()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMB("VmRSS:");
}

// n points on x from 0 to 1000, y a smooth curve with a ripple, both fixed for a given n.
struct Data {
    std::vector<double> x;
    std::vector<double> y;
};

Data MakeData(int64_t n)
{
    Data data{std::vector<double>(size_t(n)), std::vector<double>(size_t(n))};
    for (int64_t i = 0; i < n; ++i) {
        const double x = 1000.0 * double(i) / double(n - 1);
        data.x[size_t(i)] = x;
        data.y[size_t(i)] = std::sin(0.01 * x) + 0.001 * x + 0.01 * std::sin(7.0 * x);
    }
    return data;
}

void BM_PolynomialFit(benchmark::State& state)
{
    const int order = int(state.range(0));
    const Data data = MakeData(state.range(1));
    const double before = ResetPeakMB();
    for (auto _ : state) {
        const ModelFit fit = FitModelTo(FitModel::Polynomial, order, data.x, data.y).value();
        benchmark::DoNotOptimize(fit.series.chiSquare);
    }
    state.counters["PeakMB"] = StatusMB("VmHWM:") - before;
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_PolynomialFit)
    ->ArgsProduct({{1, 10, 200}, {100'000, 1'000'000, 10'000'000}})
    ->Unit(benchmark::kMillisecond);

class NullLog : public LogSink {
public:
    void AppendToLog(const std::string&) override {}
};

// A graph of one trace of data, on axes of its own; questions answered Yes when answerYes.
struct Graph {
    BatchHost host;
    BatchDialogs dialogs;
    ProgramState programState;
    AnzaDoc document{dialogs.With(host), programState};
    Trace* trace = nullptr;

    explicit Graph(const Data& data, bool answerYes = false) : host("Plotanza", stderr, answerYes)
    {
        auto xAxis = std::make_unique<XAxis>();
        auto yAxis = std::make_unique<YAxis>();
        Trace settings;
        settings.xAxis = xAxis.get();
        settings.yAxis = yAxis.get();
        auto source = std::make_unique<MemTrace>(settings, data.x, data.y);
        trace = source.get();
        document.objects.AddIfAbsent(std::move(source));
        document.objects.AddIfAbsent(std::move(xAxis));
        document.objects.AddIfAbsent(std::move(yAxis));
    }
};

void BM_PolynomialFitCommand(benchmark::State& state)
{
    NullLog log;
    const Data data = MakeData(state.range(1));
    Graph graph(data);
    FitRequest request;
    request.order = int(state.range(0));
    request.sampling = FitSampling::UseXData;
    request.xStart = 0.0;
    request.xEnd = 1000.0;
    request.options.statistics = state.range(2) != 0;
    const double before = ResetPeakMB();
    for (auto _ : state) {
        MemTrace* fitted = FitTrace(graph.document, *graph.trace, request, graph.host, log).trace;
        state.PauseTiming();
        graph.document.objects.Remove(fitted);
        state.ResumeTiming();
    }
    state.counters["PeakMB"] = StatusMB("VmHWM:") - before;
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_PolynomialFitCommand)
    ->ArgsProduct({{10, 200}, {100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The statistics alone (standard errors through the power conversion, goodness of fit) of a
// polynomial fit of the order: what "Statistics in the log" adds to the fit, on one core.
void BM_PolynomialStatistics(benchmark::State& state)
{
    const Data data = MakeData(100'000);
    const ModelFit fit = FitModelTo(FitModel::Polynomial, int(state.range(0)), data.x, data.y).value();
    for (auto _ : state) {
        const FitStatistics statistics = StatisticsOf(fit, false);
        benchmark::DoNotOptimize(statistics.standardErrors.data());
    }
}
BENCHMARK(BM_PolynomialStatistics)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// n points of a Gaussian peak of height 3 on x from -5 to 5 with noise of 0.3 that dips below 0.
Data MakePeak(int64_t n)
{
    Data data{std::vector<double>(size_t(n)), std::vector<double>(size_t(n))};
    for (int64_t i = 0; i < n; ++i) {
        const double x = -5.0 + 10.0 * double(i) / double(n - 1);
        const double r = std::sin(12.9898 * double(i)) * 43758.5453;
        data.x[size_t(i)] = x;
        data.y[size_t(i)] = 3.0 * std::exp(-0.8 * (x - 0.5) * (x - 0.5)) + 0.6 * (r - std::floor(r) - 0.5);
    }
    return data;
}

void BM_GaussianRefinement(benchmark::State& state)
{
    const Data data = MakePeak(state.range(0));
    std::vector<double> lnY = data.y;
    Logarithmise(lnY, 1e-12);
    const std::vector<double> start = FitModelTo(FitModel::Gaussian, 0, data.x, lnY).value().parameters;
    int iterations = 0;
    for (auto _ : state) {
        const Refinement refined = RefineOnY(FitModel::Gaussian, start, data.x, data.y);
        if (refined.status != Refinement::Status::Converged)
            state.SkipWithError("the refinement did not converge");
        iterations = refined.fit.iterations;
    }
    state.counters["Iterations"] = iterations;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GaussianRefinement)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_GaussianFitCommandOnY(benchmark::State& state)
{
    NullLog log;
    const Data data = MakePeak(state.range(0));
    Graph graph(data, true);  // the negative data: absolute values
    FitRequest request;
    request.model = FitModel::Gaussian;
    request.xStart = -5.0;
    request.xEnd = 5.0;
    request.options.leastSquares = true;
    for (auto _ : state) {
        const FitOutcome outcome = FitTrace(graph.document, *graph.trace, request, graph.host, log);
        if (!outcome.trace || outcome.notConverged)
            state.SkipWithError("the fit on y did not converge");
        state.PauseTiming();
        graph.document.objects.Remove(outcome.trace);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GaussianFitCommandOnY)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}
