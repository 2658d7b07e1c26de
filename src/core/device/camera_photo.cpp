#include "core/device/camera_photo.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<CameraCapture> cameraCaptureProvider { "cameraCaptureProvider",
    [](ProviderScope&) {
        return std::make_unique<CameraCapture>(
            [](QWidget*, CameraSide) -> QCoro::Task<CameraPhoto> { co_return CameraPhoto::noCamera(); });
    } };

QCoro::Task<CameraPhoto> captureCameraPhoto(QWidget* context, CameraSide side)
{
    const CameraCapture capture = readProvider(cameraCaptureProvider);
    QCoro::Task<CameraPhoto> photo = capture(context, side);
    co_return co_await std::move(photo);
}

} // namespace oravela
