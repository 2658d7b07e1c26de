#pragma once

#include <QMetaObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class AppClock;
class ClockTimer;
class ConsultationAudioRecorder;
class RecordingChime;
class RecordingSilenceWatchdog;

// What the controller hears from its monitors; each runs on the event loop.
struct RecordingMonitorListeners
{
    // Every second while recording: the shown time moves on.
    std::function<void()> tick;
    // Every three minutes while recording: the part is closed and uploaded.
    std::function<void()> checkpoint;
    // Nobody spoke for the whole silence limit.
    std::function<void()> silenceExpired;
    // The silence warning came, went or counted down.
    std::function<void()> silenceChanged;
    // A pause outlasted its limit.
    std::function<void()> pausedTooLong;
};

// Watches a running recording: its clock, the part checkpoint, the microphone's silence (with a chime at
// each new alert level) and the limit of a pause.
class RecordingMonitors
{
public:
    RecordingMonitors(AppClock& clock, RecordingChime& chime, RecordingMonitorListeners listeners);
    ~RecordingMonitors();
    RecordingMonitors(const RecordingMonitors&) = delete;
    RecordingMonitors& operator=(const RecordingMonitors&) = delete;

    // A fresh silence count, the timers and the microphone's level, until stop.
    void start(ConsultationAudioRecorder& recorder);
    void stop();
    // The silence count starts again (a pause, or the user kept recording).
    void restartSilence();
    // No silence count at all: the recording is over.
    void clearSilence();
    void armPauseLimit();
    void disarmPauseLimit();

    int silenceSecondsLeft() const;
    bool micNeverHeard() const;
    bool silenceWarning() const;

private:
    void onLevel(double levelDbfs);

    AppClock& m_clock;
    RecordingChime& m_chime;
    RecordingMonitorListeners m_listeners;
    std::unique_ptr<RecordingSilenceWatchdog> m_watchdog;
    std::optional<std::chrono::milliseconds> m_lastSampleAt;
    int m_lastAlertLevel = 0;
    std::unique_ptr<ClockTimer> m_tickTimer;
    std::unique_ptr<ClockTimer> m_checkpointTimer;
    std::unique_ptr<ClockTimer> m_pauseTimer;
    QMetaObject::Connection m_levelConnection;
};

} // namespace oravela
