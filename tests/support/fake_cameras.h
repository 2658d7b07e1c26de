#pragma once

#include "core/device/camera_devices.h"
#include "core/device/camera_frame_source.h"
#include "core/state/provider_scope.h"

#include <QImage>
#include <QPointer>

namespace oravela::tests {

// A camera opened by the capture dialog: once started it sends its picture (on the next turn of the event
// loop, as a real one would), and the test may send more, fail it or let it go quiet.
class FakeFrameSource final : public CameraFrameSource
{
public:
    FakeFrameSource(QByteArray id, QImage picture);

    void start() override;
    bool started() const { return m_started; }
    const QByteArray& cameraId() const { return m_id; }

    void send(const QImage& frame) { Q_EMIT frameReady(frame); }
    void fail(const QString& reason) { Q_EMIT failed(reason); }

private:
    QByteArray m_id;
    QImage m_picture;
    bool m_started = false;
};

// The computer's cameras as a test sets them, behind the real capture dialog. Built bare it has no camera
// (what every service test starts with); built on a scope it becomes that scope's list, with one default
// camera sending `picture`.
class FakeCameraDevices final : public CameraDevices
{
public:
    FakeCameraDevices() = default;
    explicit FakeCameraDevices(ProviderScope& scope, QImage picture = fakeCameraPicture(QSize(1600, 1200)));

    // A picture of this size, blue with a white band, to tell it in the photo that comes out.
    static QImage fakeCameraPicture(QSize size);

    // Replaces the list and tells so, as a camera plugged in or out would.
    void setCameras(QList<CameraDevice> cameras);
    void unplugAll() { setCameras({}); }
    // What a camera started from now on sends first; a null picture: nothing (a camera that never answers).
    void setPicture(QImage picture) { m_picture = std::move(picture); }

    QList<CameraDevice> cameras() const override { return m_cameras; }
    std::unique_ptr<CameraFrameSource> open(const QByteArray& id) override;

    // How many cameras were opened, and the last one while its dialog still holds it.
    int openings() const { return m_openings; }
    FakeFrameSource* heldSource() const { return m_held.data(); }

private:
    QList<CameraDevice> m_cameras;
    QImage m_picture;
    int m_openings = 0;
    QPointer<FakeFrameSource> m_held;
};

// Waits for the camera dialog to show the live picture, then takes it with "Capturar" and "Usar foto";
// false (the test failed) when no dialog came or it had no picture.
bool takePictureInCameraDialog();
// Waits for the camera dialog and dismisses it with its "Cancelar".
bool cancelCameraDialog();

} // namespace oravela::tests
