/*
 * Names, types and uploads picked files through FileApi, and reads local ones. The image uploaders
 * first settle a file name, then derive the media type from it, so both agree. Types come from the
 * extension alone; the bytes are not inspected. Each function returns a task, and the FileApi
 * passed in must outlive it.
 */
#include "core/service_files/stored_file_uploader.h"

#include "core/api/request_failure.h"

#include <QFile>
#include <QHash>

namespace oravela {

namespace {

// "Exame.PDF" gives "pdf" and "a.tar.gz" gives "gz". Without a dot lastIndexOf() answers -1, so
// mid(0) takes the whole name: a file called just "pdf" counts as a PDF.
QString storedFileExtension(const QString& fileName) { return fileName.mid(fileName.lastIndexOf(u'.') + 1).toLower(); }

QString imageOrFallbackName(const PickedFile& image, const QString& fallback)
{
    return image.fileName.isEmpty() ? fallback : image.fileName;
}

} // namespace

QString storedFileMimeType(const QString& fileName)
{
    // Built once, on the first call. Keys are lower case to match storedFileExtension().
    static const QHash<QString, QString> types {
        { QStringLiteral("pdf"), QStringLiteral("application/pdf") },
        { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("png"), QStringLiteral("image/png") },
        { QStringLiteral("gif"), QStringLiteral("image/gif") },
        { QStringLiteral("webp"), QStringLiteral("image/webp") },
        { QStringLiteral("doc"), QStringLiteral("application/msword") },
        { QStringLiteral("docx"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document") },
        { QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel") },
        { QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") },
        { QStringLiteral("mp3"), QStringLiteral("audio/mpeg") },
        { QStringLiteral("m4a"), QStringLiteral("audio/mp4") },
        { QStringLiteral("wav"), QStringLiteral("audio/wav") },
        { QStringLiteral("webm"), QStringLiteral("audio/webm") },
        { QStringLiteral("ogg"), QStringLiteral("audio/ogg") },
    };
    return types.value(storedFileExtension(fileName), QStringLiteral("application/octet-stream"));
}

QString storedImageMimeType(const QString& fileName, const QString& fallback)
{
    const QString type = storedFileMimeType(fileName);
    // A known type that is no image also yields the fallback: "logo.pdf" with fallback "image/png"
    // gives "image/png".
    return type.startsWith(u"image/") ? type : fallback;
}

QCoro::Task<QString> uploadStoredFile(
    FileApi& files, QString fileName, std::optional<QByteArray> bytes, QString resourceType, UploadProgress progress)
{
    // This is a coroutine, so the failure reaches the caller when the task is awaited, not at the
    // call itself.
    if (!bytes)
        throw PlainFailure(QStringLiteral("Não foi possível ler o conteúdo do arquivo selecionado."));
    const QString mimeType = storedFileMimeType(fileName);
    // The name and type are passed as this coroutine's own variables, which live in its frame
    // until the upload ends.
    const QString id = co_await files.uploadStoredFile(
        std::move(*bytes), fileName, mimeType, resourceType, std::nullopt, std::move(progress));
    co_return id;
}

QCoro::Task<QString> uploadStoredFileFromBytes(FileApi& files, QByteArray bytes, QString fileName, QString mimeType,
    QString resourceType, std::optional<QString> resourceId, UploadProgress progress)
{
    // No coroutine of its own: the arguments move straight into the FileApi call and its task is
    // handed back. The caller's media type is used as given, without a look at the extension.
    return files.uploadStoredFile(std::move(bytes), std::move(fileName), std::move(mimeType), std::move(resourceType),
        std::move(resourceId), std::move(progress));
}

QCoro::Task<QString> uploadClinicBrandAssetFile(
    FileApi& files, PickedFile image, QString resourceType, QString clinicId)
{
    // An image without a name becomes "logo.png" and so "image/png"; one named "marca.jpg" keeps
    // its name and goes as "image/jpeg".
    const QString name = imageOrFallbackName(image, QStringLiteral("logo.png"));
    // Only the bytes are moved out of the image; the name was copied before. The clinic id goes as
    // the resource id.
    return files.uploadStoredFile(std::move(image.bytes), name, storedImageMimeType(name, QStringLiteral("image/png")),
        std::move(resourceType), std::move(clinicId));
}

QCoro::Task<QString> uploadClinicLogoFile(FileApi& files, PickedFile image, QString clinicId)
{
    return uploadClinicBrandAssetFile(files, std::move(image), QStringLiteral("tenant_logo"), std::move(clinicId));
}

QCoro::Task<QString> uploadProfileAvatarFile(FileApi& files, PickedFile image)
{
    // The default name and the fallback type must match, here both JPEG.
    const QString name = imageOrFallbackName(image, QStringLiteral("avatar.jpg"));
    return files.uploadStoredFile(std::move(image.bytes), name, storedImageMimeType(name, QStringLiteral("image/jpeg")),
        QStringLiteral("user_avatar"));
}

QCoro::Task<QString> uploadPrintTemplateImage(FileApi& files, PickedFile image)
{
    const QString name = imageOrFallbackName(image, QStringLiteral("print-image.png"));
    return files.uploadStoredFile(std::move(image.bytes), name, storedImageMimeType(name, QStringLiteral("image/png")),
        QStringLiteral("print_template"));
}

// Nothing is awaited, and a QCoro task starts at once, so the file is read on the calling thread
// before the task is returned. A large file blocks that thread meanwhile.
QCoro::Task<QByteArray> readLocalFileBytes(QString path)
{
    QFile file(path);
    // The exception is kept in the task and thrown where it is awaited.
    if (!file.open(QIODevice::ReadOnly))
        throw PlainFailure(file.errorString());
    co_return file.readAll();
}

} // namespace oravela
