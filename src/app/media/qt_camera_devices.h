#pragma once

#include "core/device/camera_devices.h"

class QMediaDevices;

namespace oravela {

// The cameras QtMultimedia lists, told again whenever one is plugged in or out.
class QtCameraDevices final : public CameraDevices
{
    Q_OBJECT

public:
    QtCameraDevices();

    QList<CameraDevice> cameras() const override;
    std::unique_ptr<CameraFrameSource> open(const QByteArray& id) override;

private:
    QMediaDevices* m_devices;
};

} // namespace oravela
