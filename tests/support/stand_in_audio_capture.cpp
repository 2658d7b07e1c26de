/*
 * Plays the microphone without touching a device: each capture records its calls in one shared
 * StandInMicrophone, which also says whether a start fails and what a take contains. That object
 * is held by reference and must outlive the factory and its captures.
 */
#include "stand_in_audio_capture.h"

#include "core/api/request_failure.h"

#include <QFile>

namespace oravela::tests {

StandInAudioCapture::StandInAudioCapture(StandInMicrophone& microphone)
    : m_microphone(microphone)
{
    m_microphone.current = this;
}

StandInAudioCapture::~StandInAudioCapture()
{
    stopMonitor();
    // Cleared only if still ours: with captures A then B made, destroying A leaves `current` on B.
    if (m_microphone.current == this)
        m_microphone.current = nullptr;
}

void StandInAudioCapture::start(const AudioCaptureSettings& settings, const QString& filePath)
{
    // Counted before the failure check, so a start that throws still shows in `starts` but adds no
    // path.
    ++m_microphone.starts;
    if (!m_microphone.failStartWith.isEmpty())
        throw PlainFailure(m_microphone.failStartWith);
    m_microphone.lastSettings = settings;
    m_microphone.paths.append(filePath);
    m_path = filePath;
    m_paused = false;
}

QCoro::Task<QString> StandInAudioCapture::stop()
{
    ++m_microphone.stops;
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.write(m_microphone.nextTake);
    co_return m_path;
}

void StandInAudioCapture::cancel() { ++m_microphone.cancels; }

void StandInAudioCapture::startMonitor(const QByteArray& deviceId, std::chrono::milliseconds)
{
    if (!m_microphone.failStartWith.isNull())
        throw PlainFailure(m_microphone.failStartWith);
    // Ends this capture's earlier monitor first, so starting twice leaves the count at 1, not 2.
    stopMonitor();
    m_monitoring = true;
    ++m_microphone.monitors;
    m_microphone.monitoredDevice = deviceId;
}

void StandInAudioCapture::stopMonitor()
{
    // The flag makes a repeated stop harmless, as when the destructor follows an explicit one; the
    // shared count drops once per monitor.
    if (m_monitoring)
        --m_microphone.monitors;
    m_monitoring = false;
}

std::unique_ptr<AudioCapture> StandInAudioCaptureFactory::create()
{
    ++m_microphone.captures;
    return std::make_unique<StandInAudioCapture>(m_microphone);
}

} // namespace oravela::tests
