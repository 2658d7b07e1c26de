#pragma once

#include "core/audio/audio_capture.h"

#include <QByteArray>
#include <QString>

namespace oravela::tests {

// What the stand-in microphones of a test share: the next take's content and what happened to each.
struct StandInMicrophone
{
    bool hasDevice = true;
    bool aac = true;
    QString failStartWith; // a platform failure at start
    QByteArray nextTake = QByteArray(5000, 'a'); // written when a take stops
    int starts = 0;
    int stops = 0;
    int cancels = 0;
    int captures = 0; // captures made by the factory
    QList<AudioInputDevice> devices;
    bool allowed = true;
    int monitors = 0; // monitors running now
    QByteArray monitoredDevice;
    QStringList paths;
    AudioCaptureSettings lastSettings;
    class StandInAudioCapture* current = nullptr;
};

// A microphone for tests: levels come from feed(), a stopped take writes `nextTake` into its file.
class StandInAudioCapture final : public AudioCapture
{
public:
    explicit StandInAudioCapture(StandInMicrophone& microphone);
    ~StandInAudioCapture() override;

    bool hasInputDevice() const override { return m_microphone.hasDevice; }
    bool supportsAac() const override { return m_microphone.aac; }
    void start(const AudioCaptureSettings& settings, const QString& filePath) override;
    void pause() override { m_paused = true; }
    void resume() override { m_paused = false; }
    QCoro::Task<QString> stop() override;
    void cancel() override;
    QList<AudioInputDevice> inputDevices() const override { return m_microphone.devices; }
    bool microphoneAllowed() const override { return m_microphone.allowed; }
    void startMonitor(const QByteArray& deviceId, std::chrono::milliseconds interval) override;
    void stopMonitor() override;

    void feed(double level) { Q_EMIT levelDbfs(level); }
    bool isPaused() const { return m_paused; }

private:
    StandInMicrophone& m_microphone;
    QString m_path;
    bool m_paused = false;
    bool m_monitoring = false;
};

// Makes stand-in captures over one shared microphone; install with overrideWith(audioCaptureFactoryProvider).
class StandInAudioCaptureFactory final : public AudioCaptureFactory
{
public:
    explicit StandInAudioCaptureFactory(StandInMicrophone& microphone)
        : m_microphone(microphone)
    {
    }
    std::unique_ptr<AudioCapture> create() override;

private:
    StandInMicrophone& m_microphone;
};

} // namespace oravela::tests
