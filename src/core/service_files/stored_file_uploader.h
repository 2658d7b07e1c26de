#pragma once

#include "core/api/api_request.h"
#include "core/api/file/file_api.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The media type sent for a picked file, by its extension (any letter case); "application/octet-stream"
// for anything the service does not know.
QString storedFileMimeType(const QString& fileName);
// The media type of an image by its extension; `fallback` for anything else (an svg, a heic).
QString storedImageMimeType(const QString& fileName, const QString& fallback);

// Uploads a picked file and answers its stored file id. `bytes` is nothing when the picker could not read
// the file: the upload then fails before any request.
QCoro::Task<QString> uploadStoredFile(FileApi& files, QString fileName, std::optional<QByteArray> bytes,
    QString resourceType, UploadProgress progress = {});
QCoro::Task<QString> uploadStoredFileFromBytes(FileApi& files, QByteArray bytes, QString fileName, QString mimeType,
    QString resourceType, std::optional<QString> resourceId = std::nullopt, UploadProgress progress = {});

// Image uploaders; an image without a name takes the uploader's default name and type.
QCoro::Task<QString> uploadClinicBrandAssetFile(
    FileApi& files, PickedFile image, QString resourceType, QString clinicId);
QCoro::Task<QString> uploadClinicLogoFile(FileApi& files, PickedFile image, QString clinicId);
QCoro::Task<QString> uploadProfileAvatarFile(FileApi& files, PickedFile image);
QCoro::Task<QString> uploadPrintTemplateImage(FileApi& files, PickedFile image);

// The whole content of a local file; throws PlainFailure with the system's reason when it cannot be read.
QCoro::Task<QByteArray> readLocalFileBytes(QString path);

} // namespace oravela
