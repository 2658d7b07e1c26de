#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace oravela {

// The outcome of a login finished in the system browser.
struct DesktopBrowserLoginResult
{
    QString token; // never empty
    std::optional<QString> tenant;
    std::optional<QString> unit;
};

// One browser login's HTTP listener on 127.0.0.1. It accepts the first "GET /callback?…" (origin form only)
// whose query, read by `readCallbackQuery` (no repeated parameter, no control character), holds the `state`
// this attempt generated and a token; anything else gets an error page and changes nothing. It ends once:
// with that callback, or with nothing on time-out or cancel, and stops listening at that moment; `finished`
// is then emitted from the event loop, never from inside a socket handler.
class LoopbackCallbackListener : public QObject
{
    Q_OBJECT

public:
    LoopbackCallbackListener(QString state, int timeoutMs, QObject* parent = nullptr);
    ~LoopbackCallbackListener() override;
    Q_DISABLE_COPY_MOVE(LoopbackCallbackListener)

    // Binds 127.0.0.1 on a port the system chooses and starts the time-out. False when it cannot bind.
    bool listen();
    quint16 port() const;
    const QString& state() const { return m_state; }

    bool isFinished() const { return m_finished; }
    const std::optional<DesktopBrowserLoginResult>& result() const { return m_result; }

    // Ends the attempt with nothing (browser not opened, page closed).
    void cancel();
    // Stops listening and drops any open connection.
    void close();

Q_SIGNALS:
    void finished();

private:
    void acceptConnections();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& requestLine);
    void finish(std::optional<DesktopBrowserLoginResult> result);

    QString m_state;
    QTcpServer* m_server;
    QTimer* m_timer;
    QHash<QTcpSocket*, QByteArray> m_pending;
    bool m_finished = false;
    std::optional<DesktopBrowserLoginResult> m_result;
};

// 24 lowercase hexadecimal digits from 12 bytes of the system's cryptographically secure generator.
QString randomLoginState();

} // namespace oravela
