/*
 * Carries realtime text frames over one web socket and provides the factory that makes such
 * connections. The constructor only registers for TLS readiness; open() then creates the socket,
 * and text given to enviar() before it connects waits in m_waiting until the connected signal
 * sends it in order. A disconnect, an error and an early fechar() all meet in end(), which reports
 * once.
 */
#include "core/realtime/web_socket_connection.h"

#include "core/api/tls_start.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ConectarTempoReal> conectarTempoRealProvider { "conectarTempoRealProvider",
    [](ProviderScope& scope) {
        TlsStart& tls = scope.read(tlsStartProvider);
        // The factory keeps a reference to the TlsStart, so that object must outlive it.
        return std::make_unique<ConectarTempoReal>(ConectarTempoReal { [&tls](const QUrl& address) {
            return std::unique_ptr<RealtimeConnection>(std::make_unique<WebSocketConnection>(address, tls));
        } });
    } };

WebSocketConnection::WebSocketConnection(const QUrl& address, TlsStart& tls)
{
    tls.whenReady(&m_waitingForTls, [this, address] { open(address); });
}

WebSocketConnection::~WebSocketConnection()
{
    // Closing from the destructor must not call back into an owner that is going away.
    m_onFrame = {};
    m_onEnd = {};
    if (m_socket) {
        // Cut before abort(), which can emit disconnected and so run a lambda on a half-destroyed
        // object.
        m_socket->disconnect();
        m_socket->abort();
    }
}

void WebSocketConnection::open(const QUrl& address)
{
    // True when fechar() came before TLS was ready: no socket is made.
    if (m_ended)
        return;
    m_socket = std::make_unique<QWebSocket>();
    QWebSocket* socket = m_socket.get();
    QObject::connect(socket, &QWebSocket::connected, [this, socket] {
        for (const QString& text : std::exchange(m_waiting, {}))
            socket->sendTextMessage(text);
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
        if (m_onFrame)
            m_onFrame(text);
    });
    QObject::connect(socket, &QWebSocket::disconnected, [this] { end(); });
    // Qt 6.4 names the error signal "error".
    QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error),
        [this](QAbstractSocket::SocketError) { end(); });
    socket->open(address);
}

void WebSocketConnection::enviar(const QString& text)
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(text);
    else
        m_waiting.append(text);
}

// Closed before it opened, it never opens, and ends as a closed socket would.
void WebSocketConnection::fechar()
{
    if (m_socket)
        m_socket->close();
    else
        end();
}

void WebSocketConnection::setHandlers(FrameHandler onFrame, EndHandler onEnd)
{
    m_onFrame = std::move(onFrame);
    m_onEnd = std::move(onEnd);
}

void WebSocketConnection::end()
{
    if (m_ended)
        return;
    // Set before the handler runs, so an error followed by a disconnect, or a handler that calls
    // fechar(), cannot report twice.
    m_ended = true;
    if (m_onEnd)
        m_onEnd();
}

} // namespace oravela
