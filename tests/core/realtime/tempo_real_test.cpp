// The realtime hub against the fake service's WebSocket, with the clock moved by hand: opening on the first
// listener, ping/pong and the alive window, change signals, drops and reconnection, the address checks.

#include "core/api/notification/notification_api.h"
#include "core/auth/auth_notifier.h"
#include "core/realtime/clinic_realtime.h"
#include "core/realtime/escuta_tempo_real.h"
#include "core/realtime/realtime_address.h"
#include "core/realtime/tempo_real.h"
#include "core/state/provider_scope.h"

#include "manual_clock.h"
#include "service_fixture.h"
#include "stalled_listener.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Two kinds of time meet here: the hub's timers follow the manual clock and move only with
// advance(), while the socket and the requests run on the real event loop, which waitUntil turns.
class TempoRealTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the address below needs the port of the running service.
        ServiceTest::SetUp();
        answerAddress(QStringLiteral("ws://127.0.0.1:%1/realtime").arg(service().port()));
    }

    void answerAddress(const QString& url)
    {
        // An empty url is sent as a JSON null, which is how the service says there is no address.
        service().replace(
            "GET", "/v1/realtime", FakeAnswer::json(QJsonObject { { "url", url.isEmpty() ? QJsonValue() : url } }));
    }

    TempoReal& hub()
    {
        // Made on first use, so a test can change the address answer before anything is opened.
        if (!m_hub) {
            // The hub gets a function rather than an address: it asks again at each opening, so a
            // changed answer takes effect on the next try.
            m_hub = std::make_unique<TempoReal>([] { return readProvider(notificationApiProvider).getRealtimeUrl(); },
                scope().read(conectarTempoRealProvider), clock, service().origin());
        }
        return *m_hub;
    }

    // Counts the hub's attempts to open, since each starts by asking for the address.
    int addressRequests() { return int(service().requestsTo("GET", "/v1/realtime").size()); }

    // Waits for the socket and its first pong.
    void connectAndPong()
    {
        ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 1; }));
        ASSERT_TRUE(waitUntil([&] { return hub().vivo(); }));
    }

    // Declared before m_hub, so the hub is destroyed first and never outlives the clock its timers
    // use.
    ManualClock clock;
    std::unique_ptr<TempoReal> m_hub;
};

TEST_F(TempoRealTest, OpensOnTheFirstListenerOnlyAndPingsAtOnce)
{
    TempoReal& realtime = hub();
    // Gives a queued opening the chance to run; without it the zero below would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(addressRequests(), 0);
    EXPECT_FALSE(realtime.vivo());

    int calls = 0;
    // ouvir returns a function that ends the listening when called.
    const auto cancel = realtime.ouvir([&] { ++calls; });
    connectAndPong();
    EXPECT_EQ(service().receivedFrames().first(), "ping");

    const auto second = realtime.ouvir([] {});
    QCoreApplication::processEvents();
    EXPECT_EQ(addressRequests(), 1);
    EXPECT_EQ(service().webSocketCount(), 1);
}

TEST_F(TempoRealTest, AHeldHubTakesListenersButOpensOnlyWhenLetGo)
{
    TempoReal& realtime = hub();
    realtime.setHeld(true);
    int calls = 0;
    // Registered while held, this listener must still be served after the release, without asking
    // again.
    const auto cancel = realtime.ouvir([&] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(addressRequests(), 0);

    realtime.setHeld(false);
    connectAndPong();
    service().sendFrame("mudou");
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
    EXPECT_EQ(addressRequests(), 1);
}

TEST_F(TempoRealTest, EachExactChangeFrameReachesEveryListenerAndOtherFramesAreIgnored)
{
    int first = 0;
    int second = 0;
    const auto a = hub().ouvir([&] { ++first; });
    const auto b = hub().ouvir([&] { ++second; });
    connectAndPong();

    // Three of the seven frames match exactly, the first and the last two. Another case or a space
    // at either end makes a frame something else, so both counters stop at 3.
    for (const char* frame : { "mudou", "Mudou", "PONG", "pong ", " mudou", "mudou", "mudou" })
        service().sendFrame(frame);
    ASSERT_TRUE(waitUntil([&] { return first == 3 && second == 3; }));
    // Nothing more arrives for the frames that were not exactly "mudou".
    service().sendFrame("pong");
    ASSERT_TRUE(waitUntil([&] { return service().receivedFrames().size() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 3);

    a();
    service().sendFrame("mudou");
    // The second listener's fourth call proves that the frame arrived, so a first still at 3 means
    // its cancel worked.
    ASSERT_TRUE(waitUntil([&] { return second == 4; }));
    EXPECT_EQ(first, 3);
}

TEST_F(TempoRealTest, AliveForFortySecondsAfterTheLastPongAndPingsEveryTwentyFive)
{
    const auto cancel = hub().ouvir([] {});
    connectAndPong();
    // From here the pong received at the start remains the last one, and the alive window runs
    // from it.
    service().setAnswerPings(false);

    // The limit is exact: at 39,999 ms the hub is alive, and at 40,000 ms it no longer is.
    clock.advance(39'999ms);
    EXPECT_TRUE(hub().vivo());
    clock.advance(1ms);
    EXPECT_FALSE(hub().vivo());
    // The timer sent a ping at 25 s that nobody answered.
    EXPECT_TRUE(waitUntil([&] { return service().receivedFrames().size() == 2; }));

    service().setAnswerPings(true);
    // The clock reaches 50 s, when the next ping is due; its pong makes the same socket alive
    // again.
    clock.advance(10s);
    EXPECT_TRUE(waitUntil([&] { return hub().vivo(); }));
}

TEST_F(TempoRealTest, AServerCloseReconnectsAfterFifteenSecondsWhileSomebodyListens)
{
    int calls = 0;
    const auto cancel = hub().ouvir([&] { ++calls; });
    connectAndPong();

    service().closeWebSockets();
    ASSERT_TRUE(waitUntil([&] { return !hub().isConnected(); }));
    // The clock hasn't moved, so the last pong is still fresh: a drop ends the alive state at once
    // instead of waiting out the 40 s.
    EXPECT_FALSE(hub().vivo());
    EXPECT_TRUE(hub().reconnectPending());

    clock.advance(14'999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(addressRequests(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return hub().isConnected() && hub().vivo(); }));
    EXPECT_EQ(addressRequests(), 2);

    // The listener registered before the drop is carried over to the new socket.
    service().sendFrame("mudou");
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
}

TEST_F(TempoRealTest, ASocketWhoseHandshakeNeverEndsIsDroppedAfterFifteenSecondsAndTriedAgain)
{
    StalledListener stalled(StalledListener::Mode::NeverRead);
    ASSERT_TRUE(stalled.isListening());
    answerAddress(QStringLiteral("ws://127.0.0.1:%1/realtime").arg(stalled.origin().port()));
    const auto cancel = hub().ouvir([] {});
    // isConnected() is already true while the handshake is pending, so it says that there is a
    // socket, not that it works; vivo() needs a pong.
    ASSERT_TRUE(waitUntil([&] { return hub().isConnected(); }));

    clock.advance(14'999ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hub().isConnected());
    EXPECT_FALSE(hub().reconnectPending());
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !hub().isConnected() && hub().reconnectPending(); }));

    // Changed before the delay runs out, so that the next try reaches the fake service.
    answerAddress(QStringLiteral("ws://127.0.0.1:%1/realtime").arg(service().port()));
    clock.advance(TempoReal::reconnectDelay);
    connectAndPong();
    EXPECT_EQ(addressRequests(), 2);
}

TEST_F(TempoRealTest, ADropWithNobodyListeningWaitsForTheNextListener)
{
    auto cancel = hub().ouvir([] {});
    connectAndPong();
    cancel();
    service().closeWebSockets();
    ASSERT_TRUE(waitUntil([&] { return !hub().isConnected(); }));
    // Reconnecting is only for listeners: with none left, no timer is started.
    EXPECT_FALSE(hub().reconnectPending());

    // A new listener opens right away, without the clock being moved.
    const auto again = hub().ouvir([] {});
    EXPECT_TRUE(waitUntil([&] { return hub().isConnected(); }));
    EXPECT_EQ(addressRequests(), 2);
}

TEST_F(TempoRealTest, NoAddressMeansNoSocketAndNoRetryUntilTheNextListener)
{
    answerAddress({});
    const auto first = hub().ouvir([] {});
    // Waiting for the request alone would be too early: isOpening() turns false once the answer
    // has been handled.
    ASSERT_TRUE(waitUntil([&] { return addressRequests() == 1 && !hub().isOpening(); }));
    EXPECT_FALSE(hub().isConnected());
    EXPECT_FALSE(hub().reconnectPending());

    const auto second = hub().ouvir([] {});
    EXPECT_TRUE(waitUntil([&] { return addressRequests() == 2; }));
}

TEST_F(TempoRealTest, AnAddressOnAnotherHostOrAFailedRequestIsRetriedLater)
{
    // The port is right and the host is not. Unlike a missing address, a refused one leaves a
    // retry pending.
    answerAddress(QStringLiteral("ws://192.0.2.10:%1/realtime").arg(service().port()));
    const auto cancel = hub().ouvir([] {});
    ASSERT_TRUE(waitUntil([&] { return hub().reconnectPending(); }));
    EXPECT_FALSE(hub().isConnected());

    service().replace("GET", "/v1/realtime", FakeAnswer::json(QJsonObject {}, 500));
    clock.advance(15s);
    // The failed request must set the retry again, or the third attempt below would never come.
    ASSERT_TRUE(waitUntil([&] { return addressRequests() == 2 && hub().reconnectPending(); }));

    answerAddress(QStringLiteral("ws://127.0.0.1:%1/realtime").arg(service().port()));
    clock.advance(15s);
    connectAndPong();
}

TEST_F(TempoRealTest, DisposeClosesTheSocketAndSilencesListeners)
{
    int calls = 0;
    const auto cancel = hub().ouvir([&] { ++calls; });
    connectAndPong();

    // No events run between the frame and dispose(), so this frame is still on its way and must
    // not reach the listener.
    service().sendFrame("mudou");
    hub().dispose();
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    // The last pong still counts until it is 40 s old; a new listener opens nothing.
    EXPECT_TRUE(hub().vivo());
    const auto late = hub().ouvir([&] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(addressRequests(), 1);
    // Neither a ping nor a reconnect timer may survive dispose().
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(TempoRealTest, AListenerPollsAtMostEveryThirtySecondsWhileTheSocketIsAlive)
{
    int changes = 0;
    EscutaTempoReal escuta(hub(), [&] { ++changes; });
    // There is no live socket yet, so the answer is yes, and that yes starts the 30 s count.
    EXPECT_TRUE(escuta.deveConsultar());
    connectAndPong();

    service().sendFrame("mudou");
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_FALSE(escuta.deveConsultar());
    clock.advance(10s);
    EXPECT_FALSE(escuta.deveConsultar());
    // 10 s and 21 s make 31 s since the last yes, past the 30 s limit.
    clock.advance(21s);
    EXPECT_TRUE(hub().vivo());
    EXPECT_TRUE(escuta.deveConsultar());
    // Asking changes the state: the yes just above counts as a poll, so a second question at the
    // same moment gets no.
    EXPECT_FALSE(escuta.deveConsultar());

    // Without a live socket every tick of the owner polls.
    service().closeWebSockets();
    ASSERT_TRUE(waitUntil([&] { return !hub().vivo(); }));
    EXPECT_TRUE(escuta.deveConsultar());
    EXPECT_TRUE(escuta.deveConsultar());
}

TEST(RealtimeAddress, OnlySecureOnTheServiceHostOrPlainOnALoopbackService)
{
    struct Case
    {
        const char* address;
        const char* origin;
        bool allowed;
    };
    // A secure address needs the service's exact host, though its port may differ, and user
    // information in it is refused. A plain one passes only when the service itself is on a
    // loopback host, and the hosts must match as written: localhost and its numeric form count as
    // different.
    const Case cases[] = {
        { "wss://api.oravela.dev/realtime", "https://api.oravela.dev", true },
        { "wss://api.oravela.dev:8443/rt?t=1", "https://api.oravela.dev", true },
        { "ws://api.oravela.dev/realtime", "https://api.oravela.dev", false },
        { "wss://evil.example/realtime", "https://api.oravela.dev", false },
        { "wss://api.oravela.dev.evil.example/rt", "https://api.oravela.dev", false },
        { "wss://user@api.oravela.dev/rt", "https://api.oravela.dev", false },
        { "https://api.oravela.dev/realtime", "https://api.oravela.dev", false },
        { "ws://127.0.0.1:8787/realtime", "http://127.0.0.1:8787", true },
        { "ws://localhost:9000/realtime", "http://localhost:8787", true },
        { "ws://127.0.0.1:8787/realtime", "http://localhost:8787", false },
        { "not a url", "https://api.oravela.dev", false },
    };
    for (const Case& c : cases) {
        // Strict parsing keeps Qt from repairing a malformed address into one that could pass.
        EXPECT_EQ(realtimeAddressAllowed(QUrl(c.address, QUrl::StrictMode), QUrl(c.origin)), c.allowed) << c.address;
    }
}

} // namespace

TEST_F(TempoRealTest, AClinicChangeClosesTheOldSocketAndWithoutAClinicNothingOpens)
{
    AuthNotifier& auth = scope().read(authProvider);
    // This test goes through the providers, where the hub belongs to the current clinic, and
    // leaves the fixture's own hub() unused.
    ClinicRealtime& realtime = scope().read(tempoRealProvider);
    int calls = 0;
    const auto signedOut = realtime.atual().ouvir([&] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(addressRequests(), 0) << "no clinic, no socket";
    EXPECT_FALSE(realtime.atual().isOpening() || realtime.atual().isConnected());

    const auto user = [](int clinic) {
        return QJsonObject { { "id", 1 }, { "tenant", QJsonObject { { "id", clinic } } } };
    };
    auth.updateUser(user(7));
    // A guarded pointer, because the clinic change below may delete this hub; first then reads as
    // null.
    const QPointer<TempoReal> first(&realtime.atual());
    const auto listening = first->ouvir([&] { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 1 && first && first->vivo(); }));
    // Only the name differs, so the user changes while the clinic id stays 7.
    QJsonObject renamed = user(7);
    renamed.insert("name", "Ana");
    auth.updateUser(renamed);
    EXPECT_EQ(&realtime.atual(), first.data()) << "the same clinic keeps its hub";

    auth.updateUser(user(8));
    EXPECT_NE(&realtime.atual(), first.data());
    // Both outcomes are fine: the old hub already deleted, or disposed and waiting for deletion.
    EXPECT_TRUE(!first || first->isDisposed());
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 0; }));
    service().sendFrame("mudou");
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "listeners of the old hub hear nothing more";
}
