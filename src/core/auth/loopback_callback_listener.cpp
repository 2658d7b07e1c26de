/*
 * Serves one login attempt as a small HTTP exchange on the loopback address. listen() opens the
 * port and starts the timer; each accepted socket gathers its bytes in m_pending until the headers
 * end, then its request line is parsed, checked and answered. A matching callback, the timer and
 * cancel() all meet in finish(), which keeps the first outcome, closes the port and queues the
 * signal. A refused request costs only its own connection, so the attempt keeps waiting. Leaving
 * m_pending marks a socket as handled: later bytes are ignored and close() does not abort it.
 */
#include "core/auth/loopback_callback_listener.h"

#include "core/auth/callback_query.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <array>

namespace oravela {

namespace {

// A browser's request line and headers fit easily; anything longer is not the dashboard's callback.
constexpr qsizetype maxRequestBytes = 16 * 1024;

QByteArray replyPage(const QString& title, const QString& dotColor, const QString& text)
{
    // The three-argument arg() fills the markers in one pass, so a marker inside an inserted text
    // is not expanded again.
    return QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>%1</title>\n<style>\n"
        "body{margin:0;font-family:system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;background:#0f172a;"
        "color:#e2e8f0;display:flex;align-items:center;justify-content:center;min-height:100vh;}\n"
        ".card{background:#1e293b;padding:40px 48px;border-radius:16px;text-align:center;max-width:420px;"
        "box-shadow:0 10px 40px rgba(0,0,0,0.4);}\n"
        ".dot{width:48px;height:48px;border-radius:50%;background:%2;margin:0 auto 16px;}\n"
        "h1{font-size:20px;margin:0 0 8px;}\np{color:#94a3b8;line-height:1.5;margin:0;}\n"
        "</style>\n</head>\n<body>\n<div class=\"card\">\n<div class=\"dot\"></div>\n<h1>%1</h1>\n<p>%3</p>\n"
        "</div>\n</body>\n</html>\n")
        .arg(title, dotColor, text)
        .toUtf8();
}

QByteArray successPage()
{
    return replyPage(QStringLiteral("Login concluído"), QStringLiteral("#22c55e"),
        QStringLiteral("Você já pode voltar ao aplicativo Oravela."));
}

QByteArray failurePage()
{
    return replyPage(QStringLiteral("Não foi possível concluir o login"), QStringLiteral("#ef4444"),
        QStringLiteral("Feche esta aba e tente novamente pelo aplicativo."));
}

QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& html)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!html.isEmpty())
        response += "Content-Type: text/html; charset=utf-8\r\n";
    // The length is sent even for an empty body, so the browser knows the reply is complete;
    // "Connection: close" matches readFrom(), which disconnects after one reply.
    response += "Content-Length: " + QByteArray::number(html.size())
        + "\r\nConnection: close\r\n"
          "Cache-Control: no-store\r\n\r\n"
        + html;
    return response;
}

// Keeps an absent parameter (nullopt) apart from one that is present but empty; tenant and unit
// pass that difference on to the result.
std::optional<QString> queryText(const QHash<QString, QString>& query, const QString& key)
{
    const auto found = query.find(key);
    return found == query.end() ? std::nullopt : std::optional(*found);
}

// The query of a request line "GET /callback?<query> HTTP/1.1"; nothing for another method, another path,
// an absolute address ("GET http://host/callback") or another protocol.
struct LoopbackRequest
{
    int refusal = 0; // the status of a refused request, 0 for a callback
    QString query;
};

LoopbackRequest loopbackRequest(const QByteArray& requestLine)
{
    const QList<QByteArray> parts = requestLine.split(' ');
    // An empty line splits into one empty part, so the empty request line readFrom() passes for an
    // oversized request is refused here with 400.
    if (parts.size() != 3 || (parts.at(2) != "HTTP/1.1" && parts.at(2) != "HTTP/1.0"))
        return { 400, {} };
    if (parts.at(0) != "GET")
        return { 405, {} };
    const QByteArray& target = parts.at(1);
    // Only the origin form: a path of this listener, never an address that names a host.
    if (!target.startsWith('/') || target.startsWith("//") || target.contains('#'))
        return { 400, {} };
    const qsizetype mark = target.indexOf('?');
    // For "/callback?state=ab" the mark is 9: the first 9 characters are the path and the query
    // starts at 10. Comparing the whole path refuses "/callback/" and "/callbackx".
    if (target.left(mark < 0 ? target.size() : mark) != "/callback")
        return { 404, {} };
    return { 0, mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1)) };
}

// A session token as the service issues them (opaque or JWT): a bounded run of URL-safe and base64
// characters. Anything else sent to the port is not a login.
bool isExpectedLoginToken(const QString& token)
{
    constexpr qsizetype longestToken = 8192;
    return !token.isEmpty() && token.size() <= longestToken && std::all_of(token.begin(), token.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || QStringView(u"-._~+/=").contains(c);
    });
}

} // namespace

QString randomLoginState()
{
    std::array<quint32, 3> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray bytes;
    for (quint32 word : words) {
        // Shifting takes the lowest byte first whatever the machine's byte order: 0x11223344 is
        // written as "44332211".
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((word >> shift) & 0xFF));
    }
    return QString::fromLatin1(bytes.toHex());
}

LoopbackCallbackListener::LoopbackCallbackListener(QString state, int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_state(std::move(state))
    , m_server(new QTcpServer(this))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(timeoutMs);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackCallbackListener::acceptConnections);
}

LoopbackCallbackListener::~LoopbackCallbackListener() = default;

bool LoopbackCallbackListener::listen()
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    // Started only after a successful bind, so a failed listen() leaves no time-out that would
    // later emit finished.
    m_timer->start();
    return true;
}

quint16 LoopbackCallbackListener::port() const { return m_server->serverPort(); }

void LoopbackCallbackListener::cancel() { finish(std::nullopt); }

void LoopbackCallbackListener::close()
{
    m_timer->stop();
    m_server->close();
    // The keys are copied and the hash emptied before aborting, because abort() can emit
    // disconnected at once and that handler removes from m_pending, which would upset a loop over
    // the hash itself.
    const auto sockets = m_pending.keys();
    m_pending.clear();
    for (QTcpSocket* socket : sockets)
        socket->abort();
}

void LoopbackCallbackListener::acceptConnections()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Also runs for answered sockets, whose entry is already gone, so remove() then does
        // nothing. deleteLater() is needed because the socket is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackCallbackListener::readFrom(QTcpSocket* socket)
{
    const auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    it.value() += socket->readAll();
    const QByteArray& received = it.value();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    // A request may arrive in several pieces, so nothing is decided before the blank line; past
    // 16384 bytes without one, the wait ends.
    if (headerEnd < 0 && received.size() <= maxRequestBytes)
        return;
    const QByteArray requestLine = received.left(received.indexOf("\r\n"));
    // Erased before answering, because a successful answer() reaches close(), which aborts the
    // sockets still in m_pending and would lose this reply. The iterator and `received` are
    // invalid from here on, hence the earlier copy of the request line.
    m_pending.erase(it);
    answer(socket, headerEnd < 0 ? QByteArray() : requestLine);
    socket->flush();
    socket->disconnectFromHost();
}

void LoopbackCallbackListener::answer(QTcpSocket* socket, const QByteArray& requestLine)
{
    const LoopbackRequest request = loopbackRequest(requestLine);
    if (m_finished || request.refusal == 404) {
        socket->write(httpResponse(404, "Not Found", {}));
        return;
    }
    if (request.refusal == 405) {
        socket->write(httpResponse(405, "Method Not Allowed", {}));
        return;
    }
    const std::optional<QHash<QString, QString>> query
        = request.refusal == 0 ? readCallbackQuery(request.query) : std::nullopt;
    const QString token = query ? queryText(*query, QStringLiteral("token")).value_or(QString()) : QString();
    // A missing state is nullopt, which differs from any string, so it fails just as a wrong one
    // does.
    if (!query || queryText(*query, QStringLiteral("state")) != m_state || !isExpectedLoginToken(token)) {
        socket->write(httpResponse(400, "Bad Request", failurePage()));
        return;
    }
    socket->write(httpResponse(200, "OK", successPage()));
    finish(DesktopBrowserLoginResult {
        token, queryText(*query, QStringLiteral("tenant")), queryText(*query, QStringLiteral("unit")) });
}

void LoopbackCallbackListener::finish(std::optional<DesktopBrowserLoginResult> result)
{
    // The first outcome stands: a cancel or time-out after a login cannot overwrite its result.
    if (m_finished)
        return;
    m_finished = true;
    m_result = std::move(result);
    // Answered once: nobody else reaches the port from here on.
    close();
    QMetaObject::invokeMethod(this, &LoopbackCallbackListener::finished, Qt::QueuedConnection);
}

} // namespace oravela

#include "moc_loopback_callback_listener.cpp"
