#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace oravela {

class AppClock;
class ClockTimer;

// Runs an action once a burst of calls has paused: every call restarts the wait, and only the action of the
// last call runs. The wait is timed by an AppClock, so tests move it with a manual clock. Destroying the
// debouncer drops the pending action.
class Debouncer
{
public:
    // Waits on the application clock of the scope current at the first call.
    explicit Debouncer(std::chrono::milliseconds pause);
    Debouncer(AppClock& clock, std::chrono::milliseconds pause);
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    // Starts the wait again; `action` replaces the one pending.
    void call(std::function<void()> action);
    // Runs the pending action now (a submit that must not wait); nothing when none is pending.
    void flush();
    // Drops the pending action.
    void cancel();
    bool isPending() const { return m_timer != nullptr; }

private:
    AppClock* m_clock;
    std::chrono::milliseconds m_pause;
    std::function<void()> m_action;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace oravela
