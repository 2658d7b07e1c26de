/*
 * Opens a camera and turns its frames into pictures, dropping those that arrive faster than the
 * event loop can take them. start() joins camera, session and sink; the sink then feeds
 * takeFrame(), which stores the frame and queues deliverFrame() at most once at a time.
 */
#include "app/media/qt_camera_frame_source.h"

#include <QCamera>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QVideoSink>

namespace oravela {

namespace {

const QString cameraUnavailable = QStringLiteral(
    "a câmera não pôde ser aberta. Ela pode estar em uso por outro programa ou sem permissão de acesso.");

// The largest picture up to 1920 pixels wide that still moves at 15 frames a second; a null format leaves
// the camera's own choice, often a small one.
QCameraFormat sharpestFluentFormat(const QCameraDevice& device)
{
    QCameraFormat best;
    const auto area = [](const QCameraFormat& format) {
        return qint64(format.resolution().width()) * format.resolution().height();
    };
    // With 3840x2160 at 30, 1920x1080 at 30 and 1280x720 at 60 on offer, the first is too wide and
    // the second wins by area. Between equal areas the first listed stays.
    for (const QCameraFormat& format : device.videoFormats()) {
        if (format.resolution().width() > 1920 || format.maxFrameRate() < 15)
            continue;
        if (best.isNull() || area(format) > area(best))
            best = format;
    }
    return best;
}

} // namespace

QtCameraFrameSource::QtCameraFrameSource(QCameraDevice device)
    : m_device(std::move(device))
{
}

QtCameraFrameSource::~QtCameraFrameSource()
{
    // The session goes first, letting go of the camera and the sink, so the device is closed at once.
    if (m_camera)
        m_camera->stop();
    delete m_session;
}

void QtCameraFrameSource::start()
{
    // A second start is ignored once a camera exists; on a null device none is made, so each call
    // reports the failure again.
    if (m_camera)
        return;
    if (m_device.isNull()) {
        // Queued, so the signal comes after start() has returned to its caller.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT failed(QStringLiteral("a câmera foi desconectada.")); }, Qt::QueuedConnection);
        return;
    }
    m_camera = new QCamera(m_device, this);
    if (const QCameraFormat format = sharpestFluentFormat(m_device); !format.isNull())
        m_camera->setCameraFormat(format);
    m_sink = new QVideoSink(this);
    m_session = new QMediaCaptureSession(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString&) {
        if (error != QCamera::NoError)
            Q_EMIT failed(cameraUnavailable);
    });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtCameraFrameSource::takeFrame);
    m_camera->start();
}

void QtCameraFrameSource::takeFrame(const QVideoFrame& frame)
{
    // Replaces a frame not yet delivered: three calls before the loop turns give one picture, of
    // the third.
    m_newest = frame;
    if (m_delivering)
        return;
    m_delivering = true;
    QMetaObject::invokeMethod(this, &QtCameraFrameSource::deliverFrame, Qt::QueuedConnection);
}

void QtCameraFrameSource::deliverFrame()
{
    m_delivering = false;
    const QImage picture = m_newest.toImage();
    // Lets go of the frame's buffer, which the camera may need for its next frames.
    m_newest = QVideoFrame();
    if (!picture.isNull())
        Q_EMIT frameReady(picture);
}

} // namespace oravela

#include "moc_qt_camera_frame_source.cpp"
