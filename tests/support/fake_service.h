#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWebSocket;

namespace oravela::tests {

struct RecordedPart
{
    QString name;
    QString fileName; // empty for a plain field
    QByteArray contentType;
    QByteArray body;
};

// One request as the fake service received it.
struct RecordedRequest
{
    QByteArray method;
    QString path; // decoded
    QByteArray rawPath; // as sent, still percent-encoded
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QList<RecordedPart> parts; // multipart form parts, in order

    QByteArray header(const QByteArray& name) const; // case-insensitive; empty when missing
    bool hasHeader(const QByteArray& name) const;
    QJsonValue json() const; // undefined when the body is not JSON
    QString queryValue(const QString& key) const; // decoded
    QStringList queryValues(const QString& key) const;
    // The parameters in their order, decoded.
    QList<QPair<QString, QString>> queryItems() const;
    // Path parameters captured by a pattern ("/v1/patients/{id}").
    QHash<QString, QString> params;
};

// What the fake answers to one request.
struct FakeAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds delay { 0 };
    bool dropConnection = false; // close the socket without answering
    bool hang = false; // never answer
    qsizetype cutAfter = -1; // send the head and this many bytes of the body, then close the connection
    std::chrono::milliseconds trickle { 0 }; // send the head, then the body one byte at a time, this far apart

    static FakeAnswer json(const QJsonValue& value, int status = 200);
    static FakeAnswer empty(int status = 204);
    static FakeAnswer text(const QByteArray& body, int status = 200, QByteArray contentType = "text/plain");
    static FakeAnswer dropped();
    static FakeAnswer hanging();
    FakeAnswer& after(std::chrono::milliseconds wait)
    {
        delay = wait;
        return *this;
    }
};

using FakeHandler = std::function<FakeAnswer(const RecordedRequest&)>;

// What goes wrong with the answer of a request the service has handled: the work is done (a record
// created), then the answer is lost or spoiled on its way back.
struct FakeFault
{
    enum class Kind {
        dropAfterWork, // the connection closes before any answer
        cutBody, // the head promises the whole body, half of it arrives, the connection closes
        truncatedJson, // a complete answer whose JSON body is cut in half
        late, // the answer comes after `wait` (past the client's time-out)
        trickle, // the head comes, then the body one byte every `wait`
    };
    Kind kind = Kind::dropAfterWork;
    std::chrono::milliseconds wait { 0 };
};

// A loopback HTTP and WebSocket server that plays the service. Tests declare answers per method and path
// (a path may hold "{name}" segments and "*" at its end), then read back every request received.
// Where several routes match, a fixed segment wins over a "{name}" one and a full path over a "*" end,
// whatever the order they were declared in. Unknown routes answer 404 with {"message": "Not found"}.
// Like the service, it honours idempotency keys: a write sent again with the key of a write it answered
// with success (same method and path) gets that first answer again, and the route is not run twice.
class FakeService : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit FakeService(QObject* parent = nullptr);
    ~FakeService() override;

    // Listens on 127.0.0.1: port 0 picks a free one. Answers false when it cannot listen.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl origin() const;

    // A fixed answer. Throws std::logic_error when the method and pattern already have one (whatever the
    // names of its "{name}" segments): a second declaration would silently hide the first.
    void on(const QByteArray& method, const QString& pattern, FakeAnswer answer);
    // An answer computed from the request; refused like the fixed answer.
    void on(const QByteArray& method, const QString& pattern, FakeHandler handler);
    // An answer that takes precedence over every route declared with on() that matches the same requests,
    // before or after it (a test making one call of the development service fail). The newest replacement
    // wins.
    void replace(const QByteArray& method, const QString& pattern, FakeAnswer answer);
    void replace(const QByteArray& method, const QString& pattern, FakeHandler handler);
    void clearRoutes();

    // The next `times` requests matching the method and pattern are handled as usual, then `fault` spoils
    // their answers. `times` counts requests as they arrive: Qt sends a request once more by itself when a kept
    // connection closes before its answer, unless its body refuses a second read, as the client's writes do (one
    // dropAfterWork is one lost answer for them); a read may arrive twice, so a lost read takes two.
    void injectFault(const QByteArray& method, const QString& pattern, FakeFault fault, int times = 1);
    // Answers are no longer spoiled.
    void clearFaults() { m_faults.clear(); }

    const std::vector<RecordedRequest>& requests() const { return m_requests; }
    // Requests to one method and path (decoded, without query).
    std::vector<RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const;
    std::optional<RecordedRequest> lastRequest() const;
    void clearRequests()
    {
        m_requests.clear();
        m_answerCounts.clear();
    }
    // How many answers to one method and path (decoded, without query) were written out since the requests
    // were last cleared, a delayed one once its delay is over: a test checking that a late answer changed
    // nothing waits for it to have gone.
    int answersTo(const QByteArray& method, const QString& path) const;
    // The development service keeps no history (it runs for hours).
    void setRecording(bool recording) { m_recording = recording; }

    // Realtime: the WebSocket clients connected so far, frames they sent, and sending to all of them.
    int webSocketCount() const;
    const QStringList& receivedFrames() const { return m_receivedFrames; }
    void sendFrame(const QString& text);
    void closeWebSockets();
    // Answer "ping" with "pong" (on by default).
    void setAnswerPings(bool answer) { m_answerPings = answer; }

Q_SIGNALS:
    void requestReceived(const QString& path);
    void frameReceived(const QString& text);
    void webSocketConnected();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route
    {
        QByteArray method;
        QStringList segments;
        bool wildcardTail = false;
        bool replacement = false;
        FakeHandler handler;
    };

    static Route makeRoute(const QByteArray& method, const QString& pattern, FakeHandler handler);
    static QString shapeOf(const Route& route);
    static QList<int> specificity(const Route& route, qsizetype segmentCount);
    static RecordedRequest record(const QHttpServerRequest& request);
    static bool matches(const Route& route, const QStringList& segments, QHash<QString, QString>& params);
    const Route* routeFor(RecordedRequest& request) const;
    FakeAnswer handle(RecordedRequest& recorded);
    void spoil(const RecordedRequest& recorded, FakeAnswer& answer);
    void answer(QTcpSocket* socket, const FakeAnswer& answer);
    void answerCounted(QTcpSocket* socket, const FakeAnswer& answer, const QString& key);
    void trickle(QTcpSocket* socket, QByteArray bytes, std::chrono::milliseconds interval);
    void acceptWebSockets();

    quint16 m_port = 0;
    struct InjectedFault
    {
        Route route; // only its method and pattern are used
        FakeFault fault;
        int left = 1;
    };

    std::vector<Route> m_routes; // oldest first
    std::vector<InjectedFault> m_faults;
    QHash<QByteArray, FakeAnswer> m_answeredWrites; // by idempotency key, method and path
    QList<QByteArray> m_answeredOrder; // oldest first, to forget the oldest
    QSet<QString> m_shapes; // of the routes declared with on()
    std::vector<RecordedRequest> m_requests;
    QHash<QString, int> m_answerCounts; // by method and path
    std::vector<std::unique_ptr<QWebSocket>> m_webSockets;
    QStringList m_receivedFrames;
    bool m_answerPings = true;
    bool m_recording = true;
};

// Splits a multipart/form-data body into its parts.
QList<RecordedPart> parseMultipart(const QByteArray& contentType, const QByteArray& body);

} // namespace oravela::tests
