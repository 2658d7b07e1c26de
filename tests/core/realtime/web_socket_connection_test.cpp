// The realtime socket waits for Qt's TLS start on its thread instead of running it as it is made: it opens once that
// start has ended, with what was sent meanwhile; closed before, it ends and never opens.

#include "core/api/tls_start.h"
#include "core/realtime/web_socket_connection.h"

#include "service_fixture.h"
#include "wait_for.h"

using namespace oravela;
using namespace oravela::tests;

namespace {

class WebSocketConnectionTest : public ServiceTest
{
protected:
    QUrl address() { return QUrl(QStringLiteral("ws://127.0.0.1:%1/realtime").arg(service().port())); }
};

TEST_F(WebSocketConnectionTest, OpensOnceTheTlsStartHasEndedWithWhatWasSentMeanwhile)
{
    TlsStart tls;
    WebSocketConnection connection(address(), tls);
    EXPECT_TRUE(tls.hasBegun());
    EXPECT_FALSE(tls.isReady());
    connection.enviar(QStringLiteral("ping"));

    ASSERT_TRUE(waitUntil([this] { return service().receivedFrames().contains(u"ping"); }));
    EXPECT_TRUE(tls.isReady());
    EXPECT_EQ(service().webSocketCount(), 1);
}

TEST_F(WebSocketConnectionTest, ClosedBeforeTheTlsStartEndsItEndsAndNeverOpens)
{
    TlsStart tls;
    auto closed = std::make_unique<WebSocketConnection>(address(), tls);
    int ends = 0;
    closed->setHandlers({}, [&ends] { ++ends; });
    closed->fechar();
    EXPECT_EQ(ends, 1);

    // One made after it opens once the start has ended, after the closed one would have: by the time its frame
    // is in, that one would be open too.
    WebSocketConnection later(address(), tls);
    later.enviar(QStringLiteral("ping"));
    ASSERT_TRUE(waitUntil([this] { return service().receivedFrames().contains(u"ping"); }));
    EXPECT_EQ(service().webSocketCount(), 1);
    EXPECT_EQ(ends, 1);
    closed.reset();
}

TEST(TlsStartTest, RunsWhatWaitsOnceItEndsAtOnceAfterwardsAndNothingForAContextGone)
{
    TlsStart tls;
    QStringList ran;
    QObject first;
    auto gone = std::make_unique<QObject>();
    tls.whenReady(&first, [&ran] { ran.append(QStringLiteral("first")); });
    tls.whenReady(gone.get(), [&ran] { ran.append(QStringLiteral("gone")); });
    gone.reset();
    EXPECT_TRUE(ran.isEmpty());

    ASSERT_TRUE(waitUntil([&tls] { return tls.isReady(); }));
    EXPECT_EQ(ran, QStringList { QStringLiteral("first") });
    tls.whenReady(&first, [&ran] { ran.append(QStringLiteral("after")); });
    EXPECT_EQ(ran, (QStringList { QStringLiteral("first"), QStringLiteral("after") }));
}

} // namespace
