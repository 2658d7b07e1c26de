#pragma once

#include "core/realtime/realtime_connection.h"

#include <QObject>
#include <QStringList>
#include <QWebSocket>

#include <memory>

namespace oravela {

class TlsStart;

// A RealtimeConnection over QWebSocket. Qt's web socket takes Qt's TLS configuration as it is made, even for a
// ws:// address, so it is made once Qt's TLS start has ended (on its own thread) rather than running it here.
class WebSocketConnection final : public RealtimeConnection
{
public:
    WebSocketConnection(const QUrl& address, TlsStart& tls);
    ~WebSocketConnection() override;

    void enviar(const QString& text) override;
    void fechar() override;
    void setHandlers(FrameHandler onFrame, EndHandler onEnd) override;

private:
    void open(const QUrl& address);
    void end();

    // Ends the wait for the TLS start with the connection.
    QObject m_waitingForTls;
    std::unique_ptr<QWebSocket> m_socket;
    QStringList m_waiting;
    FrameHandler m_onFrame;
    EndHandler m_onEnd;
    bool m_ended = false;
};

} // namespace oravela
