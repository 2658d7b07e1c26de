#pragma once

#include <QtGlobal>

#include <algorithm>
#include <future>
#include <vector>

namespace oravela {

// What `read(from, to)` gives for consecutive runs of `count` items, in order: a long list (2,000 items or
// more) is read in up to four runs on as many threads at once, a shorter one in one run on the calling
// thread. `read` may only read the items; what it gives is joined by the caller.
template <typename Read> auto readInRuns(qsizetype count, const Read& read)
{
    using Run = decltype(read(qsizetype(), qsizetype()));
    constexpr qsizetype inRunsFrom = 2000;
    constexpr qsizetype shortestRun = 1000;
    constexpr qsizetype mostRuns = 4;
    std::vector<Run> runs;
    const qsizetype runCount = std::clamp(count / shortestRun, qsizetype(1), mostRuns);
    if (count < inRunsFrom || runCount == 1) {
        runs.push_back(read(0, count));
        return runs;
    }
    const qsizetype length = (count + runCount - 1) / runCount;
    std::vector<std::future<Run>> reading;
    for (qsizetype run = 1; run < runCount; ++run) {
        const qsizetype from = run * length;
        const qsizetype to = std::min(count, from + length);
        reading.push_back(std::async(std::launch::async, [&read, from, to] { return read(from, to); }));
    }
    runs.push_back(read(0, length));
    for (std::future<Run>& run : reading)
        runs.push_back(run.get());
    return runs;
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
