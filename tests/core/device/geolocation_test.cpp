/*
 * Checks how a position is obtained: whether permission is asked for, with which accuracy and time
 * limit the facility is read, and what follows a read that fails or never ends. The fixture
 * overrides the facility in an installed provider scope, so the free functions under test find the
 * fake without being handed it. Tests set the fake's fields, run a function and then look at what
 * the fake recorded. The hanging read is timed by a manual clock, and the last test reads the
 * provider with no override.
 */
#include "core/geo/geo_facility.h"
#include "core/geo/geolocation.h"
#include "core/state/notifier.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

#include "captured_warnings.h"
#include "manual_clock.h"
#include "wait_for.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace oravela::tests {
namespace {

// A position facility that answers what the test tells it and remembers what it was asked.
class FakeGeoFacility : public GeoFacility
{
public:
    // What a check reports, while answer is what a request returns. A request does not update this
    // field, so a later check still gives the old value.
    GeoPermission permission = GeoPermission::whileInUse;
    GeoPermission answer = GeoPermission::whileInUse;
    // Reads fail for the accuracies listed here.
    std::vector<GeoAccuracy> failing;
    std::optional<GeoPosition> lastKnown;
    GeoPosition position { -23.5505, -46.6333 };

    // Reads never answer, as a positioning service that does not run (they end only with the facility).
    bool hangs = false;

    int permissionRequests = 0;
    std::vector<std::pair<GeoAccuracy, std::chrono::milliseconds>> reads;

    // Ends the reads still hanging; they resume on the event loop, so the test waits for them to be done.
    void releaseHangingReads() { m_hold->release(); }
    // Reads suspended at this moment; it is back at zero once they have all resumed.
    int hanging = 0;

    GeoPermission checkPermission() override { return permission; }

    QCoro::Task<GeoPermission> requestPermission() override
    {
        ++permissionRequests;
        co_return answer;
    }

    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy accuracy, std::chrono::milliseconds timeLimit) override
    {
        // Recorded before the outcome is decided, so failed and hanging reads count too. The tests
        // tell a second attempt by this.
        reads.emplace_back(accuracy, timeLimit);
        // An exception thrown inside a coroutine is kept in its task and comes out where the
        // caller awaits it, not at the call.
        if (std::find(failing.begin(), failing.end(), accuracy) != failing.end())
            throw std::runtime_error("time-out");
        if (hangs) {
            ++hanging;
            const QPointer<Hold> hold(m_hold.get());
            // Suspends until release() sends the signal. What follows is a throw, so a read that
            // ends late ends as a failure and not with a position.
            co_await qCoro(hold.data(), &Notifier::changed);
            --hanging;
            throw std::runtime_error("the facility went away");
        }
        co_return position;
    }

    std::optional<GeoPosition> lastKnownPosition() override { return lastKnown; }

private:
    class Hold : public Notifier
    {
    public:
        void release() { notifyChanged(); }
    };
    std::unique_ptr<Hold> m_hold = std::make_unique<Hold>();
};

class GeolocationTest : public ::testing::Test
{
protected:
    // Runs after all members are built, so the override goes into a scope that is already
    // installed.
    GeolocationTest() { m_scope.overrideWithValue(geoFacilityProvider, static_cast<GeoFacility&>(m_fake)); }

    // The order matters at the end: the scope is uninstalled first, then destroyed, and the fake
    // it refers to goes last.
    FakeGeoFacility m_fake;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
};

TEST_F(GeolocationTest, PermissionDecidesWhetherToRead)
{
    struct Case
    {
        const char* name;
        GeoPermission permission;
        GeoPermission answer;
        int requests;
        bool position;
    };
    // Where no request is expected, the answer contradicts the expected result: "denied forever"
    // would be granted and "while in use" refused. A needless request that was obeyed would thus
    // show in the position as well as in the count.
    const Case cases[] = {
        { "denied, then refused", GeoPermission::denied, GeoPermission::denied, 1, false },
        { "denied, then forever", GeoPermission::denied, GeoPermission::deniedForever, 1, false },
        { "denied, then granted", GeoPermission::denied, GeoPermission::whileInUse, 1, true },
        { "denied forever", GeoPermission::deniedForever, GeoPermission::whileInUse, 0, false },
        { "while in use", GeoPermission::whileInUse, GeoPermission::denied, 0, true },
        { "always", GeoPermission::always, GeoPermission::denied, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_fake.permission = c.permission;
        m_fake.answer = c.answer;
        // One fake serves all the cases, so its records are cleared before each.
        m_fake.permissionRequests = 0;
        m_fake.reads.clear();
        const std::optional<GeoPosition> result = waitForTask(getCurrentGeoPosition());
        EXPECT_EQ(m_fake.permissionRequests, c.requests);
        EXPECT_EQ(result.has_value(), c.position);
        if (c.position) {
            EXPECT_EQ(*result, m_fake.position);
            ASSERT_EQ(m_fake.reads.size(), 1u);
            EXPECT_EQ(m_fake.reads[0].first, GeoAccuracy::high);
            EXPECT_EQ(m_fake.reads[0].second, std::chrono::seconds(15));
        } else {
            EXPECT_TRUE(m_fake.reads.empty());
        }
    }
}

TEST_F(GeolocationTest, FailedPreciseReadFallsBack)
{
    // Differs from the fake's own position, so the result shows which way it came.
    const GeoPosition cached { -22.9068, -43.1729 };
    m_fake.failing = { GeoAccuracy::high };
    m_fake.lastKnown = cached;

    EXPECT_EQ(waitForTask(getCurrentGeoPosition()), cached);
    // One read: the cached position answers right after the precise read fails, without a medium
    // one.
    EXPECT_EQ(m_fake.reads.size(), 1u);

    // A fresh position never takes the cached one: it reads again with medium accuracy.
    m_fake.reads.clear();
    EXPECT_EQ(waitForTask(getFreshGeoPosition()), m_fake.position);
    ASSERT_EQ(m_fake.reads.size(), 2u);
    EXPECT_EQ(m_fake.reads[1].first, GeoAccuracy::medium);

    // Nothing cached: the medium read too; when that fails as well the answer is none.
    m_fake.lastKnown.reset();
    m_fake.failing = { GeoAccuracy::high, GeoAccuracy::medium };
    EXPECT_EQ(waitForTask(getCurrentGeoPosition()), std::nullopt);
}

TEST_F(GeolocationTest, AFacilityThatNeverAnswersIsGivenUpAtEachReadsLimit)
{
    ManualClock clock;
    // The reads' limits run on the scope's clock, so it is replaced before the reading starts.
    m_scope.overrideWithValue<AppClock>(appClockProvider, clock);
    m_fake.hangs = true;
    // The outer optional is filled when the reading ends and the inner one is its answer, which
    // tells "ended with none" from "not ended yet". It is shared so that the running coroutine
    // keeps it alive too.
    const auto result = std::make_shared<std::optional<std::optional<GeoPosition>>>();
    // The result is passed as a parameter, which is copied into the coroutine's frame; a capture
    // would live in the lambda object, gone at the end of this statement. The returned task is
    // dropped and the coroutine runs on without it.
    [](std::shared_ptr<std::optional<std::optional<GeoPosition>>> out) -> QCoro::Task<> {
        QCoro::Task<std::optional<GeoPosition>> reading = getFreshGeoPosition();
        std::optional<GeoPosition> read = co_await std::move(reading);
        *out = std::move(read);
    }(result);
    ASSERT_TRUE(waitUntil([this] { return m_fake.reads.size() == 1; }));
    clock.advance(std::chrono::seconds(15) - std::chrono::milliseconds(1));
    EXPECT_EQ(m_fake.reads.size(), 1u) << "the precise read has its whole limit";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([this] { return m_fake.reads.size() == 2; })) << "then the coarse one";
    EXPECT_EQ(m_fake.reads[1].first, GeoAccuracy::medium);
    EXPECT_FALSE(result->has_value());
    // The second read has a limit of its own, counted from its start, so giving up takes 15 + 15 =
    // 30 seconds in all.
    clock.advance(std::chrono::seconds(15));
    ASSERT_TRUE(waitUntil([result] { return result->has_value(); }));
    EXPECT_EQ(**result, std::nullopt);
    // An answer after the limit changes nothing.
    m_fake.releaseHangingReads();
    // Both abandoned reads are still suspended, so the count has to fall from 2 to 0 before the
    // result is looked at again. They also use the fake when they resume, so they must be done
    // before it is destroyed.
    ASSERT_TRUE(waitUntil([this] { return m_fake.hanging == 0; }));
    EXPECT_EQ(**result, std::nullopt);
}

TEST_F(GeolocationTest, GrantedPositionNeverAsks)
{
    m_fake.permission = GeoPermission::denied;
    // The fake would grant a request, since answer is whileInUse by default; none as the result
    // means the function stopped at the check.
    EXPECT_EQ(waitForTask(getGrantedGeoPosition()), std::nullopt);
    EXPECT_EQ(m_fake.permissionRequests, 0);
    EXPECT_TRUE(m_fake.reads.empty());

    m_fake.permission = GeoPermission::always;
    EXPECT_EQ(waitForTask(getGrantedGeoPosition()), m_fake.position);
    ASSERT_EQ(m_fake.reads.size(), 1u);
    EXPECT_EQ(m_fake.reads[0].first, GeoAccuracy::low);
    EXPECT_EQ(m_fake.reads[0].second, std::chrono::seconds(10));

    // Low accuracy alone fails here: the fake would still answer a medium or high read, and the
    // result is none all the same.
    m_fake.failing = { GeoAccuracy::low };
    EXPECT_EQ(waitForTask(getGrantedGeoPosition()), std::nullopt);
}

} // namespace

// The system's facility lives in data/positioning.so, loaded the first time it is read.
TEST(GeoFacilityProvider, TheSystemFacilityComesFromThePositioningLibrary)
{
    // In place before the provider is read, so that warnings logged while the library loads are
    // caught.
    const CapturedWarnings captured;
    ProviderScope scope;
    ProviderScope::Installed installed(scope);
    GeoFacility& facility = scope.read(geoFacilityProvider);
    // typeid on a reference to a polymorphic type gives the object's real type. The form of its
    // name depends on the compiler, so the class name is searched for inside it.
    EXPECT_NE(std::string(typeid(facility).name()).find("QtGeoFacility"), std::string::npos) << typeid(facility).name();
    EXPECT_TRUE(CapturedWarnings::texts().filter(QStringLiteral("positioning.so")).isEmpty())
        << CapturedWarnings::texts().join(u'\n').toStdString();
}

} // namespace oravela::tests
