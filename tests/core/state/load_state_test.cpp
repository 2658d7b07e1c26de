// The screen-state pieces every page uses: a load keeps only the newest answer, a failure keeps what was
// shown, and the page shows a skeleton or an error only when it has nothing else to show.

#include "core/api/request_failure.h"
#include "core/async/load_into.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/state/provider_scope.h"
#include "core/widgets/page/page_status.h"

#include "wait_for.h"

#include <QObject>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace oravela;
using namespace std::chrono_literals;

namespace {

// The timer lives in the coroutine's frame and fires through the event loop, so the value arrives
// only while the caller keeps that loop running.
QCoro::Task<int> answerAfter(std::chrono::milliseconds delay, int value)
{
    QTimer timer;
    timer.start(delay);
    co_await timer;
    co_return value;
}

// Throws after the wait, so the failure reaches the caller later, through the task, and not during
// the call.
QCoro::Task<int> failAfter(std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.start(delay);
    co_await timer;
    throw PlainFailure(QStringLiteral("Sem conexão"));
}

} // namespace

TEST(LoadState, OnlyTheNewestLoadCountsAndAFailureKeepsTheValue)
{
    // Each begin() hands out a ticket and makes the earlier ones stale. The return value of
    // succeed() tells whether the answer was taken: the first ticket is refused even though the
    // second has not answered yet.
    LoadState<int> state;
    const auto first = state.begin();
    const auto second = state.begin();
    EXPECT_FALSE(state.succeed(first, 1));
    EXPECT_FALSE(state.hasValue());
    EXPECT_TRUE(state.succeed(second, 2));
    EXPECT_EQ(state.value(), 2);

    const auto third = state.begin();
    EXPECT_TRUE(state.isLoading());
    EXPECT_TRUE(state.fail(third, QStringLiteral("Erro")));
    EXPECT_EQ(state.status(), LoadStatus::failed);
    EXPECT_EQ(state.value(), 2);
    EXPECT_EQ(state.error(), u"Erro");

    // A reset makes the running load stale too, so its answer cannot bring a value back into the
    // cleared state.
    const auto fourth = state.begin();
    state.reset();
    EXPECT_FALSE(state.succeed(fourth, 4));
    EXPECT_FALSE(state.hasValue());
    EXPECT_EQ(state.status(), LoadStatus::idle);
}

TEST(LoadState, PageStatusShowsPlaceholdersOnlyWhenNothingIsHeld)
{
    LoadState<int> state;
    // The flag says whether the content is empty. Before the first load it is not consulted yet:
    // the page shows loading, not an empty list.
    EXPECT_EQ(pageStatusOf(state, true), PageStatus::loading);
    auto ticket = state.begin();
    state.fail(ticket, QStringLiteral("x"));
    EXPECT_EQ(pageStatusOf(state, true), PageStatus::error);
    // With no value held, a retry replaces the error with the loading placeholder.
    ticket = state.begin();
    EXPECT_EQ(pageStatusOf(state, true), PageStatus::loading);
    state.succeed(ticket, 0);
    // The held 0 counts as a value; the flag alone chooses between empty and data.
    EXPECT_EQ(pageStatusOf(state, true), PageStatus::empty);
    EXPECT_EQ(pageStatusOf(state, false), PageStatus::data);
    // A reload or a failed reload over data keeps the data on screen.
    ticket = state.begin();
    EXPECT_EQ(pageStatusOf(state, false), PageStatus::data);
    state.fail(ticket, QStringLiteral("x"));
    EXPECT_EQ(pageStatusOf(state, false), PageStatus::data);
}

TEST(LoadInto, ALateAnswerNeverOverwritesANewerOne)
{
    QObject owner;
    LoadState<int> state;
    int done = 0;
    // The older load answers last: 1 is due after 80 ms, 2 after 10 ms.
    loadInto(&owner, state, answerAfter(80ms, 1), [&](std::exception_ptr) { ++done; });
    loadInto(&owner, state, answerAfter(10ms, 2), [&](std::exception_ptr) { ++done; });
    ASSERT_TRUE(oravela::tests::waitUntil([&] { return done == 1; }));
    // The condition is never true, so this only runs the event loop for 150 ms, well past the 80
    // ms of the older load. Its callback must stay silent too, hence done is still 1.
    oravela::tests::waitUntil([] { return false; }, 150ms);
    EXPECT_EQ(state.value(), 2);
    EXPECT_EQ(done, 1);
}

TEST(LoadInto, FailureGivesItsReasonAndAGoneOwnerGetsNothing)
{
    auto owner = std::make_unique<QObject>();
    LoadState<int> state;
    std::exception_ptr failure;
    loadInto(owner.get(), state, failAfter(5ms), [&](std::exception_ptr error) { failure = error; });
    ASSERT_TRUE(oravela::tests::waitUntil([&] { return failure != nullptr; }));
    EXPECT_EQ(state.error(), u"Sem conexão");

    bool called = false;
    loadInto(owner.get(), state, answerAfter(5ms, 3), [&](std::exception_ptr) { called = true; });
    // The owner goes before the event loop runs again, so the 5 ms answer is certain to find it
    // gone.
    owner.reset();
    oravela::tests::waitUntil([] { return false; }, 50ms);
    EXPECT_FALSE(called);
}

TEST(WhileAlive, AFailureWithoutHandlerIsReportedNotSwallowed)
{
    ProviderScope scope;
    ProviderScope::Installed installed(scope);
    CrashReporter& reporter = scope.read(crashReporterProvider);
    // Waiting for growth beyond this count keeps events recorded earlier from passing as the
    // expected one.
    const qsizetype before = reporter.events().size();
    QObject owner;
    bool valueSeen = false;
    // No failure handler is given, which is the case under test: the exception has to end up in
    // the reporter.
    whileAlive(&owner, failAfter(1ms), [&](int) { valueSeen = true; });
    ASSERT_TRUE(oravela::tests::waitUntil([&] { return reporter.events().size() > before; }));
    EXPECT_FALSE(valueSeen);
    EXPECT_TRUE(reporter.events().last().message.contains(u"Sem conexão"));
}
