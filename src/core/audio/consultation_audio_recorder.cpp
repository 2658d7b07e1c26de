/*
 * Takes a recording from the microphone to bytes: start checks the device, chooses format and file
 * name and lets the capture write; stop waits for the finished file, reads it and judges whether
 * it holds audio. m_startedAt decides whether a take is running, so the other methods test it
 * through isRecording before touching the capture. Time is computed from clock readings, never
 * counted by a timer.
 */
#include "core/audio/consultation_audio_recorder.h"

#include "core/api/request_failure.h"
#include "core/audio/recording_permission_exception.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

namespace oravela {

namespace {

// Below this many bytes per recorded second a take of 3 s or more holds no real audio.
constexpr qint64 recorderMinBytesPerSecond = 400;

// A 10 s take needs at least 4000 bytes; a 2 s take passes with any bytes at all, being too short
// to judge by size.
bool recorderTakeHasAudio(const QByteArray& bytes, int seconds)
{
    if (bytes.isEmpty())
        return false;
    return seconds < 3 || bytes.size() >= qint64(seconds) * recorderMinBytesPerSecond;
}

} // namespace

ConsultationAudioRecorder::ConsultationAudioRecorder(QObject* parent, QString folder)
    : QObject(parent)
    , m_clock(readProvider(appClockProvider))
    , m_folder(folder.isEmpty() ? QDir::tempPath() : std::move(folder))
{
}

ConsultationAudioRecorder::~ConsultationAudioRecorder() { cancel(); }

// Loading the media library and the platform's capture takes a few tens of milliseconds: done at the first take
// rather than when the screen with the microphone button opens.
AudioCapture& ConsultationAudioRecorder::capture()
{
    if (!m_capture) {
        m_capture = readProvider(audioCaptureFactoryProvider).create();
        // Readings that arrive outside a take or during a pause are dropped here, whatever the
        // capture sends.
        connect(m_capture.get(), &AudioCapture::levelDbfs, this, [this](double level) {
            if (isRecording() && !isPaused())
                Q_EMIT amplitudeDbfs(level);
        });
    }
    return *m_capture;
}

QCoro::Task<void> ConsultationAudioRecorder::start(QByteArray deviceId)
{
    if (isRecording())
        throw PlainFailure(QStringLiteral("Já existe uma gravação em andamento."));
    if (!capture().microphoneAllowed())
        throw RecordingPermissionException();
    if (!capture().hasInputDevice())
        throw PlainFailure(QStringLiteral("Nenhum microfone encontrado neste computador."));
    AudioCaptureSettings settings;
    settings.aac = capture().supportsAac();
    settings.deviceId = std::move(deviceId);
    const QString path
        = QDir(m_folder).filePath(QStringLiteral("consulta-%1.%2")
                                      .arg(QUuid::createUuid().toString(QUuid::Id128), settings.aac ? u"m4a" : u"wav"));
    // The take's state is set after this call: if it throws, m_startedAt stays empty and the
    // recorder is still idle.
    capture().start(settings, path);
    m_aac = settings.aac;
    m_takePath = path;
    m_startedAt = m_clock.now();
    co_return;
}

QCoro::Task<std::optional<RecordedConsultationAudio>> ConsultationAudioRecorder::stop()
{
    if (!isRecording())
        co_return std::nullopt;
    // Read before the wait, so the time spent finishing the file is not counted, and before
    // clearTake erases the times.
    const int seconds = elapsedSeconds();
    const bool aac = m_aac;
    // The recorder may be destroyed during the wait, so what follows works on locals and touches
    // members only while self is set.
    const QPointer<ConsultationAudioRecorder> self(this);
    QString written;
    try {
        auto awaitedWritten = co_await m_capture->stop();
        written = std::move(awaitedWritten);
    } catch (...) {
        if (self)
            clearTake();
        throw;
    }
    if (self)
        clearTake();
    if (written.isEmpty())
        co_return std::nullopt;
    QByteArray bytes = co_await readLocalFileBytes(written);
    if (!recorderTakeHasAudio(bytes, seconds)) {
        QFile::remove(written);
        co_return std::nullopt;
    }
    // A usable take leaves its file on disk; the path goes out with the bytes.
    co_return RecordedConsultationAudio { std::move(bytes), seconds,
        aac ? QStringLiteral("consulta.m4a") : QStringLiteral("consulta.wav"),
        aac ? QStringLiteral("audio/mp4") : QStringLiteral("audio/wav"), written };
}

void ConsultationAudioRecorder::cancel()
{
    if (!isRecording())
        return;
    // Copied first because clearTake empties m_takePath. The file is removed last, after the
    // capture has been told to let go of it.
    const QString path = m_takePath;
    clearTake();
    m_capture->cancel();
    QFile::remove(path);
}

void ConsultationAudioRecorder::pause()
{
    if (!isRecording() || isPaused())
        return;
    m_capture->pause();
    m_pausedAt = m_clock.now();
}

void ConsultationAudioRecorder::resume()
{
    if (!isPaused())
        return;
    m_capture->resume();
    // Started at 0 s, paused at 10 s and resumed at 25 s, this adds 15 s; at 40 s the recorded
    // time is 40 - 0 - 15 = 25 s.
    m_pausedTotal += m_clock.now() - *m_pausedAt;
    m_pausedAt.reset();
}

int ConsultationAudioRecorder::elapsedSeconds() const
{
    return int(std::chrono::duration_cast<std::chrono::seconds>(recordedTime()).count());
}

std::chrono::milliseconds ConsultationAudioRecorder::recordedTime() const
{
    if (!m_startedAt)
        return std::chrono::milliseconds(0);
    // During a pause the end stays at the moment it began, so the recorded time stands still.
    const std::chrono::milliseconds end = m_pausedAt ? *m_pausedAt : m_clock.now();
    return end - *m_startedAt - m_pausedTotal;
}

void ConsultationAudioRecorder::clearTake()
{
    m_startedAt.reset();
    m_pausedAt.reset();
    m_pausedTotal = std::chrono::milliseconds(0);
    m_takePath.clear();
}

} // namespace oravela

#include "moc_consultation_audio_recorder.cpp"
