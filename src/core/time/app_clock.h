#pragma once

#include "core/state/provider.h"

#include <chrono>
#include <functional>
#include <memory>

namespace oravela {

// A started timer of an AppClock; destroying it cancels it.
class ClockTimer
{
public:
    virtual ~ClockTimer() = default;
};

enum class TimerRepeat { once, periodic };

// The time source and timers of the session's background work (polls, heartbeats, reconnects, debounce),
// so tests can move time forward instead of waiting for it.
class AppClock
{
public:
    AppClock();
    virtual ~AppClock();
    AppClock(const AppClock&) = delete;
    AppClock& operator=(const AppClock&) = delete;

    // Monotonic time since an arbitrary start.
    virtual std::chrono::milliseconds now() const;
    // Runs `fire` on the event loop after `interval` (and again every `interval` when periodic) until the
    // returned timer is destroyed.
    virtual std::unique_ptr<ClockTimer> start(
        std::chrono::milliseconds interval, TimerRepeat repeat, std::function<void()> fire);

private:
    std::chrono::steady_clock::time_point m_origin;
};

extern const Provider<AppClock> appClockProvider;

} // namespace oravela
