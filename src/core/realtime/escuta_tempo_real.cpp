/*
 * Ties an owner's polling to a hub by counting each change signal as a poll.
 */
#include "core/realtime/escuta_tempo_real.h"

#include "core/realtime/tempo_real.h"
#include "core/time/app_clock.h"

namespace oravela {

EscutaTempoReal::EscutaTempoReal(TempoReal& hub, std::function<void()> aoMudar)
    : m_tempoReal(&hub)
{
    m_cancelar = hub.ouvir([this, aoMudar = std::move(aoMudar)] {
        // Noted before aoMudar runs, because that call may destroy this object.
        if (m_tempoReal)
            m_ultimaConsulta = m_tempoReal->clock().now();
        aoMudar();
    });
}

EscutaTempoReal::~EscutaTempoReal() { cancelar(); }

void EscutaTempoReal::cancelar()
{
    if (auto cancel = std::exchange(m_cancelar, {}))
        cancel();
}

bool EscutaTempoReal::deveConsultar()
{
    if (!m_tempoReal || !m_tempoReal->vivo())
        return true;
    const std::chrono::milliseconds now = m_tempoReal->clock().now();
    // With a signal at 0 s and polls every 20 s, the one at 20 s is spared and the one at 40 s
    // goes.
    if (m_ultimaConsulta && now - *m_ultimaConsulta < pollSpacing)
        return false;
    m_ultimaConsulta = now;
    return true;
}

} // namespace oravela
