#pragma once

#include "core/device/camera_frame_source.h"

#include <QCameraDevice>
#include <QVideoFrame>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace oravela {

// A camera on QtMultimedia: a capture session shows it into a video sink, whose newest frame becomes a
// picture once per turn of the event loop (the camera may send frames faster than they are drawn).
class QtCameraFrameSource final : public CameraFrameSource
{
    Q_OBJECT

public:
    // A null device stands for a camera that is gone: starting it fails.
    explicit QtCameraFrameSource(QCameraDevice device);
    ~QtCameraFrameSource() override;

    void start() override;

private:
    void takeFrame(const QVideoFrame& frame);
    void deliverFrame();

    QCameraDevice m_device;
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QVideoSink* m_sink = nullptr;
    QVideoFrame m_newest;
    bool m_delivering = false;
};

} // namespace oravela
