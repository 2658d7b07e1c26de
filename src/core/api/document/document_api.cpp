/*
 * Turns operations on documents, folders, document types and deletion requests into HTTP requests
 * and hands them to m_api, which sends them and unpacks the answer. The helpers at the top keep
 * paths and shared bodies the same across methods, so a change in one of them reaches each method
 * that uses it. Deleting by approval takes two steps: a create call posts the reason, then an
 * approve or deny call names the request by its own id. The methods return ApiCaller's task
 * directly and keep no copy of what was read.
 */
#include "core/api/document/document_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

namespace {

QString documentPath(const QString& documentId, QStringView action = {})
{
    // An empty action drops the last segment instead of passing an empty one: documentPath("7")
    // has the segments documents and 7, documentPath("7", u"pdf") adds pdf.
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
    // The first segment selects the kind of file the request is about, so it must match the kind
    // the id was created for; the id alone does not tell.
    return ApiRequest::post(apiPath({ requests, requestId, decision }));
}

// Documents and folders share this body. The list passed is the whole list sent, so a caller that
// adds one user must include the others too.
QJsonObject viewersBody(const QList<qint64>& userIds) { return QJsonObject { { "user_ids", integerArray(userIds) } }; }

qint64 updatedCount(const QJsonValue& body)
{
    const QJsonValue updated = requireObject(body, QStringLiteral("resposta")).value(u"updated");
    // A count that cannot be read becomes 0, so a result of 0 means either that nothing changed or
    // that the answer held no usable number.
    return jsonWholePart(updated).value_or(0);
}

} // namespace

const Provider<DocumentApi> documentApiProvider { "documentApiProvider", areaOnHttpClient<DocumentApi> };

DocumentApi::DocumentApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> DocumentApi::getDocuments(const DocumentFilters& filters) const
{
    // An empty folder id asks for documents outside any folder, while nullopt sends no folder
    // filter at all. The inner QString() is therefore needed: an empty optional would list
    // documents from all folders. With rootOnly set and folderId "9", folder_id goes out empty and
    // "9" is ignored.
    const std::optional<QString> folderId = filters.rootOnly ? std::optional<QString>(QString()) : filters.folderId;
    // Only q uses text, which leaves out an empty search. Moving patient_id or folder_id from opt
    // to text would lose their empty values, which have a meaning of their own.
    return m_api.fetchList(ApiRequest::get(apiPath({ u"documents" }))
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

QCoro::Task<QJsonObject> DocumentApi::getDocument(const QString& documentId) const
{
    // This unwraps the "document" part, while createDocument and updateDocument return the whole
    // answer, so their results are not interchangeable.
    return m_api.fetchNested(ApiRequest::get(documentPath(documentId)), "document");
}

QCoro::Task<QJsonObject> DocumentApi::createDocument(const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"documents" })).withBody(record));
}

QCoro::Task<QJsonObject> DocumentApi::updateDocument(const QString& documentId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(documentPath(documentId)).withBody(record));
}

QCoro::Task<void> DocumentApi::deleteDocument(const QString& documentId) const
{
    return m_api.fetchNothing(ApiRequest::del(documentPath(documentId)));
}

QCoro::Task<void> DocumentApi::restoreDocument(const QString& documentId) const
{
    return m_api.fetchNothing(ApiRequest::post(documentPath(documentId, u"restore")));
}

QCoro::Task<void> DocumentApi::forceDeleteDocument(const QString& documentId) const
{
    // Without the force segment this would be the same request as deleteDocument.
    return m_api.fetchNothing(ApiRequest::del(documentPath(documentId, u"force")));
}

QCoro::Task<QByteArray> DocumentApi::getDocumentPdf(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchPdf(ApiRequest::get(documentPath(documentId, u"pdf"))
                              .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

QCoro::Task<QByteArray> DocumentApi::previewDocumentPdf(const QJsonObject& record) const
{
    // The record travels in the body and no document id is involved, hence a POST where
    // getDocumentPdf uses a GET.
    return m_api.fetchPdf(ApiRequest::post(apiPath({ u"documents", u"preview-pdf" })).withBody(record));
}

QCoro::Task<QString> DocumentApi::sendDocument(const QString& documentId, const QString& channel,
    const std::optional<QString>& email, const DeliveryOptions& options) const
{
    // The mapper captures nothing, so it can run after this function has returned and its
    // arguments are gone.
    return m_api.fetchMapped<QString>(
        ApiRequest::post(documentPath(documentId, u"send")).withBody(deliveryBody(channel, email, options)),
        [](const QJsonValue& body) {
            return textUnder(body, QStringLiteral("message"), QStringLiteral("Documento enviado."));
        });
}

QCoro::Task<QJsonObject> DocumentApi::getDocumentViewers(const QString& documentId) const
{
    return m_api.fetchObject(ApiRequest::get(documentPath(documentId, u"viewers")));
}

QCoro::Task<void> DocumentApi::setDocumentViewers(const QString& documentId, const QList<qint64>& userIds) const
{
    return m_api.fetchNothing(ApiRequest::put(documentPath(documentId, u"viewers")).withBody(viewersBody(userIds)));
}

QCoro::Task<qint64> DocumentApi::setDocumentsHistoryOriginByTitle(
    const QString& title, const std::optional<QString>& historyOrigin) const
{
    // A missing origin is sent as an explicit JSON null, not left out: title "A" with nullopt
    // gives {"title": "A", "history_origin": null}. Using opt here would drop the key, and the
    // service could no longer see that the origin is to be cleared.
    const QJsonValue origin = historyOrigin ? QJsonValue(*historyOrigin) : QJsonValue(QJsonValue::Null);
    return m_api.fetchMapped<qint64>(ApiRequest::post(apiPath({ u"documents", u"history-origin" }))
                                         .withBody(QJsonObject { { "title", title }, { "history_origin", origin } }),
        updatedCount);
}

QCoro::Task<JsonList> DocumentApi::extractDocumentTemplates(const QByteArray& bytes, const QString& fileName) const
{
    // The file goes up as a multipart form, not JSON. An answer without "blocks" counts as a file
    // with no templates and gives an empty list, not an error.
    return m_api.fetchList(ApiRequest::post(apiPath({ u"documents", u"extract-templates" }))
                               .withForm(MultipartForm().file({ "file", bytes, fileName, {} }))
                               .withOptions(CallOptions::ai()),
        "blocks", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> DocumentApi::createDocumentDeletionRequest(
    const QString& documentId, const QString& reason) const
{
    // The document id is used only to create the request; approving or denying it later takes the
    // request's id.
    return m_api.fetchObject(ApiRequest::post(documentPath(documentId, u"deletion-requests"))
                                 .withBody(QJsonObject { { "reason", reason } }));
}

QCoro::Task<void> DocumentApi::approveDocumentDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(decideDeletion(u"document-deletion-requests", requestId, u"approve"));
}

QCoro::Task<void> DocumentApi::denyDocumentDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(decideDeletion(u"document-deletion-requests", requestId, u"deny"));
}

QCoro::Task<QJsonObject> DocumentApi::createPrescriptionDeletionRequest(
    const QString& patientId, const QString& prescriptionId, const QString& reason) const
{
    // Creating this request needs both the patient and the prescription in the path, whereas the
    // decision calls need just the request's id.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"prescriptions", prescriptionId, u"deletion-requests" }))
            .withBody(QJsonObject { { "reason", reason } }));
}

QCoro::Task<void> DocumentApi::approvePrescriptionDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(decideDeletion(u"prescription-deletion-requests", requestId, u"approve"));
}

QCoro::Task<void> DocumentApi::denyPrescriptionDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(decideDeletion(u"prescription-deletion-requests", requestId, u"deny"));
}

QCoro::Task<void> DocumentApi::approveRecordingDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(decideDeletion(u"recording-deletion-requests", requestId, u"approve"));
}

QCoro::Task<void> DocumentApi::denyRecordingDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(decideDeletion(u"recording-deletion-requests", requestId, u"deny"));
}

QCoro::Task<JsonList> DocumentApi::getDocumentFolders(bool trashedOnly) const
{
    // The parameter is sent only for the trash; for false the query stays empty, and no "trashed"
    // value goes out.
    ApiQuery query;
    if (trashedOnly)
        query.add("trashed", QStringLiteral("only"));
    return m_api.fetchList(ApiRequest::get(apiPath({ u"document-folders" })).withQuery(query), "folders");
}

QCoro::Task<QJsonObject> DocumentApi::createDocumentFolder(
    const QString& name, const std::optional<QString>& parentId) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"document-folders" }))
                                 .withBody(JsonBody().put("name", name).opt("parent_id", parentId).toObject()),
        "folder");
}

QCoro::Task<QJsonObject> DocumentApi::updateDocumentFolder(const QString& folderId, const std::optional<QString>& name,
    const std::optional<QString>& parentId, bool clearParent) const
{
    // The parent has three cases. With parentId nullopt and clearParent false the key is absent
    // and the folder stays where it is; with parentId set it moves there; with clearParent the key
    // is null and it goes to the top level. The flag exists because nullopt already means "leave
    // it". Renaming to "A" sends {"name": "A"}, and adding clearParent sends {"name": "A",
    // "parent_id": null}.
    JsonBody body;
    body.opt("name", name).opt("parent_id", parentId);
    // This write comes after the optional parent_id, so the flag has the last word when a caller
    // passes both.
    if (clearParent)
        body.put("parent_id", QJsonValue::Null);
    return m_api.fetchNested(ApiRequest::put(folderPath(folderId)).withBody(body.toObject()), "folder");
}

QCoro::Task<void> DocumentApi::deleteDocumentFolder(const QString& folderId) const
{
    return m_api.fetchNothing(ApiRequest::del(folderPath(folderId)));
}

QCoro::Task<void> DocumentApi::restoreDocumentFolder(const QString& folderId) const
{
    return m_api.fetchNothing(ApiRequest::post(folderPath(folderId, u"restore")));
}

QCoro::Task<void> DocumentApi::forceDeleteDocumentFolder(const QString& folderId) const
{
    return m_api.fetchNothing(ApiRequest::del(folderPath(folderId, u"force")));
}

QCoro::Task<QJsonObject> DocumentApi::getDocumentFolderViewers(const QString& folderId) const
{
    return m_api.fetchObject(ApiRequest::get(folderPath(folderId, u"viewers")));
}

QCoro::Task<void> DocumentApi::setDocumentFolderViewers(const QString& folderId, const QList<qint64>& userIds) const
{
    return m_api.fetchNothing(ApiRequest::put(folderPath(folderId, u"viewers")).withBody(viewersBody(userIds)));
}

QCoro::Task<JsonList> DocumentApi::getDocumentTypes() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"document-types" })), "document_types");
}

QCoro::Task<std::optional<QJsonObject>> DocumentApi::createDocumentType(const QString& name) const
{
    // A nullopt result is not a failed call: the type may exist although the answer did not carry
    // it, so do not create it again on that ground.
    return m_api.fetchOptionalNested(
        ApiRequest::post(apiPath({ u"document-types" })).withBody(QJsonObject { { "name", name } }), "document_type");
}

QCoro::Task<void> DocumentApi::deleteDocumentType(const QString& documentTypeId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"document-types", documentTypeId })));
}

} // namespace oravela
