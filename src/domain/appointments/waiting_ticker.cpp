/*
 * Drives one periodic timer from the first listener to the last and passes each tick on as a
 * change notification.
 */
#include "domain/appointments/waiting_ticker.h"

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

namespace oravela {

using namespace std::chrono_literals;

const Provider<WaitingTicker> waitingTickerProvider { "waitingTickerProvider",
    [](ProviderScope& scope) { return std::make_unique<WaitingTicker>(scope.read(appClockProvider)); } };

WaitingTicker::WaitingTicker(AppClock& clock, QObject* parent)
    : Notifier(parent)
    , m_clock(clock)
{
}

// Defined here because the header only forward-declares ClockTimer, which unique_ptr needs
// complete to delete.
WaitingTicker::~WaitingTicker() = default;

void WaitingTicker::addListener()
{
    ++m_listeners;
    if (!m_timer)
        m_timer = m_clock.start(1s, TimerRepeat::periodic, [this] { notifyChanged(); });
}

void WaitingTicker::removeListener()
{
    // Without the floor a surplus removal would leave -1, and the next addListener would count 0
    // with its timer running.
    m_listeners = std::max(0, m_listeners - 1);
    if (m_listeners == 0)
        m_timer.reset();
}

} // namespace oravela

#include "moc_waiting_ticker.cpp"
