/*
 * Provides elapsed time from a steady clock and timers that run on Qt's event loop. Each started
 * timer is an object owned by the caller, whose QTimer member stops when it is destroyed.
 */
#include "core/time/app_clock.h"

#include <QTimer>

namespace oravela {

namespace {

class QtClockTimer final : public ClockTimer
{
public:
    QtClockTimer(std::chrono::milliseconds interval, TimerRepeat repeat, std::function<void()> fire)
    {
        m_timer.setSingleShot(repeat == TimerRepeat::once);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

const Provider<AppClock> appClockProvider { "appClockProvider",
    [](ProviderScope&) { return std::make_unique<AppClock>(); } };

AppClock::AppClock()
    : m_origin(std::chrono::steady_clock::now())
{
}

AppClock::~AppClock() = default;

std::chrono::milliseconds AppClock::now() const
{
    // Changes to the system's date or time don't affect this value. Fractions are cut, so 1999.6
    // ms reads as 1999.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_origin);
}

std::unique_ptr<ClockTimer> AppClock::start(
    std::chrono::milliseconds interval, TimerRepeat repeat, std::function<void()> fire)
{
    return std::make_unique<QtClockTimer>(interval, repeat, std::move(fire));
}

} // namespace oravela
