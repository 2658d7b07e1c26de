#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

namespace oravela {

// What `read(from, to)` gives for consecutive runs of [0, count), in order. Thousands of records of one answer,
// each costing a few lookups, are read in up to `mostRuns` runs (no more than the machine's cores) of at least
// `smallestRun` items: the first on this thread, the others on threads of their own. `read` may read what the
// runs share but write only to its own range. An exception from a run comes out here once every run is over
// (a future of std::async waits for its run when it goes away).
template <typename Read>
auto readInRuns(qsizetype count, const Read& read, qsizetype smallestRun = 1000, qsizetype mostRuns = 4)
{
    using Run = decltype(read(qsizetype(), qsizetype()));
    const qsizetype most = std::clamp<qsizetype>(QThread::idealThreadCount(), 1, std::max<qsizetype>(mostRuns, 1));
    const qsizetype runCount = std::clamp(count / std::max<qsizetype>(smallestRun, 1), qsizetype(1), most);
    const qsizetype length = (count + runCount - 1) / runCount;
    std::vector<std::future<Run>> others;
    for (qsizetype from = length; from < count; from += length) {
        const qsizetype to = std::min(count, from + length);
        others.push_back(std::async(std::launch::async, [&read, from, to] { return read(from, to); }));
    }
    std::vector<Run> runs;
    runs.push_back(read(0, std::min(count, length)));
    for (std::future<Run>& other : others)
        runs.push_back(other.get());
    return runs;
}

// readInRuns with the work cut finer, `runsPerThread` runs per thread, which the threads take in turn: a thread
// the machine is slow to give time to holds back only the short run it took, not a whole share. `Run` must be
// default-constructible; an exception from a run comes out here once every thread is done.
template <typename Read>
auto readInTurns(
    qsizetype count, const Read& read, qsizetype smallestRun, qsizetype mostThreads, qsizetype runsPerThread)
{
    using Run = decltype(read(qsizetype(), qsizetype()));
    const qsizetype threads = std::clamp<qsizetype>(std::min<qsizetype>(QThread::idealThreadCount(), mostThreads), 1,
        std::max<qsizetype>(count / std::max<qsizetype>(smallestRun, 1), 1));
    const qsizetype runCount = threads == 1 ? 1 : threads * std::max<qsizetype>(runsPerThread, 1);
    const qsizetype length = (count + runCount - 1) / runCount;
    std::vector<Run> results(static_cast<std::size_t>(runCount));
    std::atomic<qsizetype> next { 0 };
    const auto take = [&results, &next, &read, count, length] {
        for (qsizetype run = next++; run < qsizetype(results.size()); run = next++) {
            const qsizetype first = std::min(count, run * length);
            results[std::size_t(run)] = read(first, std::min(count, first + length));
        }
    };
    // Declared after what the threads use, so that going away it waits for them first.
    std::vector<std::future<void>> others;
    for (qsizetype thread = 1; thread < threads; ++thread)
        others.push_back(std::async(std::launch::async, take));
    take();
    for (std::future<void>& other : others)
        other.get();
    return results;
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
