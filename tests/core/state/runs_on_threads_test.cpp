// Reading many records on a few threads: every index is read exactly once, in its own place, whatever the
// count, and a run's failure reaches the caller only after every run is over.

#include "core/async/runs_on_threads.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace oravela;

TEST(RunsOnThreads, EveryIndexIsReadOnceWhateverTheCountAndRunSizes)
{
    struct Case
    {
        qsizetype count;
        qsizetype smallestRun;
        qsizetype mostRuns;
    };
    const std::vector<Case> cases { { 0, 1000, 4 }, { 1, 1000, 4 }, { 999, 1000, 4 }, { 2000, 1000, 4 },
        { 4321, 1000, 4 }, { 10, 1, 16 }, { 7, 0, 3 }, { 5000, 1000, 1 } };
    for (const Case& c : cases) {
        std::vector<int> seen(std::size_t(c.count), 0);
        std::atomic<int> runs = 0;
        runOnThreads(
            c.count,
            [&seen, &runs](qsizetype from, qsizetype to) {
                ++runs;
                for (qsizetype i = from; i < to; ++i)
                    ++seen[std::size_t(i)];
            },
            c.smallestRun, c.mostRuns);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), c.count) << c.count;
        EXPECT_LE(runs.load(), std::max<qsizetype>(c.mostRuns, 1)) << c.count;
    }
}

TEST(RunsOnThreads, AFailingRunIsRethrownOnceTheOthersAreDone)
{
    for (const qsizetype failing : { qsizetype(0), qsizetype(3999) }) {
        std::vector<int> seen(4000, 0);
        EXPECT_THROW(runOnThreads(4000,
                         [&seen, failing](qsizetype from, qsizetype to) {
                             for (qsizetype i = from; i < to; ++i) {
                                 if (i == failing)
                                     throw std::runtime_error("unreadable record");
                                 ++seen[std::size_t(i)];
                             }
                         }),
            std::runtime_error);
        // The last index fails last in its run: every other index was read before the failure came out.
        if (failing == 3999) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 3999);
        }
    }
}

TEST(RunsOnThreads, RunsComeBackInOrderWhenRunsReadInRunsThemselvesFromSeveralThreads)
{
    // Each run of an outer reading reads its range again in runs (as a page's reading may, on another thread):
    // the joined runs give every index once, in order, on every caller.
    const auto readAll = [] {
        const auto outer = readInTurns(
            6000,
            [](qsizetype from, qsizetype to) {
                return joinedRuns(readInRuns(
                    to - from,
                    [from](qsizetype innerFrom, qsizetype innerTo) {
                        std::vector<qsizetype> indexes;
                        for (qsizetype i = innerFrom; i < innerTo; ++i)
                            indexes.push_back(from + i);
                        return QList<qsizetype>(indexes.begin(), indexes.end());
                    },
                    100, 4));
            },
            500, 4, 3);
        return joinedRuns(std::vector<QList<qsizetype>>(outer.begin(), outer.end()));
    };
    std::vector<QList<qsizetype>> read(4);
    std::vector<std::thread> callers;
    for (std::size_t caller = 1; caller < read.size(); ++caller)
        callers.emplace_back([&read, &readAll, caller] { read[caller] = readAll(); });
    read[0] = readAll();
    for (std::thread& caller : callers)
        caller.join();
    QList<qsizetype> expected;
    for (qsizetype i = 0; i < 6000; ++i)
        expected.append(i);
    for (const QList<qsizetype>& joined : read)
        EXPECT_EQ(joined, expected);
}
