/*
 * Feeds the capture dialog from a picture painted in memory and drives that dialog from a test.
 * open() hands out sources, each of which sends its picture once started, and the helpers at the
 * end poll until the dialog is live before they click. The picture arrives through a timer, so
 * nothing shows until the event loop runs.
 */
#include "fake_cameras.h"

#include "core/widgets/camera/camera_capture_dialog.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace oravela::tests {

FakeFrameSource::FakeFrameSource(QByteArray id, QImage picture)
    : m_id(std::move(id))
    , m_picture(std::move(picture))
{
}

void FakeFrameSource::start()
{
    m_started = true;
    // A null picture sends nothing. As the source is the timer's context, one destroyed before its
    // turn sends nothing either.
    if (!m_picture.isNull())
        QTimer::singleShot(0, this, [this] { send(m_picture); });
}

FakeCameraDevices::FakeCameraDevices(ProviderScope& scope, QImage picture)
    : m_cameras({ { QByteArrayLiteral("/dev/video0"), QStringLiteral("Webcam da recepção"), true, false } })
    , m_picture(std::move(picture))
{
    scope.overrideWithValue<CameraDevices>(cameraDevicesProvider, *this);
}

QImage FakeCameraDevices::fakeCameraPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x40, 0xc0));
    QPainter painter(&picture);
    // For 1600 by 1200 the band starts at y 400 and is 400 pixels high.
    painter.fillRect(QRect(0, size.height() / 3, size.width(), size.height() / 3), Qt::white);
    return picture;
}

void FakeCameraDevices::setCameras(QList<CameraDevice> cameras)
{
    m_cameras = std::move(cameras);
    Q_EMIT camerasChanged();
}

std::unique_ptr<CameraFrameSource> FakeCameraDevices::open(const QByteArray& id)
{
    ++m_openings;
    auto source = std::make_unique<FakeFrameSource>(id, m_picture);
    // The caller owns the source; this pointer only watches it and turns null when it is
    // destroyed.
    m_held = source.get();
    return source;
}

namespace {

CameraCaptureDialog* liveCameraDialog()
{
    CameraCaptureDialog* dialog = nullptr;
    // Looked up anew on each poll, as the dialog may not be open yet.
    const bool live = waitUntil([&] {
        dialog = visibleDialog<CameraCaptureDialog>();
        return dialog && dialog->stage() == CameraCaptureDialog::Stage::live;
    });
    EXPECT_TRUE(live) << "no camera dialog with a live picture";
    return live ? dialog : nullptr;
}

} // namespace

bool takePictureInCameraDialog()
{
    CameraCaptureDialog* dialog = liveCameraDialog();
    return dialog && click(dialog, QStringLiteral("Capturar")) && click(dialog, QStringLiteral("Usar foto"));
}

bool cancelCameraDialog()
{
    CameraCaptureDialog* dialog = liveCameraDialog();
    return dialog && click(dialog, QStringLiteral("Cancelar"));
}

} // namespace oravela::tests
