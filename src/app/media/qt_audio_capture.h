/*
 * Declares a recorder whose file path and level path run side by side, with the Qt multimedia
 * classes only forward-declared to keep their headers out of its users.
 */
#pragma once

#include "core/audio/audio_capture.h"

#include <QAudioDevice>

#include <memory>

class QAudioInput;
class QAudioSource;
class QIODevice;
class QMediaCaptureSession;
class QMediaRecorder;

namespace oravela {

class ClockTimer;

// AudioCapture on QtMultimedia: a capture session records into the file while an audio source on the
// same device measures the level.
class QtAudioCapture final : public AudioCapture
{
    Q_OBJECT

public:
    QtAudioCapture();
    // Defined in the source file, where ClockTimer is complete, as the unique_ptr member needs to
    // delete it.
    ~QtAudioCapture() override;

    bool hasInputDevice() const override;
    bool supportsAac() const override;
    void start(const AudioCaptureSettings& settings, const QString& filePath) override;
    void pause() override;
    void resume() override;
    QCoro::Task<QString> stop() override;
    void cancel() override;
    QList<AudioInputDevice> inputDevices() const override;
    void startMonitor(const QByteArray& deviceId, std::chrono::milliseconds interval) override;
    void stopMonitor() override;

private:
    QAudioDevice deviceFor(const QByteArray& id) const;
    void startLevels(const QAudioDevice& device, std::chrono::milliseconds interval);
    void stopLevels();
    void readLevel();

    QMediaCaptureSession* m_session = nullptr;
    QAudioInput* m_input = nullptr;
    QMediaRecorder* m_recorder = nullptr;
    QAudioSource* m_levelSource = nullptr;
    // Owned by m_levelSource; null while nothing is measured or when the source could not open.
    QIODevice* m_levelStream = nullptr;
    std::unique_ptr<ClockTimer> m_levelTimer;
    // Loudest amplitude since the last timer tick, 0 to 1.
    double m_peak = 0;
    // Path asked for in start(), the answer of stop() when the recorder names none.
    QString m_filePath;
};

} // namespace oravela
