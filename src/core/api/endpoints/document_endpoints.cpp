/*
 * Manages documents, their folders and types, who may view them, their delivery to patients and
 * the approval of deletions. Small helpers in the unnamed namespace build paths and bodies shared
 * by several methods, and two of them turn a reply into a plain value for fetchMapped. The public
 * methods join these into one request and return the fetch helper's task. Deletion by approval
 * takes two steps: one call files a request with a reason, and a later call approves or denies it
 * by the request's own id.
 */
#include "core/api/endpoints/document_endpoints.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

namespace {

// An empty action leaves the path at the document id, with no empty segment after it. folderPath
// follows the same pattern for folders.
QString documentPath(const QString& documentId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"documents", documentId }) : apiPath({ u"documents", documentId, action });
}

QString folderPath(const QString& folderId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"document-folders", folderId })
                            : apiPath({ u"document-folders", folderId, action });
}

// decision: "approve" or "deny".
ApiRequest decideDeletion(QStringView requests, const QString& requestId, QStringView decision)
{
    // The collection name is a parameter because documents, prescriptions and recordings keep
    // separate request collections with the same approve and deny routes. The id is that of the
    // deletion request, not of the item to be deleted.
    return ApiRequest::post(apiPath({ requests, requestId, decision }));
}

// Shared by document and folder viewers. An empty list still yields a "user_ids" key with an empty
// array, so clearing the viewers remains distinct from leaving the key out.
QJsonObject viewersBody(const QList<qint64>& userIds)
{
    QJsonArray ids;
    for (const qint64 id : userIds)
        ids.append(id);
    return QJsonObject { { "user_ids", ids } };
}

// Prefers the service's own text. When "message" is absent or not a string, a fixed Portuguese
// text is used, so the caller has something to show; an empty string from the service is kept as
// it is. A body that is not an object is left to requireObject.
QString sentMessage(const QJsonValue& body)
{
    const QJsonValue message = requireObject(body, QStringLiteral("resposta")).value(u"message");
    return message.isString() ? message.toString() : QStringLiteral("Documento enviado.");
}

// JSON numbers are read as doubles, so the value is cut toward zero: 3.0 gives 3 and 2.9 gives 2.
// A missing or non-numeric "updated" gives 0, which a caller cannot tell apart from no documents
// changed.
qint64 updatedCount(const QJsonValue& body)
{
    const QJsonValue updated = requireObject(body, QStringLiteral("resposta")).value(u"updated");
    return updated.isDouble() ? qint64(std::trunc(updated.toDouble())) : 0;
}

} // namespace

// Builds the body for sending a document. It sits outside the unnamed namespace, so other source
// files can link to it, and a change here may affect more than sendDocument.
QJsonObject deliveryBody(const QString& channel, const std::optional<QString>& email, const DeliveryOptions& options)
{
    JsonBody body;
    body.put("channel", channel)
        .opt("print_template_id", options.printTemplateId)
        .opt("instance_id", options.whatsappInstanceId)
        .opt("email", email);
    // The flag is written only with an address to save: saveEmail set without an email adds no
    // "save_email" key. The test is whether an email was given, not whether its text is empty.
    if (email && options.saveEmail)
        body.put("save_email", true);
    return body.opt("message", options.message);
}

QCoro::Task<JsonList> DocumentEndpoints::getDocuments(const DocumentFilters& filters) const
{
    // rootOnly wins over folderId. It becomes a present but empty folder id, which differs from no
    // folder id at all: rootOnly with folder 7 asks for the empty id, while neither of them set
    // means no folder filter.
    const std::optional<QString> folderId = filters.rootOnly ? std::optional<QString>(QString()) : filters.folderId;
    return fetchList(ApiRequest::get(apiPath({ u"documents" }))
                         .withQuery(ApiQuery()
                                        .text("q", filters.q)
                                        .opt("template_kind", filters.templateKind)
                                        .opt("search_in", filters.searchIn)
                                        .opt("document_type", filters.documentType)
                                        .opt("document_type_id", filters.documentTypeId)
                                        .opt("status", filters.status)
                                        .opt("patient_id", filters.patientId)
                                        .opt("tag_id", filters.tagId)
                                        .opt("folder_id", folderId)
                                        .opt("trashed", filters.trashed)),
        "documents");
}

// Unwraps "document" from the reply, while createDocument and updateDocument return the reply
// object as it came. Code that handles both must not expect the same shape.
QCoro::Task<QJsonObject> DocumentEndpoints::getDocument(const QString& documentId) const
{
    return fetchNested(ApiRequest::get(documentPath(documentId)), "document");
}

QCoro::Task<QJsonObject> DocumentEndpoints::createDocument(const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"documents" })).withBody(record));
}

QCoro::Task<QJsonObject> DocumentEndpoints::updateDocument(const QString& documentId, const QJsonObject& record) const
{
    return fetchObject(ApiRequest::put(documentPath(documentId)).withBody(record));
}

// The plain DELETE and the one in forceDeleteDocument are different routes; restoreDocument is the
// counterpart of this one.
QCoro::Task<void> DocumentEndpoints::deleteDocument(const QString& documentId) const
{
    return fetchNothing(ApiRequest::del(documentPath(documentId)));
}

QCoro::Task<void> DocumentEndpoints::restoreDocument(const QString& documentId) const
{
    return fetchNothing(ApiRequest::post(documentPath(documentId, u"restore")));
}

QCoro::Task<void> DocumentEndpoints::forceDeleteDocument(const QString& documentId) const
{
    return fetchNothing(ApiRequest::del(documentPath(documentId, u"force")));
}

QCoro::Task<QByteArray> DocumentEndpoints::getDocumentPdf(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return fetchPdf(ApiRequest::get(documentPath(documentId, u"pdf"))
                        .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

// Takes a record rather than an id, so a document can be rendered before it is saved.
QCoro::Task<QByteArray> DocumentEndpoints::previewDocumentPdf(const QJsonObject& record) const
{
    return fetchPdf(ApiRequest::post(apiPath({ u"documents", u"preview-pdf" })).withBody(record));
}

// The result is the text to show the user, as picked by sentMessage; failure is reported by
// exception, not through this string.
QCoro::Task<QString> DocumentEndpoints::sendDocument(const QString& documentId, const QString& channel,
    const std::optional<QString>& email, const DeliveryOptions& options) const
{
    return fetchMapped<QString>(
        ApiRequest::post(documentPath(documentId, u"send")).withBody(deliveryBody(channel, email, options)),
        sentMessage);
}

QCoro::Task<QJsonObject> DocumentEndpoints::getDocumentViewers(const QString& documentId) const
{
    return fetchObject(ApiRequest::get(documentPath(documentId, u"viewers")));
}

QCoro::Task<void> DocumentEndpoints::setDocumentViewers(const QString& documentId, const QList<qint64>& userIds) const
{
    return fetchNothing(ApiRequest::put(documentPath(documentId, u"viewers")).withBody(viewersBody(userIds)));
}

// Addresses documents by title rather than by id, so one call can change several; the result is
// how many the service says it updated.
QCoro::Task<qint64> DocumentEndpoints::setDocumentsHistoryOriginByTitle(
    const QString& title, const std::optional<QString>& historyOrigin) const
{
    // A missing origin is sent as an explicit JSON null instead of being left out, so the request
    // can clear the value.
    const QJsonValue origin = historyOrigin ? QJsonValue(*historyOrigin) : QJsonValue(QJsonValue::Null);
    return fetchMapped<qint64>(ApiRequest::post(apiPath({ u"documents", u"history-origin" }))
                                   .withBody(QJsonObject { { "title", title }, { "history_origin", origin } }),
        updatedCount);
}

// Runs under the AI call options. A reply without "blocks" is read as no templates found rather
// than as an error.
QCoro::Task<JsonList> DocumentEndpoints::extractDocumentTemplates(
    const QByteArray& bytes, const QString& fileName) const
{
    return fetchList(ApiRequest::post(apiPath({ u"documents", u"extract-templates" }))
                         .withForm(MultipartForm().file({ "file", bytes, fileName, {} }))
                         .withOptions(CallOptions::ai()),
        "blocks", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> DocumentEndpoints::createDocumentDeletionRequest(
    const QString& documentId, const QString& reason) const
{
    return fetchObject(ApiRequest::post(documentPath(documentId, u"deletion-requests"))
                           .withBody(QJsonObject { { "reason", reason } }));
}

QCoro::Task<void> DocumentEndpoints::approveDocumentDeletionRequest(const QString& requestId) const
{
    return fetchNothing(decideDeletion(u"document-deletion-requests", requestId, u"approve"));
}

QCoro::Task<void> DocumentEndpoints::denyDocumentDeletionRequest(const QString& requestId) const
{
    return fetchNothing(decideDeletion(u"document-deletion-requests", requestId, u"deny"));
}

// The route needs the patient as well as the prescription to file the request. The later approval
// or denial needs only the request id.
QCoro::Task<QJsonObject> DocumentEndpoints::createPrescriptionDeletionRequest(
    const QString& patientId, const QString& prescriptionId, const QString& reason) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"prescriptions", prescriptionId, u"deletion-requests" }))
            .withBody(QJsonObject { { "reason", reason } }));
}

QCoro::Task<void> DocumentEndpoints::approvePrescriptionDeletionRequest(const QString& requestId) const
{
    return fetchNothing(decideDeletion(u"prescription-deletion-requests", requestId, u"approve"));
}

QCoro::Task<void> DocumentEndpoints::denyPrescriptionDeletionRequest(const QString& requestId) const
{
    return fetchNothing(decideDeletion(u"prescription-deletion-requests", requestId, u"deny"));
}

QCoro::Task<void> DocumentEndpoints::approveRecordingDeletionRequest(const QString& requestId) const
{
    return fetchNothing(decideDeletion(u"recording-deletion-requests", requestId, u"approve"));
}

QCoro::Task<void> DocumentEndpoints::denyRecordingDeletionRequest(const QString& requestId) const
{
    return fetchNothing(decideDeletion(u"recording-deletion-requests", requestId, u"deny"));
}

QCoro::Task<JsonList> DocumentEndpoints::getDocumentFolders(bool trashedOnly) const
{
    // The "trashed" parameter is added only when asked for; otherwise the query stays empty and
    // the service's default listing applies.
    ApiQuery query;
    if (trashedOnly)
        query.add("trashed", QStringLiteral("only"));
    return fetchList(ApiRequest::get(apiPath({ u"document-folders" })).withQuery(query), "folders");
}

QCoro::Task<QJsonObject> DocumentEndpoints::createDocumentFolder(
    const QString& name, const std::optional<QString>& parentId) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"document-folders" }))
                           .withBody(JsonBody().put("name", name).opt("parent_id", parentId).toObject()),
        "folder");
}

// Name and parent are changed independently, and an argument not given is left out of the body.
// Moving a folder to the top level needs clearParent, because a missing parentId alone means no
// change of parent.
QCoro::Task<QJsonObject> DocumentEndpoints::updateDocumentFolder(const QString& folderId,
    const std::optional<QString>& name, const std::optional<QString>& parentId, bool clearParent) const
{
    JsonBody body;
    body.opt("name", name).opt("parent_id", parentId);
    // Written after parentId so that the null prevails: with parentId 4 and clearParent set, the
    // body carries a null parent.
    if (clearParent)
        body.put("parent_id", QJsonValue::Null);
    return fetchNested(ApiRequest::put(folderPath(folderId)).withBody(body.toObject()), "folder");
}

QCoro::Task<void> DocumentEndpoints::deleteDocumentFolder(const QString& folderId) const
{
    return fetchNothing(ApiRequest::del(folderPath(folderId)));
}

QCoro::Task<void> DocumentEndpoints::restoreDocumentFolder(const QString& folderId) const
{
    return fetchNothing(ApiRequest::post(folderPath(folderId, u"restore")));
}

QCoro::Task<void> DocumentEndpoints::forceDeleteDocumentFolder(const QString& folderId) const
{
    return fetchNothing(ApiRequest::del(folderPath(folderId, u"force")));
}

QCoro::Task<QJsonObject> DocumentEndpoints::getDocumentFolderViewers(const QString& folderId) const
{
    return fetchObject(ApiRequest::get(folderPath(folderId, u"viewers")));
}

// The list is the complete set of viewers to store, not an addition to it, so include those who
// should keep access.
QCoro::Task<void> DocumentEndpoints::setDocumentFolderViewers(
    const QString& folderId, const QList<qint64>& userIds) const
{
    return fetchNothing(ApiRequest::put(folderPath(folderId, u"viewers")).withBody(viewersBody(userIds)));
}

QCoro::Task<JsonList> DocumentEndpoints::getDocumentTypes() const
{
    return fetchList(ApiRequest::get(apiPath({ u"document-types" })), "document_types");
}

QCoro::Task<QJsonObject> DocumentEndpoints::createDocumentType(const QString& name) const
{
    return fetchNested(
        ApiRequest::post(apiPath({ u"document-types" })).withBody(QJsonObject { { "name", name } }), "document_type");
}

QCoro::Task<void> DocumentEndpoints::deleteDocumentType(const QString& documentTypeId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"document-types", documentTypeId })));
}

} // namespace oravela
