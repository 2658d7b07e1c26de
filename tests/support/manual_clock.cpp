/*
 * Keeps started timers as entries and fires them from within advance(), with no real waiting. Each
 * entry shares an `alive` flag with the ClockTimer handed out: destroying that handle clears it,
 * and so does the firing of a timer that does not repeat.
 */
#include "manual_clock.h"

#include <algorithm>

namespace oravela::tests {

namespace {

class ManualClockTimer final : public ClockTimer
{
public:
    explicit ManualClockTimer(std::shared_ptr<bool> alive)
        : m_alive(std::move(alive))
    {
    }
    ~ManualClockTimer() override { *m_alive = false; }

private:
    std::shared_ptr<bool> m_alive;
};

} // namespace

std::unique_ptr<ClockTimer> ManualClock::start(
    std::chrono::milliseconds interval, TimerRepeat repeat, std::function<void()> fire)
{
    auto alive = std::make_shared<bool>(true);
    m_entries.push_back({ m_now + interval, interval, repeat, std::move(fire), alive });
    return std::make_unique<ManualClockTimer>(alive);
}

ManualClock::Entry* ManualClock::nextDue(std::chrono::milliseconds until)
{
    // Ended entries are swept out here and not when cancelled, so a callback can drop its own
    // timer without touching the list.
    std::erase_if(m_entries, [](const Entry& entry) { return !*entry.alive; });
    Entry* next = nullptr;
    for (Entry& entry : m_entries) {
        // Strictly earlier, so of timers due together the one started first goes first.
        if (entry.due <= until && (!next || entry.due < next->due))
            next = &entry;
    }
    return next;
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds until = m_now + step;
    while (Entry* entry = nextDue(until)) {
        m_now = entry->due;
        // A copy: the timer may be cancelled or new timers started while it runs.
        const std::function<void()> fire = entry->fire;
        // Settled before the callback, which may start timers and so move the entries: `entry`
        // must not be used after it. A periodic timer of zero interval moves on by 1 ms, or this
        // loop would never end.
        if (entry->repeat == TimerRepeat::periodic)
            entry->due += std::max(entry->interval, std::chrono::milliseconds(1));
        else
            *entry->alive = false;
        fire();
    }
    // From 0, advance(10) with a 4 ms periodic timer fires at 4 and 8 and ends here at 10.
    m_now = until;
}

// Counts the flags, not the entries, as ended ones stay listed until the next sweep.
int ManualClock::pendingTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return *entry.alive; }));
}

} // namespace oravela::tests
