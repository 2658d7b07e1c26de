#pragma once

#include "core/json/pooled_helpers.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace oravela {

// What `read(from, to)` gives for `runCount` consecutive runs of [0, count), in order, read by this thread and
// up to `threads` - 1 pooled ones, which take the runs in turn. `Run` must be default-constructible; an exception
// from a run comes out here once every thread that took a run is done.
template <typename Read> auto readRunsInTurns(qsizetype count, const Read& read, qsizetype runCount, qsizetype threads)
{
    using Run = decltype(read(qsizetype(), qsizetype()));
    const qsizetype length = (count + runCount - 1) / runCount;
    std::vector<Run> results(static_cast<std::size_t>(runCount));
    std::atomic<qsizetype> next { 0 };
    takeOnPooledThreads(int(threads - 1), [&results, &next, &read, count, length] {
        for (qsizetype run = next++; run < qsizetype(results.size()); run = next++) {
            const qsizetype first = std::min(count, run * length);
            results[std::size_t(run)] = read(first, std::min(count, first + length));
        }
    });
    return results;
}

// What `read(from, to)` gives for consecutive runs of [0, count), in order. Thousands of records of one answer,
// each costing a few lookups, are read in up to `mostRuns` runs (no more than the machine's cores) of at least
// `smallestRun` items, a thread each, this one among them. `read` may read what the runs share but write only to
// its own range.
template <typename Read>
auto readInRuns(qsizetype count, const Read& read, qsizetype smallestRun = 1000, qsizetype mostRuns = 4)
{
    const qsizetype most = std::clamp<qsizetype>(QThread::idealThreadCount(), 1, std::max<qsizetype>(mostRuns, 1));
    const qsizetype runCount = std::clamp(count / std::max<qsizetype>(smallestRun, 1), qsizetype(1), most);
    return readRunsInTurns(count, read, runCount, runCount);
}

// readInRuns with the work cut finer, `runsPerThread` runs per thread: a thread the machine is slow to give time
// to holds back only the short run it took, not a whole share.
template <typename Read>
auto readInTurns(
    qsizetype count, const Read& read, qsizetype smallestRun, qsizetype mostThreads, qsizetype runsPerThread)
{
    const qsizetype threads = std::clamp<qsizetype>(std::min<qsizetype>(QThread::idealThreadCount(), mostThreads), 1,
        std::max<qsizetype>(count / std::max<qsizetype>(smallestRun, 1), 1));
    const qsizetype runCount = threads == 1 ? 1 : threads * std::max<qsizetype>(runsPerThread, 1);
    return readRunsInTurns(count, read, runCount, threads);
}

// readInRuns for a `run(from, to)` that fills its own places and gives nothing back.
template <typename Run>
void runOnThreads(qsizetype count, const Run& run, qsizetype smallestRun = 1000, qsizetype mostRuns = 4)
{
    readInRuns(
        count,
        [&run](qsizetype from, qsizetype to) {
            run(from, to);
            return true;
        },
        smallestRun, mostRuns);
}

// The runs of lists read by readInRuns as one list.
template <typename List> List joinedRuns(std::vector<List> runs)
{
    List joined = std::move(runs.front());
    for (auto run = runs.begin() + 1; run != runs.end(); ++run)
        joined.append(std::move(*run));
    return joined;
}

} // namespace oravela
