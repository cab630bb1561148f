#pragma once
// Least squares over many rows on all cores: the rows are cut into chunks by their count alone,
// each chunk is reduced into its own LeastSquares and the chunks are merged in a fixed tree, so
// that the numbers are the same for any number of threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/LeastSquares.h"
#include "base/ParallelFor.h"
#include "base/Progress.h"

// Items per chunk of the reduction, and the most chunks: fewer than 2 RowChunkItems items are
// reduced as one chunk on one core.
inline constexpr size_t RowChunkItems = 8192;
inline constexpr size_t RowMaxChunks = 128;

// The fixed tree that merges the chunks: at the level of step 2^L, chunk c (a multiple of
// 2 step) takes in chunk c + step where there is one. A merge runs on the thread that finished
// the second of its two inputs, so the tree is merged while other chunks are still reduced and
// its shape does not depend on which thread finished first.
class MergeTree {
public:
    explicit MergeTree(std::vector<std::unique_ptr<LeastSquares>>& chunks)
        : chunks(chunks), arrivals(chunks.size() * LevelCount(chunks.size()))
    {
    }

    // Chunk c is reduced: merges it upwards as far as the other inputs are ready.
    void Done(size_t c)
    {
        const size_t n = chunks.size();
        size_t node = c;
        for (size_t level = 0, step = 1; step < n; ++level, step *= 2) {
            const size_t left = node - node % (2 * step);
            if (left + step >= n)
                continue;
            if (arrivals[level * n + left].fetch_add(1) == 0)
                return;
            chunks[left]->Merge(*chunks[left + step]);
            chunks[left + step].reset();
            node = left;
        }
    }

private:
    static size_t LevelCount(size_t n)
    {
        size_t levels = 0;
        for (size_t step = 1; step < n; step *= 2)
            ++levels;
        return levels;
    }

    std::vector<std::unique_ptr<LeastSquares>>& chunks;
    std::vector<std::atomic<int>> arrivals;  // per level and left input: inputs done
};

// The rows of items 0 ... count - 1 (count > 0) with k basis values each, reduced on up to
// threads cores. reduceChunk(begin, end, problem, shared) puts the rows of items begin ... end - 1
// into problem a block at a time, adds the items it went through to shared and returns false once
// shared says stop. Null when stopped.
template <class ReduceChunk>
std::unique_ptr<LeastSquares> ReduceInChunks(size_t count, int k, int threads, Progress& progress,
                                             const ReduceChunk& reduceChunk)
{
    const size_t chunkCount = std::clamp<size_t>(count / RowChunkItems, 1, RowMaxChunks);
    std::vector<std::unique_ptr<LeastSquares>> chunks(chunkCount);
    MergeTree tree(chunks);
    SharedProgress shared(progress, int64_t(count));
    const auto reduce = [&](int c) {
        auto problem = std::make_unique<LeastSquares>(k);
        const size_t begin = count * size_t(c) / chunkCount;
        const size_t end = count * size_t(c + 1) / chunkCount;
        if (!reduceChunk(begin, end, *problem, shared))
            return;
        chunks[size_t(c)] = std::move(problem);
        tree.Done(size_t(c));
    };
    ParallelFor(int(chunkCount), threads, reduce, shared);
    if (shared.Stopped())
        return nullptr;
    return std::move(chunks.front());
}
