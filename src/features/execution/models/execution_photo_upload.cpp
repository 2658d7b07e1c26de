/*
 * Prepares a chosen photo for upload by shrinking wide images and re-encoding JPEGs. Whenever
 * decoding or encoding fails, the original bytes and name go back together, so the extension keeps
 * matching the content.
 */
#include "features/execution/models/execution_photo_upload.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace oravela {

namespace {

constexpr int executionPhotoMaxWidth = 2000;
constexpr int executionPhotoQuality = 85;

QString executionPhotoJpegName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName().isEmpty() ? QStringLiteral("foto") : info.completeBaseName();
    return base + QStringLiteral(".jpg");
}

} // namespace

ExecutionPhotoFile executionPhotoForUpload(const QByteArray& bytes, const QString& fileName)
{
    QBuffer source;
    source.setData(bytes);
    QImageReader reader(&source);
    // Asked before read(), since the reader may no longer report a format once the image has been
    // consumed.
    const bool jpeg = reader.format() == "jpeg";
    QImage image = reader.read();
    if (image.isNull())
        return { bytes, fileName };
    const bool wide = image.width() > executionPhotoMaxWidth;
    if (!wide && !jpeg)
        return { bytes, fileName };
    // The height follows the width: 4000 × 3000 becomes 2000 × 1500.
    if (wide)
        image = image.scaledToWidth(executionPhotoMaxWidth, Qt::SmoothTransformation);
    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the image is made opaque first.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&target, "JPEG", executionPhotoQuality))
        return { bytes, fileName };
    return { encoded, executionPhotoJpegName(fileName) };
}

} // namespace oravela
