// Smoothing a trace of 1e7 points and building the sort index of a column of 1e7 values.
//
// The X values are a random permutation of 0 ... n - 1 (a measurement whose rows are not in X
// order, the costly case: the smoothing reads the Y values through the sort index), or already
// ascending as most data files are. Smooth's sort index is built before timing, as a trace that
// has been drawn with "Sort on X data" has it; its time is that of BM_SortIndex.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/Smooth.h"
#include "data/DataColumn.h"
#include "data/MemTrace.h"
#include "platform/BatchHost.h"

namespace {
constexpr int PointCount = 10'000'000;

std::vector<double> XValues(bool shuffled)
{
    std::vector<double> xs(PointCount);
    std::iota(xs.begin(), xs.end(), 0.0);
    if (shuffled)
        std::shuffle(xs.begin(), xs.end(), std::mt19937_64(42));
    return xs;
}

// A noisy sine over the X values.
std::vector<double> YValues(const std::vector<double>& xs)
{
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 0.1);
    std::vector<double> ys(xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        ys[i] = std::sin(xs[i] * 1e-5) + noise(random);
    return ys;
}

// Arguments: the window, and 1 for rows in random X order.
void BM_Smooth(benchmark::State& state)
{
    const int window = int(state.range(0));
    const std::vector<double> xs = XValues(state.range(1) != 0);
    const Trace source;
    MemTrace trace(source, xs, YValues(xs));
    trace.xColumn->GetSortIndex();
    BatchHost host("SmoothBench");
    for (auto _ : state) {
        std::unique_ptr<MemTrace> smoothed = Smooth(trace, window, host);
        benchmark::DoNotOptimize(smoothed.get());
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(BM_Smooth)->Args({5, 1})->Args({1001, 1})->Args({5, 0})->Unit(benchmark::kMillisecond);

// Argument: 1 for values in random order, 0 for ascending values.
void BM_SortIndex(benchmark::State& state)
{
    DataColumn column(XValues(state.range(0) != 0));
    for (auto _ : state) {
        // Setting a value drops the index, so each iteration builds it anew.
        column.SetValue(0, column.GetValue(0));
        benchmark::DoNotOptimize(column.GetSortIndex().data());
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(BM_SortIndex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}
