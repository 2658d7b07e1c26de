// The notifications controller against the development service: polling on screen only, change signals,
// read marks, the attention queue, and a change of clinic while a refresh is on its way.

#include "core/api/api_call_log.h"
#include "core/auth/auth_notifier.h"
#include "core/notifications/notifications_controller.h"
#include "core/state/app_lifecycle.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// A window the test hides and shows.
class ScriptedLifecycle final : public AppLifecycle
{
public:
    bool inBackground() const override { return background; }
    // The flag is cleared before the announcement, so a listener that asks inBackground() in
    // response already finds the window shown.
    void comeBack()
    {
        background = false;
        announceShownAgain();
    }
    // Set directly to hide the window, which announces nothing: the controller has to ask for the
    // state when it is about to poll.
    bool background = false;
};

// Replaces the clock and the window state of the demo clinic's scope, so that polls come when a
// test moves the time and not while it waits.
class NotificationsControllerTest : public DemoClinicTest
{
protected:
    // The overrides are in place before controller() first reads the provider, so the controller
    // starts out with the manual clock and the scripted window.
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
    }

    // session() is called for its effect, ahead of the controller; its result is not needed here.
    NotificationsController& controller()
    {
        session();
        return scope().read(notificationsProvider);
    }
    // Counts the requests the service has recorded so far. Tests compare it before and after a
    // step, since the number grows through the whole test.
    int listRequests() { return int(service().requestsTo("GET", "/v1/notifications").size()); }
    // Without a socket address the controller polls at its own pace.
    void withoutRealtime() { service().replace("GET", "/v1/realtime", FakeAnswer::json(QJsonObject {})); }
    // Started, its first list in and the clinic's socket open and answered.
    void startWithLiveSocket(NotificationsController& notifications)
    {
        // An ASSERT in a helper leaves just the helper, so callers wrap this in
        // ASSERT_NO_FATAL_FAILURE to end the test as well. The demo data starts with two unread
        // notifications.
        notifications.ensureStarted();
        ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 1 && notifications.unreadCount() == 2; }));
        // An open connection is not enough: a ping at the service shows that the client is using
        // it. The events handled afterwards let the client take in what came back.
        ASSERT_TRUE(waitUntil([&] { return service().receivedFrames().contains("ping"); }));
        QCoreApplication::processEvents();
    }
    // Returns at once if no load is running, so it does not prove that one took place; tests check
    // the number of requests beside it.
    void settle(NotificationsController& notifications)
    {
        ASSERT_TRUE(waitUntil([&] { return !notifications.isLoading(); }));
    }
    // A null "read_at" is what marks a record as unread.
    static QJsonObject unread(const QString& id, const QString& type)
    {
        return QJsonObject { { "id", id }, { "type", type }, { "title", QString("Chamada " + id) },
            { "read_at", QJsonValue() } };
    }

    ManualClock clock;
    ScriptedLifecycle lifecycle;
};

TEST_F(NotificationsControllerTest, PollsEveryTwentySecondsOnlyWhileAWindowIsOnScreen)
{
    withoutRealtime();
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    // The second start must change nothing: one request is expected below, not two.
    notifications.ensureStarted();
    settle(notifications);
    EXPECT_EQ(listRequests(), 1);
    EXPECT_EQ(service().requestsTo("GET", "/v1/notifications").front().queryValue("limit"), "30");
    EXPECT_EQ(notifications.unreadCount(), 2);
    EXPECT_EQ(notifications.notifications().size(), 5);

    clock.advance(20s);
    settle(notifications);
    EXPECT_EQ(listRequests(), 2);

    lifecycle.background = true;
    // Three polling periods pass while hidden. The events are then handled so that a request sent
    // by mistake would have its chance to show up in the count.
    clock.advance(60s);
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequests(), 2);
    lifecycle.comeBack();
    settle(notifications);
    // The return asks once, not once for each of the three ticks that passed.
    EXPECT_EQ(listRequests(), 3);
}

TEST_F(NotificationsControllerTest, AChangeOnTheServiceRefreshesAtOnceAndALiveSocketSparesPolls)
{
    NotificationsController& notifications = controller();
    ASSERT_NO_FATAL_FAILURE(startWithLiveSocket(notifications));

    // The manual clock stands still here, so the refresh can come only from the change signal and
    // not from the timer.
    devService().store().create("notifications", unread("n-novo", "demo"));
    ASSERT_TRUE(waitUntil([&] { return notifications.unreadCount() == 3; }));
    // Read after the refresh is in, so that the signal's own request belongs to the starting
    // count.
    const int afterSignal = listRequests();

    // Within 30 s of the change signal the live socket makes the timer skip its poll.
    clock.advance(20s);
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequests(), afterSignal);

    // The socket drops: the timer polls on every tick again.
    service().closeWebSockets();
    // The service has closed its end; the events handled next let the client notice before the
    // tick. Otherwise it could still take the socket for live and skip the poll.
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 0; }));
    QCoreApplication::processEvents();
    clock.advance(20s);
    EXPECT_TRUE(waitUntil([&] { return listRequests() == afterSignal + 1; }));
}

// Hidden in the tray, the window asks nothing, not even on a change signal; shown again, it reads the change.
TEST_F(NotificationsControllerTest, AChangeSignalWhileTheWindowIsHiddenWaitsForItsReturn)
{
    NotificationsController& notifications = controller();
    ASSERT_NO_FATAL_FAILURE(startWithLiveSocket(notifications));
    const int before = listRequests();

    lifecycle.background = true;
    devService().store().create("notifications", unread("n-oculto", "demo"));
    // This wait is meant to run out. It lasts 1.5 s of real time, enough for a signal to arrive
    // and be acted on, while the manual clock does not move.
    EXPECT_FALSE(waitUntil([&] { return listRequests() > before; }, 1500ms)) << "nothing asked while hidden";
    EXPECT_EQ(notifications.unreadCount(), 2);
    lifecycle.comeBack();
    // The change missed while hidden is picked up by the return itself, without a tick of the
    // clock.
    EXPECT_TRUE(waitUntil([&] { return notifications.unreadCount() == 3; }));
}

// A change signal (or the panel opening) while a load is on its way is not lost with that load's answer.
TEST_F(NotificationsControllerTest, ARefreshAskedForDuringALoadLoadsAgainWhenItEnds)
{
    withoutRealtime();
    int calls = 0;
    // The second answer has one record more than the first, so the counts below tell which of the
    // two the controller ended up with.
    service().replace("GET", "/v1/notifications", [&calls](const RecordedRequest&) {
        ++calls;
        QJsonArray records { unread("n-1", "demo") };
        if (calls > 1)
            records.append(unread("n-2", "demo"));
        FakeAnswer answer
            = FakeAnswer::json(QJsonObject { { "notifications", records }, { "unread_count", records.size() } });
        // The delay on the first answer keeps its load open long enough for open() to fall into
        // it; the second may come at once.
        return calls == 1 ? answer.after(100ms) : answer;
    });
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    // Waiting for the request to reach the service makes sure that its answer is already settled
    // when the panel opens.
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    ASSERT_TRUE(notifications.isLoading());
    notifications.open();
    // The wish for a refresh is noted, not sent: two loads do not run side by side.
    EXPECT_EQ(calls, 1);

    // settle() has to span both loads. The follow-up must begin without an idle gap, or calls
    // could still be 1 at the next line.
    settle(notifications);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(notifications.unreadCount(), 2);
    EXPECT_EQ(notifications.notifications().size(), 2);
}

// A list asked for before a read mark and answered after it never brings the mark back as unread.
TEST_F(NotificationsControllerTest, AReadMarkDuringALoadIsNotUndoneByThatLoadsAnswer)
{
    withoutRealtime();
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    settle(notifications);
    ASSERT_EQ(notifications.unreadCount(), 2);

    // Two rounds, first one mark and then all of them. The second builds on the first: the unread
    // count goes from 2 to 1 and then to 0.
    for (const bool all : { false, true }) {
        const int before = listRequests();
        // The list is copied when the request arrives but answered 1.5 s later. A mark made in
        // between is therefore missing from the answer, which is the outdated list this test
        // needs.
        service().replace("GET", "/v1/notifications", [this](const RecordedRequest&) {
            // The service's own list, as it is when the request reaches it.
            QJsonArray records;
            int unreadCount = 0;
            for (const QJsonValue& record : devService().store().all("notifications")) {
                records.append(record);
                unreadCount += record.toObject().value("read_at").isNull() ? 1 : 0;
            }
            return FakeAnswer::json(QJsonObject { { "notifications", records }, { "unread_count", unreadCount } })
                .after(1500ms);
        });
        clock.advance(20s);
        // The request must be at the service, and its copy of the list taken, before the mark is
        // made. A mark that came first would already be in the answer.
        ASSERT_TRUE(waitUntil([&] { return listRequests() == before + 1; }));
        ASSERT_TRUE(notifications.isLoading());
        const int expected = all ? 0 : notifications.unreadCount() - 1;
        // Keeps the count at each change signal, because a mark undone for a moment and then
        // restored would not show in the final count.
        QList<int> counts;
        QObject::connect(
            &notifications, &Notifier::changed, &notifications, [&] { counts.append(notifications.unreadCount()); });
        // The returned task is not waited for, so the mark and the running load overlap.
        if (all)
            notifications.markAllRead();
        else
            notifications.markRead("1004");
        settle(notifications);
        // One request came from the tick and one follows the mark, since the first answer can no
        // longer be relied on.
        EXPECT_EQ(listRequests(), before + 2) << "asked again after the mark";
        EXPECT_EQ(notifications.unreadCount(), expected);
        // In the first round 1 is expected while the outdated answer says 2; had the controller
        // shown that 2 even once, it would be in counts.
        EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [&](int count) { return count <= expected; }))
            << "the mark never comes undone on screen";
        // The lambda refers to counts, which ends with this round, so the connection must not
        // outlive it.
        QObject::disconnect(&notifications, &Notifier::changed, &notifications, nullptr);
    }
}

TEST_F(NotificationsControllerTest, AttentionCallsOfTheFirstLoadAreNotQueuedLaterOnesOnce)
{
    withoutRealtime();
    // Created before the start, so it comes with the first load and counts as old, though it is
    // unread.
    devService().store().create("notifications", unread("a-antiga", "attention"));
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    settle(notifications);
    EXPECT_TRUE(notifications.pendingAttentions().isEmpty());

    devService().store().create("notifications", unread("a-nova", "attention"));
    devService().store().create("notifications", unread("c-1", "team_chat.nudge"));
    // Three ticks bring the same unread records three times; the queue must recognise them by then
    // and hold each once.
    for (int tick = 0; tick < 3; ++tick) {
        clock.advance(20s);
        settle(notifications);
    }
    ASSERT_EQ(notifications.pendingAttentions().size(), 1);
    EXPECT_EQ(notifications.pendingAttentions().front().value("id").toString(), "a-nova");
    // Nudges wait in a queue of their own and do not mix with the attention calls.
    EXPECT_EQ(notifications.pendingNudges().size(), 1);

    notifications.consumeAttention("a-nova");
    EXPECT_TRUE(notifications.pendingAttentions().isEmpty());
    // The entry leaves the queue at once, while the read mark travels on its own and has to be
    // waited for.
    EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/notifications/a-nova/read").empty(); }));
}

TEST_F(NotificationsControllerTest, ReadMarksLowerTheCountAtOnceAndAlwaysReachTheService)
{
    withoutRealtime();
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    settle(notifications);
    ASSERT_EQ(notifications.unreadCount(), 2);

    // Of these four calls, just the first lowers the count, from 2 to 1. The repeated mark, 1001
    // and the unknown 9999 leave it alone, yet each is still sent, as the request counts below
    // show.
    waitForTask(notifications.markRead("1004"));
    waitForTask(notifications.markRead("1004"));
    waitForTask(notifications.markRead("1001"));
    waitForTask(notifications.markRead("9999"));
    EXPECT_EQ(notifications.unreadCount(), 1);
    EXPECT_EQ(service().requestsTo("POST", "/v1/notifications/1004/read").size(), 2u);
    EXPECT_EQ(service().requestsTo("POST", "/v1/notifications/1001/read").size(), 1u);
    EXPECT_EQ(service().requestsTo("POST", "/v1/notifications/9999/read").size(), 1u);

    waitForTask(notifications.markAllRead());
    EXPECT_EQ(notifications.unreadCount(), 0);
    EXPECT_EQ(service().requestsTo("POST", "/v1/notifications/read-all").size(), 1u);
}

TEST_F(NotificationsControllerTest, ARefreshOfTheOldClinicIsDroppedAndTheNewClinicLoadsAtOnce)
{
    withoutRealtime();
    int calls = 0;
    service().replace("GET", "/v1/notifications", [&calls](const RecordedRequest&) {
        ++calls;
        // The first request belongs to the clinic being left; whatever comes later is answered
        // with the new clinic's record.
        const bool old = calls == 1;
        const QJsonObject record { { "id", old ? "antiga" : "nova" }, { "type", "demo" },
            { "title", old ? "Da clínica anterior" : "Da clínica nova" }, { "read_at", QJsonValue() } };
        FakeAnswer answer
            = FakeAnswer::json(QJsonObject { { "notifications", QJsonArray { record } }, { "unread_count", 1 } });
        // The old answer is held back so that it is still on its way when the clinic changes.
        return old ? answer.after(150ms) : answer;
    });
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    ASSERT_TRUE(notifications.isLoading());

    changeUser({ { "current_tenant_id", 77 }, { "tenant", QJsonObject { { "id", 77 } } } });
    // The old list is emptied as part of the change, before the new clinic's request has reached
    // the service.
    EXPECT_TRUE(notifications.notifications().isEmpty());
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(waitUntil([&] { return calls == 2 && !notifications.isLoading(); }));

    // Both answers are back; only the new clinic's list is held.
    const auto answered
        = [&] { return scope().read(apiCallLogProvider).entries().filter("GET /v1/notifications").size() == 2; };
    // Without this wait the late old answer could arrive after the checks, and a controller that
    // wrongly took it would pass.
    ASSERT_TRUE(waitUntil(answered));
    QCoreApplication::processEvents();
    ASSERT_EQ(notifications.notifications().size(), 1);
    EXPECT_EQ(notifications.notifications().front().value("id").toString(), "nova");
    // Changing the clinic starts the list afresh but does not stop the controller, unlike a
    // logout.
    EXPECT_TRUE(notifications.isStarted());
}

TEST_F(NotificationsControllerTest, LogoutStopsThePolling)
{
    withoutRealtime();
    NotificationsController& notifications = controller();
    notifications.ensureStarted();
    settle(notifications);
    waitForTask(session().logout());
    EXPECT_FALSE(notifications.isStarted());
    EXPECT_EQ(notifications.unreadCount(), 0);
    // No timer is left on the clock, so nothing can wake the controller later; moving the time by
    // three periods confirms it from the service's side.
    EXPECT_EQ(clock.pendingTimers(), 0);
    const int before = listRequests();
    clock.advance(60s);
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequests(), before);
}

} // namespace
