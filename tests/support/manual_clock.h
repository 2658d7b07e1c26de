#pragma once

#include "core/time/app_clock.h"

#include <memory>
#include <vector>

namespace oravela::tests {

// An AppClock that moves only when the test says so: advance() fires the timers that fall due, in the
// order of their due times, with now() at each one's due time.
class ManualClock final : public AppClock
{
public:
    std::chrono::milliseconds now() const override { return m_now; }
    std::unique_ptr<ClockTimer> start(
        std::chrono::milliseconds interval, TimerRepeat repeat, std::function<void()> fire) override;

    void advance(std::chrono::milliseconds step);
    // Timers still running.
    int pendingTimers() const;

private:
    struct Entry
    {
        std::chrono::milliseconds due;
        std::chrono::milliseconds interval;
        TimerRepeat repeat;
        std::function<void()> fire;
        std::shared_ptr<bool> alive;
    };

    Entry* nextDue(std::chrono::milliseconds until);

    std::chrono::milliseconds m_now { 0 };
    std::vector<Entry> m_entries;
};

} // namespace oravela::tests
