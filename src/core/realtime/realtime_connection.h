#pragma once

#include "core/state/provider.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace oravela {

// One open socket as the realtime hub sees it: text out, text in, and one call when it ends.
class RealtimeConnection
{
public:
    using FrameHandler = std::function<void(const QString&)>;
    using EndHandler = std::function<void()>;

    virtual ~RealtimeConnection() = default;

    // Sent as one text frame; held until the handshake is done.
    virtual void enviar(const QString& text) = 0;
    virtual void fechar() = 0;
    // `onFrame` gets every text frame; `onEnd` runs once, on an error or when the socket closes.
    virtual void setHandlers(FrameHandler onFrame, EndHandler onEnd) = 0;
};

// Opens a connection to an address without waiting for the handshake.
struct ConectarTempoReal
{
    std::function<std::unique_ptr<RealtimeConnection>(const QUrl&)> conectar;
};

extern const Provider<ConectarTempoReal> conectarTempoRealProvider;

} // namespace oravela
