#include "features/time_clock/flows/clock_pause.h"

#include "core/time/app_clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace oravela {

ClockPause::ClockPause(AppClock& clock, std::chrono::milliseconds wait)
    : m_clock(&clock)
    , m_wait(wait)
    , m_timer(std::make_shared<std::unique_ptr<ClockTimer>>())
{
}

void ClockPause::await_suspend(std::coroutine_handle<> waiting)
{
    // Resumed from the event loop rather than inside the timer's own call, which then still runs.
    *m_timer = m_clock->start(m_wait, TimerRepeat::once, [waiting] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    });
}

} // namespace oravela
