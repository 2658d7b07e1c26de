/*
 * Keeps one subscription on the current clinic's hub and replaces it whenever ClinicRealtime
 * reports a new hub.
 */
#include "core/realtime/realtime_change_listener.h"

#include "core/realtime/clinic_realtime.h"
#include "core/realtime/escuta_tempo_real.h"
#include "core/realtime/tempo_real.h"
#include "core/state/provider_scope.h"

namespace oravela {

RealtimeChangeListener::RealtimeChangeListener(QObject* owner, std::function<void()> onChange)
    : QObject(owner)
    , m_realtime(readProvider(tempoRealProvider))
    , m_onChange(std::move(onChange))
{
    connect(&m_realtime, &Notifier::changed, this, &RealtimeChangeListener::bind);
    bind();
}

RealtimeChangeListener::~RealtimeChangeListener() = default;

// m_onChange is copied, so it serves every later hub too. The new subscription starts without a
// recorded poll, so the 30 s spacing begins afresh.
void RealtimeChangeListener::bind() { m_escuta = std::make_unique<EscutaTempoReal>(m_realtime.atual(), m_onChange); }

bool RealtimeChangeListener::deveConsultar() { return !m_escuta || m_escuta->deveConsultar(); }

} // namespace oravela

#include "moc_realtime_change_listener.cpp"
