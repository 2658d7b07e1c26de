#pragma once

#include "core/audio/audio_capture.h"
#include "core/audio/recorded_consultation_audio.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace oravela {

class AppClock;

// Records takes of microphone audio, one at a time, each into a file of its own in `folder`, and hands
// a finished take back as bytes. Timing follows the AppClock; paused time does not count. The platform's
// capture is made when first needed: a screen that only offers recording loads no media library.
class ConsultationAudioRecorder : public QObject
{
    Q_OBJECT

public:
    // An empty `folder` is the system's temporary folder.
    explicit ConsultationAudioRecorder(QObject* parent = nullptr, QString folder = {});
    ~ConsultationAudioRecorder() override;

    // Starts a take on `deviceId` (empty: the default input). Refused while a take runs, so that no
    // take is ever lost by a second start. Throws RecordingPermissionException when the system refuses the
    // microphone, PlainFailure with the reason otherwise (no microphone, platform).
    QCoro::Task<void> start(QByteArray deviceId = {});
    // Ends the take; nothing when idle or when the take holds no usable audio (its file is then removed).
    QCoro::Task<std::optional<RecordedConsultationAudio>> stop();
    // Ends the take and removes its file; nothing when idle.
    void cancel();
    void pause();
    void resume();

    // False when the system refuses this program the microphone.
    bool microphoneAllowed() { return capture().microphoneAllowed(); }
    bool isRecording() const { return m_startedAt.has_value(); }
    bool isPaused() const { return m_pausedAt.has_value(); }
    // Whole recorded seconds of the running take; 0 when idle.
    int elapsedSeconds() const;

Q_SIGNALS:
    // One reading a second while recording and not paused.
    void amplitudeDbfs(double level);

private:
    std::chrono::milliseconds recordedTime() const;
    void clearTake();
    AudioCapture& capture();

    AppClock& m_clock;
    std::unique_ptr<AudioCapture> m_capture;
    QString m_folder;
    std::optional<std::chrono::milliseconds> m_startedAt;
    std::optional<std::chrono::milliseconds> m_pausedAt;
    std::chrono::milliseconds m_pausedTotal { 0 };
    bool m_aac = true;
    QString m_takePath;
};

} // namespace oravela
