/*
 * Runs the timers of a recording and turns microphone levels into silence time for a watchdog.
 * Starting creates a fresh watchdog and connects the recorder's level signal; each level then adds
 * the time since the previous one and may sound the chime or call a listener. Stopping ends the
 * ticks and levels but keeps the silence count, which clearSilence removes.
 */
#include "features/recording/services/recording_monitors.h"

#include "core/audio/consultation_audio_recorder.h"
#include "core/audio/recording_silence_watchdog.h"
#include "core/time/app_clock.h"
#include "features/recording/recording_controller.h"

namespace oravela {

namespace {

constexpr std::chrono::seconds monitorTickInterval(1);
constexpr std::chrono::seconds checkpointInterval(180);
constexpr std::chrono::seconds pausedLimit(1800);
constexpr int warningSeconds = 600;

} // namespace

RecordingMonitors::RecordingMonitors(AppClock& clock, RecordingChime& chime, RecordingMonitorListeners listeners)
    : m_clock(clock)
    , m_chime(chime)
    , m_listeners(std::move(listeners))
{
}

RecordingMonitors::~RecordingMonitors() { stop(); }

void RecordingMonitors::start(ConsultationAudioRecorder& recorder)
{
    m_watchdog = std::make_unique<RecordingSilenceWatchdog>();
    m_lastAlertLevel = 0;
    // Counting from here makes the first level cover the time since the start.
    m_lastSampleAt = m_clock.now();
    m_tickTimer = m_clock.start(monitorTickInterval, TimerRepeat::periodic, [this] { m_listeners.tick(); });
    m_checkpointTimer = m_clock.start(checkpointInterval, TimerRepeat::periodic, [this] { m_listeners.checkpoint(); });
    QObject::disconnect(m_levelConnection);
    // Disconnected by stop, which the destructor calls: the recorder may outlive these monitors.
    m_levelConnection = QObject::connect(
        &recorder, &ConsultationAudioRecorder::amplitudeDbfs, &recorder, [this](double level) { onLevel(level); });
}

// The pause timer is left alone, so a pause limit already armed still runs out after a stop.
void RecordingMonitors::stop()
{
    m_tickTimer.reset();
    m_checkpointTimer.reset();
    QObject::disconnect(m_levelConnection);
}

// Moving the sample time matters as much as the reset: otherwise the first level after a long gap
// would add that whole gap as silence.
void RecordingMonitors::restartSilence()
{
    if (m_watchdog)
        m_watchdog->reset();
    m_lastAlertLevel = 0;
    m_lastSampleAt = m_clock.now();
}

void RecordingMonitors::clearSilence()
{
    m_watchdog.reset();
    m_lastSampleAt.reset();
}

void RecordingMonitors::armPauseLimit()
{
    // A new timer replaces an armed one, so the limit counts from the latest call.
    m_pauseTimer = m_clock.start(pausedLimit, TimerRepeat::once, [this] { m_listeners.pausedTooLong(); });
}

void RecordingMonitors::disarmPauseLimit() { m_pauseTimer.reset(); }

int RecordingMonitors::silenceSecondsLeft() const { return m_watchdog ? m_watchdog->secondsLeft() : 0; }

bool RecordingMonitors::micNeverHeard() const { return m_watchdog && !m_watchdog->heardSound(); }

bool RecordingMonitors::silenceWarning() const { return m_watchdog && m_watchdog->isWarning(); }

void RecordingMonitors::onLevel(double levelDbfs)
{
    if (!m_watchdog)
        return;
    const std::chrono::milliseconds now = m_clock.now();
    // Levels at 10.0 s and 10.2 s add 200 ms, whatever the signal's rate.
    const auto elapsed = m_lastSampleAt ? now - *m_lastSampleAt : std::chrono::milliseconds(0);
    m_lastSampleAt = now;
    // Read before the tick, so the level that ends a warning is also reported and the display can
    // remove it.
    const bool wasWarning = m_watchdog->silentTime() >= std::chrono::seconds(warningSeconds);
    m_watchdog->tick(elapsed, levelDbfs);
    if (m_watchdog->hasExpired()) {
        m_listeners.silenceExpired();
        // Nothing below may run: a listener that calls clearSilence has destroyed the watchdog.
        return;
    }
    const int level = m_watchdog->alertLevel();
    // Only a rise chimes: 0 to 1 plays, staying at 1 doesn't. Falling back to 0 lowers the mark,
    // so the next rise plays again.
    if (level > m_lastAlertLevel)
        m_chime.play();
    m_lastAlertLevel = level;
    if (m_watchdog->isWarning() || wasWarning)
        m_listeners.silenceChanged();
}

} // namespace oravela
