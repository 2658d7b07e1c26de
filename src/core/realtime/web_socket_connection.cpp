#include "core/realtime/web_socket_connection.h"

namespace oravela {

const Provider<ConectarTempoReal> conectarTempoRealProvider { "conectarTempoRealProvider",
    [](ProviderScope&) {
        return std::make_unique<ConectarTempoReal>(ConectarTempoReal { [](const QUrl& address) {
            return std::unique_ptr<RealtimeConnection>(std::make_unique<WebSocketConnection>(address));
        } });
    } };

WebSocketConnection::WebSocketConnection(const QUrl& address)
{
    QObject::connect(&m_socket, &QWebSocket::connected, [this] {
        for (const QString& text : std::exchange(m_waiting, {}))
            m_socket.sendTextMessage(text);
    });
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
        if (m_onFrame)
            m_onFrame(text);
    });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { end(); });
    // Qt 6.4 names the error signal "error".
    QObject::connect(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error),
        [this](QAbstractSocket::SocketError) { end(); });
    m_socket.open(address);
}

WebSocketConnection::~WebSocketConnection()
{
    // Closing from the destructor must not call back into an owner that is going away.
    m_onFrame = {};
    m_onEnd = {};
    m_socket.disconnect();
    m_socket.abort();
}

void WebSocketConnection::enviar(const QString& text)
{
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.sendTextMessage(text);
    else
        m_waiting.append(text);
}

void WebSocketConnection::fechar() { m_socket.close(); }

void WebSocketConnection::setHandlers(FrameHandler onFrame, EndHandler onEnd)
{
    m_onFrame = std::move(onFrame);
    m_onEnd = std::move(onEnd);
}

void WebSocketConnection::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_onEnd)
        m_onEnd();
}

} // namespace oravela
