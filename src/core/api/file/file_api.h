#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace oravela {

// Bytes sent so far and the total, while a stored file goes out.
using UploadProgress = std::function<void(qint64, qint64)>;

// Stored files (presigned and multipart uploads, download addresses) and rich-text editor drafts.
class FileApi final
{
public:
    explicit FileApi(HttpClient& http);

    // The upload ticket: "upload_url", "headers" and "file" (the pending stored file, with "id").
    QCoro::Task<QJsonObject> createStoredFileUploadUrl(const QString& mimeType, const QString& fileName,
        const QString& resourceType, qint64 sizeBytes, const std::optional<QString>& resourceId = std::nullopt) const;
    // PUT of the raw bytes to the ticket's absolute address, with the ticket's headers (see
    // presignedUploadHeaders); no session headers; 15 s to connect, 300 s of upload silence, 60 s for the answer. An
    // address that is neither https nor this machine's loopback fails before anything is sent: the bytes may be
    // clinical.
    QCoro::Task<void> uploadToPresignedUrl(const QByteArray& bytes, const QJsonObject& headers, const QString& mimeType,
        const QString& url, UploadProgress progress = {}) const;
    QCoro::Task<QJsonObject> completeStoredFileUpload(const QString& storedFileId) const;
    // The whole presigned upload: ticket, PUT, confirmation; answers the stored file id. A ticket without
    // an address, headers or file id fails with "Resposta de upload inválida.".
    QCoro::Task<QString> uploadStoredFile(QByteArray bytes, QString fileName, QString mimeType, QString resourceType,
        std::optional<QString> resourceId = std::nullopt, UploadProgress progress = {}) const;
    // Multipart upload through the service; answers the stored file id.
    QCoro::Task<QString> uploadStoredFileViaApi(
        const QByteArray& bytes, const QString& fileName, const QString& mimeType, const QString& resourceType) const;
    // Readers take "download_url".
    QCoro::Task<QJsonObject> getStoredFileDownloadUrl(
        const QString& storedFileId, bool attachment = false, bool original = false) const;
    // The bytes behind a download address the service handed out: a plain GET without the session's
    // headers. An address that is neither https nor this machine's loopback fails before anything is sent.
    QCoro::Task<QByteArray> downloadFromAddress(const QString& url) const;
    // Readers take "enabled".
    QCoro::Task<QJsonObject> getFilesStorageConfig() const;

    // Editor drafts, keyed by the editor's context and the record it belongs to.
    QCoro::Task<std::optional<QJsonObject>> fetchEditorDraft(const QString& context, const QString& scope) const;
    QCoro::Task<void> saveEditorDraft(const QString& context, const QJsonObject& payload, const QString& scope) const;
    QCoro::Task<void> deleteEditorDraft(const QString& context, const QString& scope) const;
    // Removes only the notice about the draft; the draft stays stored.
    QCoro::Task<void> dismissEditorDraft(const QString& context, const QString& scope) const;

private:
    ApiCaller m_api;
};

extern const Provider<FileApi> fileApiProvider;

// The headers of a presigned PUT: the service's headers without "host" (any letter case), a list value
// reduced to its first element (an empty list sends nothing), null values dropped; then "Content-Type" and
// "content-length".
QList<QPair<QByteArray, QByteArray>> presignedUploadHeaders(
    const QJsonObject& headers, const QString& mimeType, qsizetype size);

// Whether a text is a media type ("type/subtype", parameters allowed).
bool isValidMimeType(const QString& mimeType);

} // namespace oravela
