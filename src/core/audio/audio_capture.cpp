/*
 * Picks the capture a recorder works with: the media library's own when that library can be had,
 * otherwise one that reports no microphone and refuses to start. A recorder therefore drives both
 * through the same interface and learns of the missing microphone from hasInputDevice or from the
 * PlainFailure.
 */
#include "core/audio/audio_capture.h"

#include "core/api/request_failure.h"
#include "core/desktop/media_library.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

// Without the media library the computer has no usable microphone for the program.
class MissingAudioCapture final : public AudioCapture
{
public:
    bool hasInputDevice() const override { return false; }
    bool supportsAac() const override { return false; }
    void start(const AudioCaptureSettings&, const QString&) override
    {
        throw PlainFailure(QStringLiteral("Nenhum microfone encontrado neste computador."));
    }
    void pause() override { }
    void resume() override { }
    // An empty path is how a capture says that nothing was written, so this ends at once without a
    // failure.
    QCoro::Task<QString> stop() override { co_return QString(); }
    void cancel() override { }
    QList<AudioInputDevice> inputDevices() const override { return {}; }
    void startMonitor(const QByteArray&, std::chrono::milliseconds) override
    {
        throw PlainFailure(QStringLiteral("Nenhum microfone encontrado neste computador."));
    }
    void stopMonitor() override { }
};

} // namespace

std::unique_ptr<AudioCapture> AudioCaptureFactory::create()
{
    const MediaFunctions* media = mediaFunctions();
    if (!media)
        return std::make_unique<MissingAudioCapture>();
    // The unique_ptr takes over the object the library made, so it is deleted along with its
    // recorder.
    return std::unique_ptr<AudioCapture>(qobject_cast<AudioCapture*>(media->audioCapture()));
}

const Provider<AudioCaptureFactory> audioCaptureFactoryProvider { "audioCaptureFactoryProvider",
    [](ProviderScope&) { return std::make_unique<AudioCaptureFactory>(); } };

} // namespace oravela

#include "moc_audio_capture.cpp"
