/*
 * Runs the socket's life cycle: fetch an address, connect, ping, and start over after a drop. The
 * first listener or the end of a hold starts abrir(), and failures and drops meet in
 * religarDepois(), which retries only while somebody listens. Incoming signals and socket endings
 * are handled on a later turn of the event loop, so listeners and sockets can be removed without
 * destroying an object that is still running.
 */
#include "core/realtime/tempo_real.h"

#include "core/realtime/realtime_address.h"
#include "core/time/app_clock.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace oravela {

namespace {

Q_LOGGING_CATEGORY(realtimeLog, "oravela.realtime")

} // namespace

TempoReal::TempoReal(
    ObterUrl obterUrl, ConectarTempoReal conectar, AppClock& clock, QUrl serviceOrigin, QObject* parent)
    : QObject(parent)
    , m_obterUrl(std::move(obterUrl))
    , m_conectar(std::move(conectar))
    , m_clock(clock)
    , m_serviceOrigin(std::move(serviceOrigin))
{
}

TempoReal::~TempoReal() { dispose(); }

std::function<void()> TempoReal::ouvir(std::function<void()> callback)
{
    if (m_encerrado)
        return [] {};
    // Ids are not reused, so cancelling twice or late cannot remove another listener.
    const quint64 id = ++m_nextListener;
    m_ouvintes.emplace(id, std::move(callback));
    if (!m_conexao && !m_held)
        abrir();
    return [self = QPointer<TempoReal>(this), id] {
        if (self)
            self->m_ouvintes.erase(id);
    };
}

// Pings go every 25 s, so one missed answer shows: after a pong at 0 s and none at 25 s, this
// turns false at 40 s.
bool TempoReal::vivo() const { return m_ultimoPong && m_clock.now() - *m_ultimoPong < aliveWindow; }

void TempoReal::dispose()
{
    m_encerrado = true;
    m_temporizadorPing.reset();
    m_temporizadorReligar.reset();
    m_temporizadorAbertura.reset();
    if (auto connection = std::move(m_conexao)) {
        // Handlers go first, so closing does not come back as a drop and start a reconnect. A
        // second dispose() finds nothing left to close.
        connection->setHandlers({}, {});
        connection->fechar();
    }
    m_ouvintes.clear();
}

void TempoReal::setHeld(bool held)
{
    if (m_held == held)
        return;
    m_held = held;
    if (!held && !m_ouvintes.empty() && !m_conexao)
        abrir();
}

QCoro::Task<> TempoReal::abrir()
{
    // m_abrindo covers the wait for the address, when m_conexao is still empty and another
    // listener could start a second opening.
    if (m_encerrado || m_abrindo || !m_obterUrl || m_conexao)
        co_return;
    m_abrindo = true;
    QPointer<TempoReal> self(this);
    std::optional<QString> address;
    bool failed = false;
    try {
        auto awaitedAddress = co_await m_obterUrl();
        address = std::move(awaitedAddress);
    } catch (...) {
        failed = true;
    }
    // The hub may have been deleted during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    m_abrindo = false;
    // No address without an error means there is nothing to connect to, so no retry is planned; a
    // later listener asks again.
    if (m_encerrado || (!failed && !address))
        co_return;
    try {
        if (failed)
            throw std::runtime_error("no realtime address");
        connectTo(*address);
    } catch (const std::exception& error) {
        qCInfo(realtimeLog) << "realtime socket not opened:" << error.what();
        religarDepois();
    }
}

void TempoReal::connectTo(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!realtimeAddressAllowed(url, m_serviceOrigin))
        throw std::runtime_error("address refused");
    std::unique_ptr<RealtimeConnection> connection = m_conectar.conectar(url);
    if (!connection)
        throw std::runtime_error("no connection");
    // Serves only as an identity for caiu(), which ignores reports about a socket that is no
    // longer current.
    const RealtimeConnection* opened = connection.get();
    connection->setHandlers([this](const QString& text) { onFrame(text); },
        // Reported later, so a socket that fails inside its own call is not destroyed under it.
        [self = QPointer<TempoReal>(this), opened] {
            QTimer::singleShot(0, self, [self, opened] {
                if (self)
                    self->caiu(opened);
            });
        });
    m_conexao = std::move(connection);
    // The first ping goes at once, so a pong can confirm the socket without waiting 25 s for the
    // timer.
    m_conexao->enviar(QStringLiteral("ping"));
    m_temporizadorAbertura = m_clock.start(openLimit, TimerRepeat::once, [this, opened] {
        // Kept alive until this call ends: dropping the socket below ends the timer.
        auto fired = std::move(m_temporizadorAbertura);
        // caiu() clears the last pong, so one found here came from this socket. If the socket
        // already dropped at 5 s, the call at 15 s finds no match and does nothing.
        if (!m_ultimoPong)
            caiu(opened);
    });
    if (!m_temporizadorPing) {
        m_temporizadorPing = m_clock.start(pingInterval, TimerRepeat::periodic, [this] {
            if (m_conexao)
                m_conexao->enviar(QStringLiteral("ping"));
        });
    }
}

void TempoReal::onFrame(const QString& text)
{
    if (text == u"pong")
        m_ultimoPong = m_clock.now();
    else if (text == u"mudou")
        QTimer::singleShot(0, this, &TempoReal::deliverChange);
}

void TempoReal::deliverChange()
{
    if (m_encerrado)
        return;
    // Works from a snapshot of ids: a listener added during the round waits for the next signal,
    // and one cancelled meanwhile is skipped.
    std::vector<quint64> ids;
    for (const auto& [id, callback] : m_ouvintes)
        ids.push_back(id);
    QPointer<TempoReal> self(this);
    for (const quint64 id : ids) {
        // A listener may cancel others, or end the hub, while it runs.
        if (!self || m_encerrado)
            return;
        const auto it = m_ouvintes.find(id);
        if (it == m_ouvintes.end())
            continue;
        // Copied, because a listener that cancels itself erases the stored function while it runs.
        const std::function<void()> callback = it->second;
        callback();
    }
}

void TempoReal::caiu(const RealtimeConnection* connection)
{
    if (!m_conexao || m_conexao.get() != connection)
        return;
    // Dropped on a later turn: this may run inside the socket's own signal.
    std::unique_ptr<RealtimeConnection> dropped = std::move(m_conexao);
    dropped->setHandlers({}, {});
    QTimer::singleShot(0, [gone = std::shared_ptr<RealtimeConnection>(std::move(dropped))] {});
    // vivo() turns false at once, so owners' timed polls are no longer spared while the socket is
    // down.
    m_ultimoPong.reset();
    religarDepois();
}

void TempoReal::religarDepois()
{
    if (m_encerrado || m_ouvintes.empty())
        return;
    // Assigning replaces a pending timer, so at most one attempt waits.
    m_temporizadorReligar = m_clock.start(reconnectDelay, TimerRepeat::once, [this] {
        // Kept alive until the attempt has read it: the timer ends with this call.
        auto fired = std::move(m_temporizadorReligar);
        abrir();
    });
}

} // namespace oravela

#include "moc_tempo_real.cpp"
