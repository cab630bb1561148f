// ReadData throughput and peak memory on generated 3-column files of 1e6 and 1e7 rows (about 25
// and 250 MB), made once per run in a temporary directory and read from the page cache, on the
// cores of the process's affinity; the reader alone on one thread and on all of them; the first
// Follow after a read and a follower parsing from the start; and the time to build the sort
// index of a column of random values read from such a file.
//
// Counters: bytes_per_second is the file size over the read time; PeakMB is the process's peak
// resident memory during one read (reset through /proc/self/clear_refs before it), to compare
// with BudgetMB = (file + columns) * 1.1 plus the resident size before the read.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "data/ColumnFile.h"
#include "data/DataTextFollower.h"
#include "data/DataTextReader.h"

#include <fcntl.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr int Columns = 3;

class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        std::random_device seed;
        path = fs::temp_directory_path() / ("plotanza-bench-" + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~TemporaryDirectory() { fs::remove_all(path); }
    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

TemporaryDirectory& Scratch()
{
    static TemporaryDirectory directory;
    return directory;
}

// A file of rows "x y z": x the row number times 0.001, y and z random values of six significant
// digits between -1000 and 1000; about 25 bytes a row.
const std::string& DataFile(int64_t rows)
{
    static std::map<int64_t, std::string> made;
    auto& path = made[rows];
    if (!path.empty())
        return path;
    path = (Scratch().Path() / ("rows" + std::to_string(rows) + ".dat")).string();
    std::mt19937_64 random{static_cast<uint64_t>(rows)};
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    std::ofstream out(path, std::ios::binary);
    std::string text;
    char number[32];
    for (int64_t row = 0; row < rows; ++row) {
        const double values[Columns] = {double(row) * 0.001, spread(random), spread(random)};
        for (int k = 0; k < Columns; ++k) {
            const auto end = std::to_chars(number, number + sizeof number, values[k], std::chars_format::general, 6).ptr;
            text.append(number, end);
            text += k + 1 < Columns ? ' ' : '\n';
        }
        if (text.size() > (1 << 20)) {
            out << text;
            text.clear();
        }
    }
    out << text;
    return path;
}

// A field of /proc/self/status in MB (VmRSS, VmHWM), 0 when unavailable.
double StatusMB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0.0;
}

void ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void BM_ReadData(benchmark::State& state)
{
    const std::string& path = DataFile(state.range(0));
    const double fileMB = double(fs::file_size(path)) / (1024.0 * 1024.0);
    const double columnsMB = double(state.range(0)) * Columns * sizeof(double) / (1024.0 * 1024.0);
    double peakMB = 0.0;
    double baseMB = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ColumnFile> file(std::in_place, path);
        baseMB = StatusMB("VmRSS");
        ResetPeakMemory();
        state.ResumeTiming();

        if (!file->ReadData() || file->GetPointCount() != state.range(0))
            state.SkipWithError("the generated file did not read whole");

        state.PauseTiming();
        peakMB = std::max(peakMB, StatusMB("VmHWM"));
        file.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(path)));
    state.counters["FileMB"] = fileMB;
    state.counters["PeakMB"] = peakMB;
    state.counters["BudgetMB"] = baseMB + (fileMB + columnsMB) * 1.1;
}
BENCHMARK(BM_ReadData)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader alone over the same files: state.range(1) threads, 0 for the process's cores.
void BM_DataTextReader(benchmark::State& state)
{
    const std::string& path = DataFile(state.range(0));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    DataTextReader::Layout layout = DataTextReader::Parallel();
    if (state.range(1) > 0)
        layout.threads = int(state.range(1));
    for (auto _ : state) {
        const DataText text = DataTextReader::Read(FileSource(fd, path), fs::file_size(path), layout).value();
        if (text.rowCount != state.range(0))
            state.SkipWithError("the generated file did not read whole");
    }
    ::close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(path)));
    state.counters["Threads"] = layout.threads;
}
BENCHMARK(BM_DataTextReader)
    ->ArgsProduct({{1'000'000, 10'000'000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first Follow after a read of the same files, nothing appended: what turning Data > Follow
// Data Files on costs before following starts.
void BM_FirstFollowAfterRead(benchmark::State& state)
{
    const std::string& path = DataFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ColumnFile> file(std::in_place, path);
        if (!file->ReadData()) {
            state.SkipWithError("the generated file did not read");
            return;
        }
        state.ResumeTiming();
        if (file->Follow() != ColumnFile::FollowOutcome::Unchanged)
            state.SkipWithError("the generated file changed");
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
// A few iterations: each reads the file while the timing is paused.
BENCHMARK(BM_FirstFollowAfterRead)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A follower parsing the same files from their start on this thread: what the first Follow does
// when a state of the history gave the file other columns.
void BM_FollowerFromTheStart(benchmark::State& state)
{
    const std::string& path = DataFile(state.range(0));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        DataTextFollower follower{std::string()};
        follower.Continue(FileSource(fd, path), fs::file_size(path), [](const DataTextPiece&) {});
        if (follower.RowCount() != state.range(0))
            state.SkipWithError("the generated file did not follow whole");
    }
    ::close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(path)));
}
BENCHMARK(BM_FollowerFromTheStart)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetSortIndex(benchmark::State& state)
{
    ColumnFile file(DataFile(state.range(0)));
    if (!file.ReadData()) {
        state.SkipWithError("the generated file did not read");
        return;
    }
    const DataColumn& random = file.GetColumn(1);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<DataColumn> column(std::in_place, random.GetValues());
        state.ResumeTiming();
        benchmark::DoNotOptimize(column->GetSortIndex().data());
        state.PauseTiming();
        column.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GetSortIndex)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
