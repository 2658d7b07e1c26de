#pragma once

#include "core/device/camera_photo.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oravela {

class CameraFrameSource;

// One camera as the system lists it.
struct CameraDevice
{
    QByteArray id;
    QString label;
    // The system's default camera.
    bool isDefault = false;
    // Known to face away from the user (a tablet's back camera).
    bool facesBack = false;
};

// The computer's cameras, followed as they are plugged in or out. The program's list comes from
// QtMultimedia in data/media.so, which is loaded the first time the list is read: only when a photo is
// asked for or a screen asks whether there is a camera. Tests install a list of their own.
class CameraDevices : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<CameraDevice> cameras() const = 0;
    // A source on the camera `id`, not opened yet; one whose camera is gone fails when started.
    virtual std::unique_ptr<CameraFrameSource> open(const QByteArray& id) = 0;

Q_SIGNALS:
    void camerasChanged();
};

extern const Provider<CameraDevices> cameraDevicesProvider;

// Whether the scope's computer has a camera now.
bool cameraPresent();

// The camera a shot uses: the default one for the front; for the rear one facing back, else another than
// the default, else the default. None without cameras.
std::optional<CameraDevice> cameraForSide(const QList<CameraDevice>& cameras, CameraSide side);

} // namespace oravela
