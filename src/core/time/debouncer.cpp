#include "core/time/debouncer.h"

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

#include <utility>

namespace oravela {

Debouncer::Debouncer(std::chrono::milliseconds pause)
    : m_clock(nullptr)
    , m_pause(pause)
{
}

Debouncer::Debouncer(AppClock& clock, std::chrono::milliseconds pause)
    : m_clock(&clock)
    , m_pause(pause)
{
}

Debouncer::~Debouncer() = default;

void Debouncer::call(std::function<void()> action)
{
    if (!m_clock)
        m_clock = &readProvider(appClockProvider);
    m_action = std::move(action);
    m_timer = m_clock->start(m_pause, TimerRepeat::once, [this] { flush(); });
}

void Debouncer::flush()
{
    if (!m_timer)
        return;
    // The action may call again or destroy the owner: nothing of this call is touched after it.
    std::function<void()> action = std::exchange(m_action, {});
    m_timer.reset();
    action();
}

void Debouncer::cancel()
{
    m_timer.reset();
    m_action = {};
}

} // namespace oravela
