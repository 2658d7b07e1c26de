/*
 * Lists the present cameras and opens one by id, reading the system's list afresh on each call so
 * that no stored copy can go stale.
 */
#include "app/media/qt_camera_devices.h"

#include "app/media/qt_camera_frame_source.h"

#include <QCameraDevice>
#include <QMediaDevices>

#include <algorithm>

namespace oravela {

QtCameraDevices::QtCameraDevices()
    : m_devices(new QMediaDevices(this))
{
    // The list itself is static, but its change signal needs a living QMediaDevices object.
    connect(m_devices, &QMediaDevices::videoInputsChanged, this, &CameraDevices::camerasChanged);
}

QList<CameraDevice> QtCameraDevices::cameras() const
{
    QList<CameraDevice> cameras;
    for (const QCameraDevice& input : QMediaDevices::videoInputs())
        cameras.append(
            { input.id(), input.description(), input.isDefault(), input.position() == QCameraDevice::BackFace });
    return cameras;
}

std::unique_ptr<CameraFrameSource> QtCameraDevices::open(const QByteArray& id)
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    const auto found
        = std::find_if(inputs.begin(), inputs.end(), [&id](const QCameraDevice& input) { return input.id() == id; });
    // An unknown id still yields a source, made on a null device: the failure is told by its
    // start(), not by a null pointer here.
    return std::make_unique<QtCameraFrameSource>(found != inputs.end() ? *found : QCameraDevice());
}

} // namespace oravela

#include "moc_qt_camera_devices.cpp"
