#pragma once

#include <QThread>

#include <algorithm>
#include <exception>
#include <future>
#include <vector>

namespace oravela {

// Splits [0, count) into up to `mostRuns` runs (no more than the machine's cores) of at least `smallestRun` items and
// calls `run(from, to)` for each: the first on this thread, the others on threads of their own, all done before it
// returns. For reading thousands of records of one answer, where every record costs a few lookups. `run` may read
// shared data but write only to its own range. An exception from a run is rethrown here, once every run is over.
template <typename Run> void runOnThreads(qsizetype count, qsizetype smallestRun, qsizetype mostRuns, const Run& run)
{
    const qsizetype most = std::clamp<qsizetype>(QThread::idealThreadCount(), 1, std::max<qsizetype>(mostRuns, 1));
    const qsizetype runs = std::clamp(count / std::max<qsizetype>(smallestRun, 1), qsizetype(1), most);
    const qsizetype step = (count + runs - 1) / runs;
    std::vector<std::future<void>> others;
    for (qsizetype from = step; from < count; from += step)
        others.push_back(
            std::async(std::launch::async, [&run, from, to = std::min(count, from + step)] { run(from, to); }));
    // The others end before `run` and what it writes to go away, even when the first run throws.
    std::exception_ptr failure;
    try {
        run(0, std::min(count, step));
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::future<void>& other : others) {
        try {
            other.get();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace oravela
