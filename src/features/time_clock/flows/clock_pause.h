#pragma once

#include <chrono>
#include <coroutine>
#include <memory>

namespace oravela {

class AppClock;
class ClockTimer;

// `ClockPause pause(clock, 2s); co_await pause;` resumes on a later turn of the event loop once the clock
// says the time has passed, so tests move it with their manual clock instead of waiting. Always a named
// local: a temporary in the co_await would be destroyed twice by GCC 12.
class ClockPause
{
public:
    ClockPause(AppClock& clock, std::chrono::milliseconds wait);

    bool await_ready() const noexcept { return m_wait.count() <= 0; }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept { }

private:
    AppClock* m_clock;
    std::chrono::milliseconds m_wait;
    // Shared by the copies the awaiting machinery makes; the timer lives until the last one goes.
    std::shared_ptr<std::unique_ptr<ClockTimer>> m_timer;
};

} // namespace oravela
