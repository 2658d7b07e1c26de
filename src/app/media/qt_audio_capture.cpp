/*
 * Records the microphone into a file through a QMediaRecorder, and measures loudness apart from it
 * by reading raw samples from a second audio source on the same device. start() sets up both
 * paths, while startMonitor() opens the measuring one alone. Samples raise m_peak in readLevel(),
 * and a clock timer turns that peak into a level signal and clears it. Both uses share one level
 * source, stream and timer, which stopLevels() releases. stop() is a coroutine that waits for the
 * recorder to finish before it hands back the path.
 */
#include "app/media/qt_audio_capture.h"

#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/state/signal_wait.h"
#include "core/time/app_clock.h"
#include "core/time/time_limit.h"

#include <QAudioInput>
#include <QAudioSource>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace oravela {

namespace {

// How long a recorder asked to stop may take to say its file is complete.
constexpr std::chrono::seconds recorderStopLimit(10);

// Takes the pointer by value, so the coroutine frame holds its own guard across each suspension.
// The state is read again after every change, as a change to paused is not the end.
QCoro::Task<bool> recorderStopped(QPointer<QMediaRecorder> recorder)
{
    // A recorder destroyed meanwhile ends the wait too.
    while (recorder && recorder->recorderState() != QMediaRecorder::StoppedState) {
        SignalWait change(recorder.data(), &QMediaRecorder::recorderStateChanged);
        co_await change;
    }
    co_return true;
}

// Level of a peak amplitude in 0..1; a floor stands for silence.
double qtCaptureDbfs(double peak) { return peak > 0 ? 20.0 * std::log10(peak) : -160.0; }

// Expects signed 16-bit samples, the format startLevels() asks for. A trailing odd byte is dropped
// by the division, and an empty buffer gives 0.
double qtCapturePeak(const QByteArray& pcm)
{
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    int peak = 0;
    // Widened to int before abs, as -32768 has no positive counterpart in 16 bits. A peak of 16384
    // gives 0.5, about -6 dB, and -32768 gives 1.0, which is 0 dB.
    for (qsizetype i = 0; i < pcm.size() / qsizetype(sizeof(qint16)); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return double(peak) / 32768.0;
}

} // namespace

QtAudioCapture::QtAudioCapture()
    : m_session(new QMediaCaptureSession(this))
    , m_recorder(new QMediaRecorder(this))
{
    m_session->setRecorder(m_recorder);
}

// The timer's callback holds this object, so it is ended here, while the members it reads still
// exist.
QtAudioCapture::~QtAudioCapture() { stopLevels(); }

bool QtAudioCapture::hasInputDevice() const { return !QMediaDevices::audioInputs().isEmpty(); }

// Asks about encoding into an MPEG-4 container, the same pairing start() uses when settings.aac is
// set.
bool QtAudioCapture::supportsAac() const
{
    QMediaFormat format(QMediaFormat::MPEG4);
    return format.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC);
}

// An id that matches no present input, such as that of an unplugged microphone, falls back to the
// system default. The result is null when there is no input at all, so callers check it.
QAudioDevice QtAudioCapture::deviceFor(const QByteArray& id) const
{
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        if (device.id() == id)
            return device;
    }
    return QMediaDevices::defaultAudioInput();
}

void QtAudioCapture::start(const AudioCaptureSettings& settings, const QString& filePath)
{
    const QAudioDevice device = deviceFor(settings.deviceId);
    if (device.isNull())
        throw PlainFailure(QStringLiteral("Nenhum microfone encontrado neste computador."));
    delete m_input;
    m_input = new QAudioInput(device, this);
    m_session->setAudioInput(m_input);
    QMediaFormat format(settings.aac ? QMediaFormat::MPEG4 : QMediaFormat::Wave);
    format.setAudioCodec(settings.aac ? QMediaFormat::AudioCodec::AAC : QMediaFormat::AudioCodec::Wave);
    m_recorder->setMediaFormat(format);
    m_recorder->setAudioBitRate(settings.bitRate);
    m_recorder->setAudioSampleRate(settings.sampleRate);
    m_recorder->setAudioChannelCount(settings.channels);
    m_recorder->setQuality(QMediaRecorder::HighQuality);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(filePath));
    m_filePath = filePath;
    // Only an error already known when record() returns is thrown from here; the level source is
    // opened after that check, so a refused recording starts no measuring.
    m_recorder->record();
    if (m_recorder->error() != QMediaRecorder::NoError)
        throw PlainFailure(m_recorder->errorString());
    startLevels(device, std::chrono::seconds(1));
}

// The level timer keeps ticking during a pause: once the peak gathered before it has been sent,
// the level reads the -160 floor.
void QtAudioCapture::pause()
{
    m_recorder->pause();
    if (m_levelSource)
        m_levelSource->suspend();
}

void QtAudioCapture::resume()
{
    // On a paused recorder record() carries on with the same file.
    m_recorder->record();
    if (m_levelSource)
        m_levelSource->resume();
}

QCoro::Task<QString> QtAudioCapture::stop()
{
    stopLevels();
    // Copied before the first suspension, since m_filePath may be gone by the time the coroutine
    // resumes.
    const QString planned = m_filePath;
    // The capture may be destroyed while the recorder finishes: nothing of it is read after that.
    const QPointer<QMediaRecorder> recorder(m_recorder);
    if (recorder->recorderState() != QMediaRecorder::StoppedState) {
        recorder->stop();
        // The file is complete only once the recorder reports it stopped; a device that never does so is
        // not waited for past the limit, and its file is not taken for a whole one.
        QCoro::Task<bool> stopping = recorderStopped(recorder);
        QCoro::Task<std::optional<bool>> limited
            = withinTimeLimit(std::move(stopping), readProvider(appClockProvider), recorderStopLimit);
        // An empty optional means the limit ran out first. It is told apart from a finished wait,
        // which carries true.
        const std::optional<bool> stopped = co_await std::move(limited);
        if (!stopped)
            throw PlainFailure(QStringLiteral("O gravador não terminou de salvar o áudio a tempo."));
    }
    if (!recorder)
        co_return planned;
    // The recorder may have written to another place than the one asked for, for example with an
    // extension added, so its own answer comes before the planned path.
    const QString written = recorder->actualLocation().toLocalFile();
    co_return written.isEmpty() ? planned : written;
}

// Returns without waiting for the recorder to finish, and leaves the file where it is.
void QtAudioCapture::cancel()
{
    stopLevels();
    m_recorder->stop();
}

QList<AudioInputDevice> QtAudioCapture::inputDevices() const
{
    QList<AudioInputDevice> devices;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        devices.append(AudioInputDevice { device.id(), device.description() });
    return devices;
}

void QtAudioCapture::startMonitor(const QByteArray& deviceId, std::chrono::milliseconds interval)
{
    // startLevels() overwrites the source pointer without releasing the former source, so that one
    // is stopped first.
    stopLevels();
    const QAudioDevice device = deviceFor(deviceId);
    if (device.isNull())
        throw PlainFailure(QStringLiteral("Nenhum microfone encontrado neste computador."));
    startLevels(device, interval);
    if (!m_levelStream)
        throw PlainFailure(QStringLiteral("Não foi possível abrir o microfone."));
}

// Ends whichever measuring is running, that of a recording included, as both share the same
// source.
void QtAudioCapture::stopMonitor() { stopLevels(); }

void QtAudioCapture::startLevels(const QAudioDevice& device, std::chrono::milliseconds interval)
{
    QAudioFormat format;
    // One 16 kHz channel is enough for a peak and keeps the reads small; the recorded file keeps
    // the rate and channels of its own settings.
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_levelSource = new QAudioSource(device, format, this);
    m_levelStream = m_levelSource->start();
    m_peak = 0;
    if (m_levelStream)
        connect(m_levelStream, &QIODevice::readyRead, this, &QtAudioCapture::readLevel);
    // Each tick sends the loudest sample since the last one, then starts afresh. When the stream
    // did not open, the peak stays 0 and the ticks report the floor, so a recording goes on
    // without a measured level.
    m_levelTimer = readProvider(appClockProvider).start(interval, TimerRepeat::periodic, [this] {
        Q_EMIT levelDbfs(qtCaptureDbfs(m_peak));
        m_peak = 0;
    });
}

// May be called repeatedly: with no source left it does nothing more. The stream belongs to the
// source and goes with it, so both pointers are cleared together.
void QtAudioCapture::stopLevels()
{
    m_levelTimer.reset();
    if (m_levelSource) {
        m_levelSource->stop();
        delete m_levelSource;
        m_levelSource = nullptr;
        m_levelStream = nullptr;
    }
}

void QtAudioCapture::readLevel()
{
    if (m_levelStream)
        m_peak = std::max(m_peak, qtCapturePeak(m_levelStream->readAll()));
}

} // namespace oravela

#include "moc_qt_audio_capture.cpp"
