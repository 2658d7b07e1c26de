/*
 * Supplies the scope's list of cameras and picks the one that suits a shot. The list comes from
 * the media library; when that cannot provide one, an empty list stands in, so readers of the
 * provider see "no camera" instead of handling a load failure.
 */
#include "core/device/camera_devices.h"

#include "core/desktop/media_library.h"
#include "core/device/camera_frame_source.h"
#include "core/state/provider_scope.h"

#include <algorithm>

namespace oravela {

namespace {

// Without the media library the program reaches no camera.
class NoCameraDevices final : public CameraDevices
{
public:
    QList<CameraDevice> cameras() const override { return {}; }
    std::unique_ptr<CameraFrameSource> open(const QByteArray&) override { return nullptr; }
};

std::unique_ptr<CameraDevices> systemCameraDevices()
{
    if (const MediaFunctions* media = mediaFunctions()) {
        // The cast gives null for a null object or one of another type, and control then falls
        // through to the empty list. The object has no parent, so the unique_ptr becomes its
        // owner.
        if (auto* devices = qobject_cast<CameraDevices*>(media->cameraDevices()))
            return std::unique_ptr<CameraDevices>(devices);
    }
    return std::make_unique<NoCameraDevices>();
}

} // namespace

const Provider<CameraDevices> cameraDevicesProvider { "cameraDevicesProvider",
    [](ProviderScope&) { return systemCameraDevices(); } };

bool cameraPresent() { return !readProvider(cameraDevicesProvider).cameras().isEmpty(); }

std::optional<CameraDevice> cameraForSide(const QList<CameraDevice>& cameras, CameraSide side)
{
    if (cameras.isEmpty())
        return std::nullopt;
    const auto defaultOne
        = std::find_if(cameras.begin(), cameras.end(), [](const CameraDevice& camera) { return camera.isDefault; });
    // When no camera is marked as default, the first in the list takes that role.
    const CameraDevice& standard = defaultOne != cameras.end() ? *defaultOne : cameras.first();
    if (side == CameraSide::front)
        return standard;
    const auto back
        = std::find_if(cameras.begin(), cameras.end(), [](const CameraDevice& camera) { return camera.facesBack; });
    if (back != cameras.end())
        return *back;
    // With A as default and B beside it, neither facing back, a rear shot uses B; with A alone it
    // uses A.
    const auto other = std::find_if(
        cameras.begin(), cameras.end(), [&standard](const CameraDevice& camera) { return camera.id != standard.id; });
    return other != cameras.end() ? *other : standard;
}

} // namespace oravela

#include "moc_camera_devices.cpp"
