/*
 * Obtains a photo through a provided capture function, which by default opens the camera dialog.
 * That default picks a camera, awaits the dialog and turns its answer into a CameraPhoto, so a
 * missing camera and a dismissal also come back as values the caller can tell apart.
 */
#include "core/widgets/camera/camera_capture.h"

#include "core/device/camera_devices.h"
#include "core/state/provider_scope.h"
#include "core/widgets/camera/camera_capture_dialog.h"

namespace oravela {

const Provider<CameraCapture> cameraCaptureProvider { "cameraCaptureProvider",
    [](ProviderScope&) { return std::make_unique<CameraCapture>(captureWithCameraDialog); } };

QCoro::Task<CameraPhoto> captureCameraPhoto(QWidget* context, CameraShot shot)
{
    // A local copy keeps the function object alive in the coroutine frame while its task is
    // awaited.
    const CameraCapture capture = readProvider(cameraCaptureProvider);
    QCoro::Task<CameraPhoto> photo = capture(context, shot);
    co_return co_await std::move(photo);
}

QCoro::Task<CameraPhoto> captureWithCameraDialog(QWidget* context, CameraShot shot)
{
    CameraDevices& devices = readProvider(cameraDevicesProvider);
    const std::optional<CameraDevice> camera = cameraForSide(devices.cameras(), shot.side);
    if (!camera)
        co_return CameraPhoto::noCamera();
    auto* dialog = new CameraCaptureDialog(context, devices, *camera, shot);
    QCoro::Task<std::optional<QVariant>> shown = runAppDialog(dialog, CameraCaptureDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // An answer that holds no CameraPhoto counts as a dismissal too.
    if (!answer || !answer->canConvert<CameraPhoto>())
        co_return CameraPhoto::cancelled();
    co_return answer->value<CameraPhoto>();
}

} // namespace oravela
