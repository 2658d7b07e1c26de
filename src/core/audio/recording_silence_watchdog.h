#pragma once

#include <chrono>

namespace oravela {

// How long the microphone has heard nothing. Its owner feeds every level reading with the time since the
// previous one and reads the stage after each; it has no timer of its own.
class RecordingSilenceWatchdog
{
public:
    using Duration = std::chrono::microseconds;

    static constexpr double thresholdDbfs = -42.5;

    void tick(Duration elapsed, double levelDbfs);
    // Back to quiet; whether sound was ever heard is kept.
    void reset() { m_silent = Duration::zero(); }

    int alertLevel() const;
    bool isWarning() const;
    bool hasExpired() const;
    int secondsLeft() const;
    bool heardSound() const { return m_heardSound; }
    Duration silentTime() const { return m_silent; }

private:
    Duration m_silent = Duration::zero();
    bool m_heardSound = false;
};

} // namespace oravela
