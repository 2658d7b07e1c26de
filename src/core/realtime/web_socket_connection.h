#pragma once

#include "core/realtime/realtime_connection.h"

#include <QStringList>
#include <QWebSocket>

namespace oravela {

// A RealtimeConnection over QWebSocket.
class WebSocketConnection final : public RealtimeConnection
{
public:
    explicit WebSocketConnection(const QUrl& address);
    ~WebSocketConnection() override;

    void enviar(const QString& text) override;
    void fechar() override;
    void setHandlers(FrameHandler onFrame, EndHandler onEnd) override;

private:
    void end();

    QWebSocket m_socket;
    QStringList m_waiting;
    FrameHandler m_onFrame;
    EndHandler m_onEnd;
    bool m_ended = false;
};

} // namespace oravela
