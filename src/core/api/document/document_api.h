#pragma once

#include "core/api/api_caller.h"
#include "core/api/document/delivery_options.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Filters of the document list. Texts other than `q` go out even when empty (an empty `patientId` asks
// for the clinic-wide documents).
struct DocumentFilters
{
    std::optional<QString> q {};
    std::optional<QString> templateKind {};
    std::optional<QString> searchIn {};
    std::optional<QString> documentType {};
    std::optional<QString> documentTypeId {};
    std::optional<QString> status {};
    std::optional<QString> patientId {};
    std::optional<QString> tagId {};
    std::optional<QString> folderId {};
    // Documents outside any folder; wins over `folderId`.
    bool rootOnly = false;
    std::optional<QString> trashed {}; // "only" for the trash
};

// Documents and their folders and types, plus the approval flow for deleting clinical files (documents,
// prescriptions, recordings all go through the same requests).
class DocumentApi final
{
public:
    explicit DocumentApi(HttpClient& http);

    QCoro::Task<JsonList> getDocuments(const DocumentFilters& filters = {}) const;
    QCoro::Task<QJsonObject> getDocument(const QString& documentId) const;
    QCoro::Task<QJsonObject> createDocument(const QJsonObject& record) const;
    QCoro::Task<QJsonObject> updateDocument(const QString& documentId, const QJsonObject& record) const;
    QCoro::Task<void> deleteDocument(const QString& documentId) const;
    QCoro::Task<void> restoreDocument(const QString& documentId) const;
    QCoro::Task<void> forceDeleteDocument(const QString& documentId) const;
    QCoro::Task<QByteArray> getDocumentPdf(
        const QString& documentId, const std::optional<QString>& printTemplateId = {}) const;
    // A document or template not yet saved.
    QCoro::Task<QByteArray> previewDocumentPdf(const QJsonObject& record) const;
    // Answers the service's message, or "Documento enviado.".
    QCoro::Task<QString> sendDocument(const QString& documentId, const QString& channel,
        const std::optional<QString>& email, const DeliveryOptions& options = {}) const;
    QCoro::Task<QJsonObject> getDocumentViewers(const QString& documentId) const;
    QCoro::Task<void> setDocumentViewers(const QString& documentId, const QList<qint64>& userIds) const;
    // Regroups documents by title under one history origin; answers the number changed.
    QCoro::Task<qint64> setDocumentsHistoryOriginByTitle(
        const QString& title, const std::optional<QString>& historyOrigin) const;
    // Template blocks read by AI from a file.
    QCoro::Task<JsonList> extractDocumentTemplates(const QByteArray& bytes, const QString& fileName) const;

    // Deletion requests: `executed` in the answer says whether the service deleted at once.
    QCoro::Task<QJsonObject> createDocumentDeletionRequest(const QString& documentId, const QString& reason) const;
    QCoro::Task<void> approveDocumentDeletionRequest(const QString& requestId) const;
    QCoro::Task<void> denyDocumentDeletionRequest(const QString& requestId) const;
    QCoro::Task<QJsonObject> createPrescriptionDeletionRequest(
        const QString& patientId, const QString& prescriptionId, const QString& reason) const;
    QCoro::Task<void> approvePrescriptionDeletionRequest(const QString& requestId) const;
    QCoro::Task<void> denyPrescriptionDeletionRequest(const QString& requestId) const;
    QCoro::Task<void> approveRecordingDeletionRequest(const QString& requestId) const;
    QCoro::Task<void> denyRecordingDeletionRequest(const QString& requestId) const;

    // Folders.
    QCoro::Task<JsonList> getDocumentFolders(bool trashedOnly = false) const;
    QCoro::Task<QJsonObject> createDocumentFolder(const QString& name, const std::optional<QString>& parentId) const;
    // Rename, move, or (clearParent) move to the top level.
    QCoro::Task<QJsonObject> updateDocumentFolder(const QString& folderId, const std::optional<QString>& name = {},
        const std::optional<QString>& parentId = {}, bool clearParent = false) const;
    QCoro::Task<void> deleteDocumentFolder(const QString& folderId) const;
    QCoro::Task<void> restoreDocumentFolder(const QString& folderId) const;
    QCoro::Task<void> forceDeleteDocumentFolder(const QString& folderId) const;
    QCoro::Task<QJsonObject> getDocumentFolderViewers(const QString& folderId) const;
    QCoro::Task<void> setDocumentFolderViewers(const QString& folderId, const QList<qint64>& userIds) const;

    // Document types.
    QCoro::Task<JsonList> getDocumentTypes() const;
    // The new type, when the answer holds it (a type's page reads the list again).
    QCoro::Task<std::optional<QJsonObject>> createDocumentType(const QString& name) const;
    QCoro::Task<void> deleteDocumentType(const QString& documentTypeId) const;

private:
    ApiCaller m_api;
};

extern const Provider<DocumentApi> documentApiProvider;

} // namespace oravela
