/*
 * Keeps the last picture and waiting text it was given and asks for a repaint on each change.
 * Painting fills a rounded dark ground, then draws either the text or the picture centred on it.
 */
#include "core/widgets/camera/camera_preview.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

CameraPreview::CameraPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cameraPreview"));
}

void CameraPreview::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void CameraPreview::setWaitingText(const QString& text)
{
    m_waiting = text;
    update();
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(frame, QColor(0x1c, 0x1c, 0x1e));
    // Setting a null picture brings the waiting text back.
    if (m_picture.isNull()) {
        painter.setPen(QColor(0xe5, 0xe5, 0xea));
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, m_waiting);
        return;
    }
    // Keeps the picture's corners inside the rounded frame.
    painter.setClipPath(frame);
    // A 1920 × 1080 picture in a 640 × 480 widget is fitted to 640 × 360 and placed at y = 60,
    // leaving dark bands above and below.
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

} // namespace oravela

#include "moc_camera_preview.cpp"
