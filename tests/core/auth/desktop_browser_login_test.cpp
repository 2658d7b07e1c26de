// The system-browser login's loopback callback, spoken to as a browser would.

#include "core/auth/desktop_browser_login.h"

#include "wait_for.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Runs real sign-in attempts and plays the browser's part over plain TCP. The fixture's opener
// records the URL instead of showing it, and the port and state in its query tell RawClient where
// to connect and what to send. start launches signIn without blocking, and its Attempt is filled
// in when the coroutine ends. A test must therefore copy lastOpened into the attempt before it
// asks for the port or state.
struct HttpReply
{
    int status = 0; // 0: the connection closed without an answer
    QByteArray body;
};

// One request on its own connection, answered or closed.
class RawClient
{
public:
    // A fresh socket reports error -1 (UnknownSocketError), so another value means the connection
    // failed and the wait ends before its 2 s are up. The constructor does not report failure;
    // callers ask isConnected().
    explicit RawClient(quint16 port, const QHostAddress& host = QHostAddress::LocalHost)
    {
        m_socket.connectToHost(host, port);
        waitUntil([&] { return m_socket.state() == QAbstractSocket::ConnectedState || m_socket.error() != -1; }, 2s);
    }
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    HttpReply get(const QByteArray& target) { return send("GET " + target + " HTTP/1.1"); }

    // Sends the request line as given, so malformed ones can be tested too. The reply counts as
    // complete when the peer closes the connection; no Content-Length is read.
    HttpReply send(const QByteArray& requestLine)
    {
        m_socket.write(requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray received;
        waitUntil(
            [&] {
                received += m_socket.readAll();
                return m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            3s);
        // Takes what is still buffered when the wait ends, also when it ended by running out of
        // time.
        received += m_socket.readAll();
        HttpReply reply;
        const qsizetype headerEnd = received.indexOf("\r\n\r\n");
        // Without a full header block the reply keeps status 0, which tests read as "closed
        // without an answer".
        if (headerEnd < 0)
            return reply;
        // "HTTP/1.1 200 OK" split at blanks gives "200" at index 1. The body then starts 4 bytes
        // after headerEnd, past the blank line's two CRLFs.
        reply.status = received.split(' ').value(1).toInt();
        reply.body = received.mid(headerEnd + 4);
        return reply;
    }

private:
    QTcpSocket m_socket;
};

// One signIn call whose result is captured when it ends.
struct Attempt
{
    // Not filled by start. While it is empty, port() yields 0 and state() an empty array.
    QUrl opened;
    // Needed beside result, because an empty result alone could mean either "still waiting" or
    // "ended with nothing".
    bool ended = false;
    std::optional<DesktopBrowserLoginResult> result;

    quint16 port() const { return quint16(QUrlQuery(opened).queryItemValue("desktop_port").toUInt()); }
    QByteArray state() const { return QUrlQuery(opened).queryItemValue("desktop_state").toLatin1(); }
};

// The lambda captures nothing and takes the task and the attempt as parameters, since a coroutine
// keeps its parameters in its own frame while captures would die with the temporary lambda. The
// shared pointer keeps the Attempt alive until the coroutine has written to it. Tests read
// lastOpened straight after this returns, so they rely on signIn calling the opener before it
// first suspends.
std::shared_ptr<Attempt> start(DesktopBrowserLogin& login, const QString& path = "/login")
{
    auto attempt = std::make_shared<Attempt>();
    [](QCoro::Task<std::optional<DesktopBrowserLoginResult>> task, std::shared_ptr<Attempt> into) -> QCoro::Task<> {
        auto awaitedResult = co_await std::move(task);
        into->result = std::move(awaitedResult);
        into->ended = true;
    }(login.signIn(path), attempt);
    return attempt;
}

class BrowserLoginTest : public ::testing::Test
{
protected:
    // The opener captures the fixture, so the returned object must not outlive the test. The URL
    // is recorded even when browserOpens is false.
    DesktopBrowserLogin login(std::chrono::milliseconds timeout = 10s, bool browserOpens = true)
    {
        return DesktopBrowserLogin({ QUrl("https://painel.oravela.dev"),
            [this, browserOpens](const QUrl& url) {
                lastOpened = url;
                return browserOpens;
            },
            timeout });
    }
    // Holds the latest URL only; the next start overwrites it.
    QUrl lastOpened;
};

} // namespace

TEST_F(BrowserLoginTest, OpensTheDashboardWithPortAndRandomState)
{
    DesktopBrowserLogin browser = login();
    auto first = start(browser, "/cadastro");
    // Copied now because the second start replaces lastOpened.
    const QUrl firstUrl = lastOpened;
    auto second = start(browser);
    first->opened = firstUrl;
    second->opened = lastOpened;
    EXPECT_EQ(firstUrl.host(), "painel.oravela.dev");
    EXPECT_EQ(firstUrl.path(), "/cadastro");
    EXPECT_EQ(second->opened.path(), "/login");
    // The state is exactly 24 lower-case hexadecimal digits, and two attempts on the same object
    // must get different ones.
    const QRegularExpression hex24("^[0-9a-f]{24}$");
    EXPECT_TRUE(hex24.match(QString::fromLatin1(first->state())).hasMatch()) << first->state().toStdString();
    EXPECT_NE(first->state(), second->state());
    EXPECT_NE(first->port(), 0);
    // One cancel has to leave both attempts ended, and the first without a result.
    browser.cancel();
    EXPECT_TRUE(waitUntil([&] { return first->ended && second->ended; }));
    EXPECT_FALSE(first->result.has_value());
}

// Anything but the one callback with this attempt's state and a token gets an error page and changes
// nothing; the right one ends the wait.
TEST_F(BrowserLoginTest, AcceptsOnlyTheCallbackWithItsStateAndAToken)
{
    DesktopBrowserLogin browser = login();
    auto attempt = start(browser);
    attempt->opened = lastOpened;
    const QByteArray state = attempt->state();

    // Most rows spoil one thing in a callback that would otherwise be accepted. %63 is "c", so
    // that path would match if it were decoded first; 404 shows that it must match as sent. In
    // "token=abc?state=" the second question mark belongs to the token's value, so the request
    // carries no state at all.
    const struct
    {
        const char* name;
        QByteArray target;
        int status;
        const char* page;
    } refused[] = {
        { "wrong state", "/callback?token=abc&state=" + QByteArray(24, 'f'), 400, "Não foi possível concluir o login" },
        { "no state", "/callback?token=abc", 400, "Não foi possível concluir o login" },
        { "empty token", "/callback?token=&state=" + state, 400, "Não foi possível concluir o login" },
        { "a token with a blank", "/callback?token=a%20b&state=" + state, 400, "Não foi possível concluir o login" },
        { "a token with a line break", "/callback?token=a%0D%0Ab&state=" + state, 400,
            "Não foi possível concluir o login" },
        { "a token with markup", "/callback?token=%3Cscript%3E&state=" + state, 400,
            "Não foi possível concluir o login" },
        { "a token too long", "/callback?token=" + QByteArray(9000, 'a') + "&state=" + state, 400,
            "Não foi possível concluir o login" },
        { "no token", "/callback?state=" + state, 400, "Feche esta aba e tente novamente pelo aplicativo." },
        { "other path", "/favicon.ico", 404, "" },
        { "callback under another path", "/x/callback?token=abc&state=" + state, 404, "" },
        { "encoded callback path", "/%63allback?token=abc&state=" + state, 404, "" },
        { "state given twice", "/callback?token=abc&state=" + QByteArray(24, 'f') + "&state=" + state, 400,
            "Não foi possível concluir o login" },
        { "the right state twice", "/callback?token=abc&state=" + state + "&state=" + state, 400,
            "Não foi possível concluir o login" },
        { "token given twice", "/callback?token=abc&token=evil&state=" + state, 400,
            "Não foi possível concluir o login" },
        { "a tenant with a line break", "/callback?token=abc&state=" + state + "&tenant=3%0D%0Ax", 400,
            "Não foi possível concluir o login" },
        { "a state glued on another value", "/callback?token=abc?state=" + state, 400,
            "Não foi possível concluir o login" },
    };
    // One attempt serves the whole table, each row on its own connection, so a row also shows that
    // the listener survived the refusals before it.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        RawClient client(attempt->port());
        const HttpReply reply = client.get(c.target);
        EXPECT_EQ(reply.status, c.status);
        // An empty page text is contained in every body, so the 404 rows check the status alone.
        EXPECT_TRUE(QString::fromUtf8(reply.body).contains(QString::fromUtf8(c.page)));
        EXPECT_FALSE(attempt->ended);
    }
    // Only GET in origin form: another method, an address naming a host or another protocol is no callback.
    const struct
    {
        const char* name;
        QByteArray requestLine;
        int status;
    } notCallbacks[] = {
        { "POST", "POST /callback?token=abc&state=" + state + " HTTP/1.1", 405 },
        { "absolute form", "GET http://evil.example/callback?token=abc&state=" + state + " HTTP/1.1", 400 },
        { "authority of its own", "GET //evil.example/callback?token=abc&state=" + state + " HTTP/1.1", 400 },
        { "no protocol", "GET /callback?token=abc&state=" + state, 400 },
        { "another protocol", "GET /callback?token=abc&state=" + state + " RTSP/1.0", 400 },
        { "lower-case method", "get /callback?token=abc&state=" + state + " HTTP/1.1", 405 },
    };
    // Uses send because get fixes both the method and the protocol version. A wrong method gives
    // 405, a malformed target or protocol 400.
    for (const auto& c : notCallbacks) {
        SCOPED_TRACE(c.name);
        RawClient client(attempt->port());
        EXPECT_EQ(client.send(c.requestLine).status, c.status);
        EXPECT_FALSE(attempt->ended);
    }

    RawClient client(attempt->port());
    // "%2B" must arrive decoded, so "tok%2B1" becomes "tok+1". No unit is sent, which must give
    // nullopt and not an empty text.
    const HttpReply reply = client.get("/callback?token=tok%2B1&state=" + state + "&tenant=3");
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(QString::fromUtf8(reply.body).contains("Login concluído"));
    EXPECT_TRUE(QString::fromUtf8(reply.body).contains("Você já pode voltar ao aplicativo Oravela."));
    // The page reaching the client does not prove that the coroutine has resumed, so the end is
    // waited for separately.
    ASSERT_TRUE(waitUntil([&] { return attempt->ended; }));
    ASSERT_TRUE(attempt->result.has_value());
    EXPECT_EQ(attempt->result->token, "tok+1");
    EXPECT_EQ(attempt->result->tenant, "3");
    EXPECT_EQ(attempt->result->unit, std::nullopt);

    // The listener is gone once the login ended.
    EXPECT_FALSE(RawClient(attempt->port()).isConnected());
}

TEST_F(BrowserLoginTest, ASecondCallbackChangesNothing)
{
    DesktopBrowserLogin browser = login();
    auto attempt = start(browser);
    attempt->opened = lastOpened;
    // Both connections are made before any request, because the listener is gone after the first
    // accepted callback and a later connection would test something else.
    RawClient first(attempt->port());
    RawClient second(attempt->port());
    ASSERT_TRUE(second.isConnected());

    EXPECT_EQ(first.get("/callback?token=first&state=" + attempt->state()).status, 200);
    // The first answer closed the listener and dropped the connection waiting beside it.
    const HttpReply late = second.get("/callback?token=second&state=" + attempt->state());
    EXPECT_EQ(late.status, 0);
    ASSERT_TRUE(waitUntil([&] { return attempt->ended; }));
    EXPECT_EQ(attempt->result->token, "first");
}

TEST_F(BrowserLoginTest, EndsWithNothingOnTimeOutOrWhenTheBrowserDoesNotOpen)
{
    {
        // No callback is sent, so only the 50 ms limit can end this attempt.
        DesktopBrowserLogin browser = login(50ms);
        auto attempt = start(browser);
        attempt->opened = lastOpened;
        ASSERT_TRUE(waitUntil([&] { return attempt->ended; }));
        EXPECT_FALSE(attempt->result.has_value());
        EXPECT_FALSE(RawClient(attempt->port()).isConnected());
    }
    {
        // The attempt's limit is 10 s but the wait below allows 1 s, so passing means the failed
        // opening ended it and not the time-out.
        DesktopBrowserLogin browser = login(10s, false);
        auto attempt = start(browser);
        ASSERT_TRUE(waitUntil([&] { return attempt->ended; }, 1s));
        EXPECT_FALSE(attempt->result.has_value());
    }
}

TEST_F(BrowserLoginTest, ListensOnLoopbackOnly)
{
    QHostAddress outside;
    // Keeps the last address that fits; which one does not matter, as long as it belongs to this
    // machine and is not loopback.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    }
    if (outside.isNull())
        GTEST_SKIP() << "no non-loopback IPv4 address on this machine";
    DesktopBrowserLogin browser = login();
    auto attempt = start(browser);
    attempt->opened = lastOpened;
    // Same port, but through the machine's outer address: a listener bound to every interface
    // would accept this connection.
    EXPECT_FALSE(RawClient(attempt->port(), outside).isConnected());
    // Ends the attempt now; it would otherwise stay pending until its 10 s limit, as no callback
    // comes.
    browser.cancel();
    EXPECT_TRUE(waitUntil([&] { return attempt->ended; }));
}
