#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace oravela {

// How one take is recorded: AAC-LC when the platform can, WAV otherwise; mono, 44.1 kHz, 128 kbit/s.
struct AudioCaptureSettings
{
    bool aac = true;
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 1;
    // Empty: the system's default input.
    QByteArray deviceId;
};

// One microphone as the platform lists it.
struct AudioInputDevice
{
    QByteArray id;
    QString label;
};

// The platform side of a recorder: writes the microphone into a file and reports the input level. The
// program uses QtMultimedia; tests feed a stand-in.
class AudioCapture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool hasInputDevice() const = 0;
    virtual bool supportsAac() const = 0;
    // Throws PlainFailure when recording cannot begin.
    virtual void start(const AudioCaptureSettings& settings, const QString& filePath) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Ends the take once the file is complete; answers its path, empty when nothing was written.
    virtual QCoro::Task<QString> stop() = 0;
    // Ends the take without finishing the file.
    virtual void cancel() = 0;

    // The microphones, in the platform's order.
    virtual QList<AudioInputDevice> inputDevices() const = 0;
    // False when the system refuses the program the microphone.
    virtual bool microphoneAllowed() const { return true; }
    // Listens on `deviceId` (empty: the default input) without keeping anything, only to report the level
    // every `interval`. Throws PlainFailure when the device cannot be opened.
    virtual void startMonitor(const QByteArray& deviceId, std::chrono::milliseconds interval) = 0;
    virtual void stopMonitor() = 0;

Q_SIGNALS:
    // One reading a second while recording (or every monitor interval), in dBFS (silence is very negative).
    void levelDbfs(double level);
};

// Makes the capture of each recorder.
class AudioCaptureFactory
{
public:
    AudioCaptureFactory() = default;
    virtual ~AudioCaptureFactory() = default;
    AudioCaptureFactory(const AudioCaptureFactory&) = delete;
    AudioCaptureFactory& operator=(const AudioCaptureFactory&) = delete;

    virtual std::unique_ptr<AudioCapture> create();
};

extern const Provider<AudioCaptureFactory> audioCaptureFactoryProvider;

} // namespace oravela
