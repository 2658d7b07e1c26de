/*
 * Turns a camera picture into JPEG bytes in memory: shrink, flatten, encode.
 */
#include "core/device/camera_photo.h"

#include <QBuffer>
#include <QImage>

namespace oravela {

QByteArray cameraPhotoJpeg(const QImage& picture, const CameraShot& shot)
{
    if (picture.isNull())
        return {};
    QImage stored = picture;
    // This only ever shrinks and keeps the proportions: with maxSide 1200, 4000x3000 becomes
    // 1200x900, while 800x600 stays as it is.
    if (shot.maxSide > 0 && (stored.width() > shot.maxSide || stored.height() > shot.maxSide))
        stored = stored.scaled(shot.maxSide, shot.maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha: a premultiplied camera frame is flattened first.
    stored = stored.convertToFormat(QImage::Format_RGB888);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "JPEG", shot.quality))
        return {};
    return jpeg;
}

} // namespace oravela
