/*
 * Checks the scope that builds shared objects on first read, and the helper that hands a task's
 * result to an owner only while that owner exists. Counter objects write "+name" when built and
 * "-name" when destroyed, so comparing a log shows what was built and in which order it went. The
 * log is shared by the whole file, so a test that checks it clears it first. The later tests use
 * timer tasks and have to run the event loop before they look at the outcome.
 */
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"

#include "wait_for.h"

#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace oravela;
using namespace std::chrono_literals;

namespace {

// Keeps a reference to the log and writes to it from the destructor, so the log has to outlive the
// object.
struct Counter
{
    explicit Counter(std::vector<QString>& log, QString name)
        : log(log)
        , name(std::move(name))
    {
        // The parameter has the same name and was moved from above, so the member has to be named
        // through this.
        log.push_back(QStringLiteral("+") + this->name);
    }
    ~Counter() { log.push_back(QStringLiteral("-") + name); }
    std::vector<QString>& log;
    QString name;
};

std::vector<QString> creationLog;

const Provider<Counter> baseProvider { "baseProvider",
    [](ProviderScope&) { return std::make_unique<Counter>(creationLog, "base"); } };
// Reading the base first means it is complete before this object exists. The log therefore starts
// "+base", "+dependent", and destruction in reverse order lets a dependent object still use its
// base.
const Provider<Counter> dependentProvider { "dependentProvider", [](ProviderScope& scope) {
                                               scope.read(baseProvider);
                                               return std::make_unique<Counter>(creationLog, "dependent");
                                           } };

struct Loop;
extern const Provider<Loop> loopProvider;
struct Loop
{
};
// The factory reads its own provider, the shortest possible cycle. The scope has to notice that
// the build is already under way, or the reads would recurse until the stack ran out.
const Provider<Loop> loopProvider { "loopProvider", [](ProviderScope& scope) {
                                       scope.read(loopProvider);
                                       return std::make_unique<Loop>();
                                   } };

} // namespace

TEST(ProviderScope, BuildsLazilyOnceAndDestroysInReverseOrder)
{
    creationLog.clear();
    {
        ProviderScope scope;
        EXPECT_TRUE(creationLog.empty());
        Counter& first = scope.read(dependentProvider);
        Counter& second = scope.read(dependentProvider);
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(creationLog, (std::vector<QString> { "+base", "+dependent" }));
    }
    EXPECT_EQ(creationLog, (std::vector<QString> { "+base", "+dependent", "-dependent", "-base" }));
}

TEST(ProviderScope, OverridesBeforeFirstReadOnly)
{
    creationLog.clear();
    std::vector<QString> otherLog;
    // Declared before the scope and after its log, so it outlives the first and never writes to a
    // dead second. The scope hands out this very object, as the address check shows.
    Counter external(otherLog, "external");
    ProviderScope scope;
    scope.overrideWithValue(baseProvider, external);
    EXPECT_EQ(&scope.read(baseProvider), &external);
    scope.overrideWith(
        dependentProvider, [&otherLog](ProviderScope&) { return std::make_unique<Counter>(otherLog, "fake"); });
    EXPECT_EQ(scope.read(dependentProvider).name, QStringLiteral("fake"));
    // The base has been read by now, and swapping it would leave earlier readers with another
    // object than later ones.
    EXPECT_THROW(scope.overrideWithValue(baseProvider, external), std::logic_error);
    // Neither original factory ran; the replacement for the dependent one does not read the base
    // either.
    EXPECT_TRUE(creationLog.empty());
}

TEST(ProviderScope, AnEmptyOverrideBuildsTheOwnFactoryAndBuildingNothingIsRefused)
{
    creationLog.clear();
    {
        ProviderScope scope;
        // An empty function counts as no override, so the provider's own factory is used.
        scope.overrideWith(baseProvider, {});
        EXPECT_EQ(scope.read(baseProvider).name, QStringLiteral("base"));
        // A factory that returns null makes the read throw and leaves the provider unbuilt, so no
        // caller gets a reference to nothing.
        scope.overrideWith(dependentProvider, [](ProviderScope&) { return std::unique_ptr<Counter>(); });
        EXPECT_THROW(scope.read(dependentProvider), std::logic_error);
        EXPECT_FALSE(scope.isBuilt(dependentProvider));
    }
    EXPECT_EQ(creationLog, (std::vector<QString> { "+base", "-base" }));
}

TEST(ProviderScope, SelfDependencyIsReportedNotRecursed)
{
    ProviderScope scope;
    EXPECT_THROW(scope.read(loopProvider), std::logic_error);
}

TEST(ProviderScope, CurrentScopeFollowsInstalls)
{
    ProviderScope outer;
    ProviderScope inner;
    {
        // An install lasts as long as this object. When the inner one ends, the outer scope is
        // current again; when the outer one ends, none is.
        ProviderScope::Installed installOuter(outer);
        EXPECT_EQ(&ProviderScope::current(), &outer);
        {
            ProviderScope::Installed installInner(inner);
            EXPECT_EQ(&ProviderScope::current(), &inner);
        }
        EXPECT_EQ(&ProviderScope::current(), &outer);
    }
    EXPECT_FALSE(ProviderScope::hasCurrent());
}

namespace {

QCoro::Task<int> slowValue(std::chrono::milliseconds wait, int value)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(wait);
    co_await timer;
    co_return value;
}

QCoro::Task<int> slowFailure(std::chrono::milliseconds wait)
{
    // Waiting first makes the exception arrive from the event loop, after whileAlive has returned.
    co_await slowValue(wait, 0);
    throw std::runtime_error("falhou");
}

} // namespace

TEST(WhileAlive, DeliversToALiveOwner)
{
    QWidget owner;
    int received = 0;
    QString failure;
    whileAlive(
        &owner, slowValue(5ms, 7), [&](int value) { received = value; }, [](std::exception_ptr) {});
    whileAlive(
        &owner, slowFailure(5ms), [](int) {},
        [&](std::exception_ptr error) {
            // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach the
            // message.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        });
    // Both tasks run side by side, so the wait ends only when the value and the failure have both
    // arrived.
    ASSERT_TRUE(tests::waitUntil([&] { return received == 7 && !failure.isEmpty(); }));
    EXPECT_EQ(failure, QStringLiteral("falhou"));
}

TEST(WhileAlive, DropsTheResultWhenTheOwnerWasDestroyedMidRequest)
{
    auto* owner = new QWidget;
    // A child of the owner, deleted along with it, so a callback that ran too late would touch
    // freed memory.
    auto* label = new QWidget(owner);
    bool called = false;
    whileAlive(
        owner, slowValue(20ms, 1),
        [&called, label](int) {
            called = true;
            label->setWindowTitle(QStringLiteral("touching a dead widget would crash under ASan"));
        },
        [&called](std::exception_ptr) { called = true; });
    // The task's 20 ms timer cannot have fired yet, as the event loop has not run since the start.
    delete owner;
    // Let the task end after its owner is gone.
    tests::waitForTask(slowValue(60ms, 0));
    EXPECT_FALSE(called);
}
