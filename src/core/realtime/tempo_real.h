#pragma once

#include "core/realtime/realtime_connection.h"

#include <QObject>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <optional>

namespace oravela {

class AppClock;
class ClockTimer;

// The clinic's change signal: one socket, opened when the first listener arrives, kept alive with
// "ping"/"pong", reopened 15 s after a drop (or an opening without a pong in 15 s) while anybody listens. A "mudou"
// frame reaches every listener on a later turn of the event loop; it carries no data, so listeners reload what they
// show.
class TempoReal : public QObject
{
    Q_OBJECT

public:
    using ObterUrl = std::function<QCoro::Task<std::optional<QString>>()>;

    static constexpr std::chrono::milliseconds pingInterval { 25'000 };
    static constexpr std::chrono::milliseconds reconnectDelay { 15'000 };
    static constexpr std::chrono::milliseconds aliveWindow { 40'000 };
    // A socket without its first pong by then (a handshake that never ends) is dropped and tried again.
    static constexpr std::chrono::milliseconds openLimit { 15'000 };

    // Without `obterUrl` (no clinic) the hub never connects. Addresses that `serviceOrigin` does not allow
    // (realtimeAddressAllowed) are refused like broken ones.
    TempoReal(
        ObterUrl obterUrl, ConectarTempoReal conectar, AppClock& clock, QUrl serviceOrigin, QObject* parent = nullptr);
    ~TempoReal() override;
    Q_DISABLE_COPY_MOVE(TempoReal)

    // Calls `callback` on every change signal until the returned function is called; opens the socket when
    // none is open.
    std::function<void()> ouvir(std::function<void()> callback);
    // A "pong" arrived less than 40 s ago.
    bool vivo() const;
    // Closes the socket and stops every timer; listeners hear nothing more.
    void dispose();
    // While held, listeners are taken but no socket opens; letting go opens it for those waiting.
    void setHeld(bool held);

    bool isDisposed() const { return m_encerrado; }
    bool isConnected() const { return m_conexao != nullptr; }
    bool isOpening() const { return m_abrindo; }
    bool reconnectPending() const { return m_temporizadorReligar != nullptr; }
    AppClock& clock() const { return m_clock; }

private:
    QCoro::Task<> abrir();
    void connectTo(const QString& address);
    void onFrame(const QString& text);
    void caiu(const RealtimeConnection* connection);
    void religarDepois();
    void deliverChange();

    ObterUrl m_obterUrl;
    ConectarTempoReal m_conectar;
    AppClock& m_clock;
    QUrl m_serviceOrigin;
    std::map<quint64, std::function<void()>> m_ouvintes;
    quint64 m_nextListener = 0;
    std::unique_ptr<RealtimeConnection> m_conexao;
    std::unique_ptr<ClockTimer> m_temporizadorPing;
    std::unique_ptr<ClockTimer> m_temporizadorReligar;
    std::unique_ptr<ClockTimer> m_temporizadorAbertura;
    std::optional<std::chrono::milliseconds> m_ultimoPong;
    bool m_encerrado = false;
    bool m_abrindo = false;
    bool m_held = false;
};

} // namespace oravela
