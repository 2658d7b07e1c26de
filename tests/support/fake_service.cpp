/*
 * Answers HTTP requests on loopback from a table of declared routes, and keeps what it received
 * for the test to read. A request is recorded, matched to a route whose handler makes the answer,
 * spoiled by at most one injected fault, stored, announced by a signal and then written to the
 * socket by hand, at once or after a delay. Writing by hand is what lets an answer be cut,
 * trickled, dropped or never sent. Writes with an idempotency key get their first successful
 * answer again without a second run of the handler. WebSockets are accepted beside this and share
 * one list of received frames.
 */
#include "fake_service.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <stdexcept>

namespace oravela::tests {

namespace {

// Splits before it decodes, so an encoded slash stays inside its segment: "/files/a%2Fb" gives
// "files" and "a/b". Empty pieces are dropped, so doubled and trailing slashes make no difference.
QStringList splitRawPath(const QByteArray& rawPath)
{
    QStringList segments;
    const QList<QByteArray> parts = rawPath.split('/');
    for (const QByteArray& part : parts) {
        if (!part.isEmpty())
            segments.append(QUrl::fromPercentEncoding(part));
    }
    return segments;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool isParameter(const QString& segment) { return segment.startsWith(u'{') && segment.endsWith(u'}'); }

// The value of one parameter of a header such as `form-data; name="photo"`, without its quotes;
// empty when it is absent. The name must be given in lower case, because it is compared with a
// lowered copy of the piece. The value is cut from the piece itself and keeps its case, which
// matters for a multipart boundary.
QByteArray headerParameter(const QByteArray& header, const QByteArray& name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (piece.toLower().startsWith(QByteArray(name + '='))) {
            QByteArray value = piece.mid(name.size() + 1);
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

} // namespace

// The first header of that name, in any case. An absent header and an empty one both give an empty
// value; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QJsonValue RecordedRequest::json() const
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A body that does not parse, an empty one included, gives undefined rather than an empty
    // object.
    if (error.error != QJsonParseError::NoError)
        return QJsonValue::Undefined;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QString RecordedRequest::queryValue(const QString& key) const
{
    const QStringList values = queryValues(key);
    // With a repeated key the first value counts; a missing key gives a null string.
    return values.isEmpty() ? QString() : values.first();
}

QStringList RecordedRequest::queryValues(const QString& key) const
{
    QStringList values;
    for (const auto& [name, value] : queryItems()) {
        if (name == key)
            values.append(value);
    }
    return values;
}

QList<QPair<QString, QString>> RecordedRequest::queryItems() const
{
    QList<QPair<QString, QString>> items;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyEncoded)) {
        // Works on the encoded text, and turns "+" into a space before the percent codes are
        // decoded, so that an encoded plus survives: "a+b%2Bc" becomes "a b+c".
        const auto decode = [](QString text) { return QUrl::fromPercentEncoding(text.replace(u'+', u' ').toLatin1()); };
        items.append({ decode(name), decode(value) });
    }
    return items;
}

FakeAnswer FakeAnswer::json(const QJsonValue& value, int status)
{
    FakeAnswer answer;
    answer.status = status;
    // Only arrays and objects can be sent: a text, a number or null has no object in it and goes
    // out as "{}".
    answer.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                  : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return answer;
}

FakeAnswer FakeAnswer::empty(int status)
{
    FakeAnswer answer;
    answer.status = status;
    // Without a content type answer() leaves that header out.
    answer.contentType.clear();
    return answer;
}

FakeAnswer FakeAnswer::text(const QByteArray& body, int status, QByteArray contentType)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = std::move(contentType);
    return answer;
}

FakeAnswer FakeAnswer::dropped()
{
    FakeAnswer answer;
    answer.dropConnection = true;
    return answer;
}

FakeAnswer FakeAnswer::hanging()
{
    FakeAnswer answer;
    answer.hang = true;
    return answer;
}

FakeService::FakeService(QObject* parent)
    : QAbstractHttpServer(parent)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &FakeService::acceptWebSockets);
}

FakeService::~FakeService() = default;

// Port 0 lets the system choose a free port. m_port keeps the port really bound, which origin()
// needs, so read the origin after a successful start; 0 here means that listening failed.
bool FakeService::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeService::origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

void FakeService::on(const QByteArray& method, const QString& pattern, FakeAnswer answer)
{
    on(method, pattern, [answer](const RecordedRequest&) { return answer; });
}

void FakeService::on(const QByteArray& method, const QString& pattern, FakeHandler handler)
{
    Route route = makeRoute(method, pattern, std::move(handler));
    const qsizetype shapes = m_shapes.size();
    // The set does not grow when the shape is already in it. "/rooms/{id}" and "/rooms/{key}"
    // under GET both have the shape "GET/rooms/{}", so the second one throws, before it is stored
    // in the table.
    m_shapes.insert(shapeOf(route));
    if (m_shapes.size() == shapes)
        throw std::logic_error("FakeService: a second route for " + route.method.toStdString() + ' '
            + pattern.toStdString() + " would hide the first; use replace()");
    m_routes.push_back(std::move(route));
}

void FakeService::replace(const QByteArray& method, const QString& pattern, FakeAnswer answer)
{
    replace(method, pattern, [answer](const RecordedRequest&) { return answer; });
}

// Skips the check for a second route and leaves the first in the table: routeFor() takes a
// matching replacement before it looks at any rank. No earlier route is required.
void FakeService::replace(const QByteArray& method, const QString& pattern, FakeHandler handler)
{
    Route route = makeRoute(method, pattern, std::move(handler));
    route.replacement = true;
    m_routes.push_back(std::move(route));
}

void FakeService::clearRoutes()
{
    m_routes.clear();
    // The shapes must go with the routes, or declaring the same routes again would throw. Recorded
    // requests, answer counts and remembered writes stay, so a keyed write sent again still gets
    // its earlier answer.
    m_shapes.clear();
    m_faults.clear();
}

void FakeService::injectFault(const QByteArray& method, const QString& pattern, FakeFault fault, int times)
{
    // The route serves for matching alone and has no handler. `times` is the number of matching
    // requests the fault will spoil.
    m_faults.push_back(InjectedFault { makeRoute(method, pattern, {}), fault, times });
}

std::vector<RecordedRequest> FakeService::requestsTo(const QByteArray& method, const QString& path) const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_requests) {
        // The path is compared with the decoded one, without its query.
        if (request.method == method.toUpper() && request.path == path)
            found.push_back(request);
    }
    return found;
}

std::optional<RecordedRequest> FakeService::lastRequest() const
{
    if (m_requests.empty())
        return std::nullopt;
    return m_requests.back();
}

int FakeService::webSocketCount() const
{
    int open = 0;
    // Closed sockets stay in the list, hence the look at the state here and in sendFrame().
    for (const auto& socket : m_webSockets) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void FakeService::sendFrame(const QString& text)
{
    for (const auto& socket : m_webSockets) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(text);
    }
}

void FakeService::closeWebSockets()
{
    for (const auto& socket : m_webSockets)
        socket->close();
}

void FakeService::acceptWebSockets()
{
    // Takes every connection that is waiting, however many signals announced them.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        QWebSocket* raw = socket.get();
        // The raw pointer is good inside the lambda: the connection ends when the socket is
        // destroyed.
        connect(raw, &QWebSocket::textMessageReceived, this, [this, raw](const QString& text) {
            m_receivedFrames.append(text);
            if (m_answerPings && text == u"ping")
                raw->sendTextMessage(QStringLiteral("pong"));
            Q_EMIT frameReceived(text);
        });
        // Stored before the signal, so that whoever hears it can already reach this socket with
        // sendFrame().
        m_webSockets.push_back(std::move(socket));
        Q_EMIT webSocketConnected();
    }
}

RecordedRequest FakeService::record(const QHttpServerRequest& request)
{
    RecordedRequest recorded;
    static const QByteArray methods[] = { "GET", "PUT", "DELETE", "POST", "HEAD", "OPTIONS", "PATCH" };
    const auto method = int(request.method());
    // The server gives the method as a single bit, and the names stand in bit order: POST is 8,
    // bit 3, so methods[3]. A method outside the table leaves the name empty.
    for (int bit = 0; bit < 7; ++bit) {
        if (method == (1 << bit))
            recorded.method = methods[bit];
    }
    const QUrl url = request.url();
    recorded.rawPath = url.path(QUrl::FullyEncoded).toLatin1();
    // Rebuilt from the decoded segments: "/files/a%2Fb/" is recorded as "/files/a/b". Matching
    // uses rawPath instead, where the encoded slash still separates nothing.
    recorded.path = u'/' + splitRawPath(recorded.rawPath).join(u'/');
    recorded.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    recorded.headers = request.headers();
    recorded.body = request.body();
    const QByteArray contentType = recorded.header("Content-Type");
    if (contentType.toLower().startsWith("multipart/form-data"))
        recorded.parts = parseMultipart(contentType, recorded.body);
    return recorded;
}

FakeService::Route FakeService::makeRoute(const QByteArray& method, const QString& pattern, FakeHandler handler)
{
    Route route;
    route.method = method.toUpper();
    route.segments = pattern.split(u'/', Qt::SkipEmptyParts);
    if (!route.segments.isEmpty() && route.segments.last() == u"*") {
        route.segments.removeLast();
        route.wildcardTail = true;
    }
    route.handler = std::move(handler);
    return route;
}

// Equal for two routes that answer exactly the same requests ("{id}" and "{key}" are the same segment).
QString FakeService::shapeOf(const Route& route)
{
    // Made in one string: the route table of the demo clinic is declared again for every test.
    QString shape = QString::fromLatin1(route.method);
    for (const QString& segment : route.segments) {
        shape += u'/';
        shape += isParameter(segment) ? QStringView(u"{}") : QStringView(segment);
    }
    if (route.wildcardTail)
        shape += u"/*";
    return shape;
}

// Per segment of the request: 2 for a fixed segment, 1 for a parameter, 0 under the "*" end; compared
// in order, so the first fixed segment decides.
QList<int> FakeService::specificity(const Route& route, qsizetype segmentCount)
{
    QList<int> ranks;
    for (qsizetype i = 0; i < segmentCount; ++i) {
        if (i >= route.segments.size())
            ranks.append(0);
        else
            ranks.append(isParameter(route.segments.at(i)) ? 1 : 2);
    }
    // The method comes last, so a named method beats "*" only between routes whose segments rank
    // the same.
    ranks.append(route.method == "*" ? 0 : 1);
    return ranks;
}

bool FakeService::matches(const Route& route, const QStringList& segments, QHash<QString, QString>& params)
{
    if (route.wildcardTail ? segments.size() < route.segments.size() : segments.size() != route.segments.size())
        return false;
    // Collected apart, so that a route failing at a later segment leaves the caller's parameters
    // untouched.
    QHash<QString, QString> captured;
    for (qsizetype i = 0; i < route.segments.size(); ++i) {
        const QString& expected = route.segments.at(i);
        if (isParameter(expected))
            captured.insert(expected.mid(1, expected.size() - 2), segments.at(i));
        else if (expected != segments.at(i))
            return false;
    }
    params = std::move(captured);
    return true;
}

// The newest replacement that matches, else the most specific route; fills the request's parameters.
const FakeService::Route* FakeService::routeFor(RecordedRequest& request) const
{
    const QStringList segments = splitRawPath(request.rawPath);
    const Route* best = nullptr;
    QList<int> bestRank;
    // Newest first, so that the newest replacement wins.
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        const Route& route = *it;
        QHash<QString, QString> params;
        if ((route.method != request.method && route.method != "*") || !matches(route, segments, params))
            continue;
        if (route.replacement) {
            request.params = std::move(params);
            return &route;
        }
        const QList<int> rank = specificity(route, segments.size());
        if (!best || rank > bestRank) {
            best = &route;
            bestRank = rank;
            request.params = std::move(params);
        }
    }
    return best;
}

bool FakeService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // A WebSocket upgrade is taken over by the server after this call: write nothing on its socket.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    RecordedRequest recorded = record(request);
    // handle() comes before the request is stored because it fills in the route parameters. A
    // handler that calls lastRequest() therefore sees the request before its own.
    FakeAnswer chosen = handle(recorded);
    spoil(recorded, chosen);
    if (m_recording)
        m_requests.push_back(recorded);
    // Sent after the request is stored and before anything is written to the client.
    Q_EMIT requestReceived(recorded.path);

    // The connection stays open without a byte written, and the request does not count as
    // answered.
    if (chosen.hang)
        return true;
    const QString countKey = QString::fromLatin1(recorded.method) + u' ' + recorded.path;
    if (chosen.delay.count() > 0) {
        // The client may hang up during the delay, which can destroy the socket; then nothing is
        // written or counted.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(chosen.delay, this, [this, guarded, chosen, countKey] {
            if (guarded)
                answerCounted(guarded, chosen, countKey);
        });
        return true;
    }
    answerCounted(socket, chosen, countKey);
    return true;
}

void FakeService::answerCounted(QTcpSocket* socket, const FakeAnswer& chosen, const QString& key)
{
    answer(socket, chosen);
    // Counts a dropped connection as an answer too, and a trickled one as soon as its first byte
    // is written.
    if (m_recording)
        ++m_answerCounts[key];
}

int FakeService::answersTo(const QByteArray& method, const QString& path) const
{
    // Needs the method in upper case and the decoded path, as the key was built from them; 0 when
    // nothing was answered.
    return m_answerCounts.value(QString::fromLatin1(method) + u' ' + path);
}

// The route's answer, or the first answer of a write sent again under the same idempotency key.
FakeAnswer FakeService::handle(RecordedRequest& recorded)
{
    const QByteArray key = recorded.header("Idempotency-Key");
    // The same key on another method or path is another write. The query and the body are not part
    // of the identity.
    const QByteArray writeId = key + ' ' + recorded.method + ' ' + recorded.rawPath;
    const bool keyed = !key.isEmpty() && recorded.method != "GET";
    if (keyed) {
        const auto first = m_answeredWrites.constFind(writeId);
        if (first != m_answeredWrites.constEnd())
            return *first;
    }
    const Route* route = routeFor(recorded);
    // A copy: the handler may declare routes, which moves the stored ones.
    const FakeHandler handler = route ? route->handler : FakeHandler();
    const FakeAnswer chosen = handler
        ? handler(recorded)
        : FakeAnswer::json(QJsonObject { { QStringLiteral("message"), QStringLiteral("Not found") } }, 404);
    // Only a complete success is remembered, so a write that failed runs its handler again when it
    // is sent again.
    const bool done = chosen.status >= 200 && chosen.status <= 299 && !chosen.hang && !chosen.dropConnection;
    if (keyed && done) {
        // Kept before spoil() touches the answer. With dropAfterWork the client loses the first
        // answer, sends the write again and gets this one, and the handler has run once.
        m_answeredWrites.insert(writeId, chosen);
        m_answeredOrder.append(writeId);
        // The development service runs for hours: only the recent keys are remembered.
        if (m_answeredOrder.size() > 2000)
            m_answeredWrites.remove(m_answeredOrder.takeFirst());
    }
    return chosen;
}

void FakeService::spoil(const RecordedRequest& recorded, FakeAnswer& answer)
{
    const QStringList segments = splitRawPath(recorded.rawPath);
    // Faults are tried in the order they were injected, and the first one that matches and has
    // uses left is the only one applied. A fault that is used up stays in the list and is passed
    // over.
    for (InjectedFault& injected : m_faults) {
        QHash<QString, QString> params;
        const bool method = injected.route.method == recorded.method || injected.route.method == "*";
        if (injected.left <= 0 || !method || !matches(injected.route, segments, params))
            continue;
        --injected.left;
        switch (injected.fault.kind) {
        case FakeFault::Kind::dropAfterWork:
            answer.dropConnection = true;
            break;
        case FakeFault::Kind::cutBody:
            // The body stays whole, so the length header still promises all of it: of 100 bytes
            // the client gets 50, and then the connection closes.
            answer.cutAfter = answer.body.size() / 2;
            break;
        case FakeFault::Kind::truncatedJson:
            // Here the body itself is halved and the length header agrees with it: a complete HTTP
            // answer whose JSON breaks off.
            answer.body.truncate(answer.body.size() / 2);
            break;
        case FakeFault::Kind::late:
            answer.delay = injected.fault.wait;
            break;
        case FakeFault::Kind::trickle:
            answer.trickle = injected.fault.wait;
            break;
        }
        return;
    }
}

void FakeService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return;
    // Goes straight to the socket: such a request is neither recorded nor counted.
    answer(socket, FakeAnswer::json(QJsonObject { { QStringLiteral("message"), QStringLiteral("Not found") } }, 404));
}

void FakeService::answer(QTcpSocket* socket, const FakeAnswer& answer)
{
    if (answer.dropConnection) {
        // Closes at once, without a status line, so the client sees a broken connection and not an
        // HTTP error.
        socket->abort();
        return;
    }
    // Written as it is given: with Nagle's algorithm the last piece of a large body could wait for the client's
    // delayed acknowledgement (some 40 ms on loopback), now and then, and a page timed to its answer with it.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n\r\n";
    // The head goes out first with the full length, then the body byte by byte. This is looked at
    // before cutAfter, so an answer with both is trickled whole.
    if (answer.trickle.count() > 0) {
        socket->write(head);
        trickle(socket, answer.body, answer.trickle);
        return;
    }
    // A negative cutAfter means the whole body; 0 is a real cut that sends the head alone.
    if (answer.cutAfter < 0) {
        socket->write(head + answer.body);
        return;
    }
    socket->write(head + answer.body.left(answer.cutAfter));
    // Closes once what was written has gone out: the client sees the answer end too soon.
    socket->disconnectFromHost();
}

void FakeService::trickle(QTcpSocket* socket, QByteArray bytes, std::chrono::milliseconds interval)
{
    if (bytes.isEmpty())
        return;
    socket->write(bytes.left(1));
    QPointer<QTcpSocket> guarded(socket);
    // Each step carries the rest of the body to the next: 100 bytes at 10 ms take about a second.
    // The chain ends when the bytes run out or the socket is gone.
    QTimer::singleShot(interval, this, [this, guarded, rest = bytes.mid(1), interval] {
        if (guarded)
            trickle(guarded, rest, interval);
    });
}

// Walks from one delimiter to the next and returns the parts that are complete. A part with no end
// of headers or no delimiter after it stops the walk, and the parts found before it are still
// returned. Without a boundary the list is empty.
QList<RecordedPart> parseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QList<RecordedPart> parts;
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (body.mid(position, 2) == "--")
            break;
        position += 2; // CRLF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", position);
        if (headerEnd < 0)
            break;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part. Line breaks inside the content are kept, and
        // an empty part is found too, since the search starts right where the content would.
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), headerEnd + 4);
        if (next < 0)
            break;
        RecordedPart part;
        for (const QByteArray& line : body.mid(position, headerEnd - position).split('\n')) {
            // Trimming also takes off the carriage return that splitting at the line feed leaves
            // behind.
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(headerParameter(value, "name"));
                part.fileName = QString::fromUtf8(headerParameter(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.body = body.mid(headerEnd + 4, next - (headerEnd + 4));
        parts.append(part);
        // Steps over the line break onto the delimiter just found, which the top of the loop then
        // skips.
        position = next + 2;
    }
    return parts;
}

} // namespace oravela::tests
