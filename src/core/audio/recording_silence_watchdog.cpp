#include "core/audio/recording_silence_watchdog.h"

#include <algorithm>

namespace oravela {

namespace {

using WatchdogSeconds = RecordingSilenceWatchdog::Duration;

constexpr WatchdogSeconds watchdogFirstAlert = std::chrono::seconds(300);
constexpr WatchdogSeconds watchdogWarning = std::chrono::seconds(600);
constexpr WatchdogSeconds watchdogExpiry = std::chrono::seconds(900);
// A long gap (the computer slept) counts as one step at most.
constexpr WatchdogSeconds watchdogLargestStep = std::chrono::seconds(60);

} // namespace

void RecordingSilenceWatchdog::tick(Duration elapsed, double levelDbfs)
{
    // A reading that is not a number fails this test and counts as silence.
    if (levelDbfs > thresholdDbfs) {
        m_silent = Duration::zero();
        m_heardSound = true;
        return;
    }
    if (elapsed >= Duration::zero())
        m_silent += std::min(elapsed, watchdogLargestStep);
}

int RecordingSilenceWatchdog::alertLevel() const
{
    if (m_silent >= watchdogWarning)
        return 2;
    return m_silent >= watchdogFirstAlert ? 1 : 0;
}

bool RecordingSilenceWatchdog::isWarning() const { return m_silent >= watchdogWarning; }

bool RecordingSilenceWatchdog::hasExpired() const { return m_silent >= watchdogExpiry; }

int RecordingSilenceWatchdog::secondsLeft() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watchdogExpiry - m_silent);
    return left.count() > 0 ? int(std::chrono::ceil<std::chrono::seconds>(left).count()) : 0;
}

} // namespace oravela
