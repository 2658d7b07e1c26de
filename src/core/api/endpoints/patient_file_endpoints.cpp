#include "core/api/endpoints/patient_file_endpoints.h"

#include "core/api/endpoints/patient_endpoints.h"

namespace oravela {

namespace {

using std::chrono::seconds;

// Exam work done by an AI model: the client's connect time-out, long send and receive.
CallOptions examOptions(seconds sendAndReceive, ResponseKind response = ResponseKind::Json)
{
    return { CallOptions::standard().connect, sendAndReceive, sendAndReceive, response };
}

// The cloud-certificate signings use the provider session the service already holds.
QJsonObject cloudSignBody()
{
    return JsonBody()
        .put(QStringLiteral("code"), QStringLiteral("session"))
        .put(QStringLiteral("code_verifier"), QStringLiteral("session"))
        .toObject();
}

std::optional<QString> resultId(const QJsonValue& body)
{
    return jsonIdAsString(body.toObject().value(u"result").toObject().value(u"id"));
}

} // namespace

QCoro::Task<QByteArray> PatientFileEndpoints::fetchRawBytes(ApiRequest request) const
{
    const ApiResponse response = co_await send(std::move(request));
    co_return response.body;
}

// Budgets.

QCoro::Task<JsonList> PatientFileEndpoints::getPatientBudgets(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"budgets" })), QStringLiteral("budgets"));
}

QCoro::Task<JsonList> PatientFileEndpoints::getDeletedPatientBudgets(const QString& patientId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"budgets-deleted" })), QStringLiteral("budgets"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createPatientBudget(
    const QString& patientId, const QJsonObject& budget) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets" })).withBody(budget));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::updatePatientBudget(
    const QString& patientId, const QString& budgetId, const QJsonObject& budget) const
{
    return fetchObject(ApiRequest::put(apiPath({ u"patients", patientId, u"budgets", budgetId })).withBody(budget));
}

QCoro::Task<void> PatientFileEndpoints::deletePatientBudget(const QString& patientId, const QString& budgetId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"budgets", budgetId })));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::restorePatientBudget(
    const QString& patientId, const QString& budgetId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets", budgetId, u"restore" })));
}

QCoro::Task<void> PatientFileEndpoints::forceDeletePatientBudget(
    const QString& patientId, const QString& budgetId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"budgets", budgetId, u"force" })));
}

QCoro::Task<JsonList> PatientFileEndpoints::getBudgetEditHistory(
    const QString& patientId, const QString& budgetId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"budgets", budgetId, u"edit-history" })),
        QStringLiteral("history"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createBudgetAcceptanceLink(
    const QString& patientId, const QString& budgetId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets", budgetId, u"acceptance-link" })));
}

// Contracts and terms.

QCoro::Task<JsonList> PatientFileEndpoints::getPatientContracts(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"contracts" })), QStringLiteral("contracts"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createPatientContract(
    const QString& patientId, const QJsonObject& contract) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts" })).withBody(contract));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::updatePatientContract(
    const QString& patientId, const QString& contractId, const QJsonObject& contract) const
{
    return fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"contracts", contractId })).withBody(contract));
}

QCoro::Task<void> PatientFileEndpoints::deletePatientContract(const QString& patientId, const QString& contractId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"contracts", contractId })));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::sendPatientContract(
    const QString& patientId, const QString& contractId, const std::optional<QString>& whatsappInstanceId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"send" }))
                           .withBody(JsonBody().opt(QStringLiteral("instance_id"), whatsappInstanceId).toObject()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::batchSendPatientContracts(
    const QString& patientId, const QStringList& contractIds, const std::optional<QString>& whatsappInstanceId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", u"batch-send" }))
                           .withBody(JsonBody()
                                         .put(QStringLiteral("contract_ids"), QJsonArray::fromStringList(contractIds))
                                         .opt(QStringLiteral("instance_id"), whatsappInstanceId)
                                         .toObject()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::signPatientContractInPerson(
    const QString& patientId, const QString& contractId) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-in-person" })));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::batchSignPatientContractsInPerson(
    const QString& patientId, const QStringList& contractIds) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", u"batch-sign-in-person" }))
            .withBody(
                JsonBody().put(QStringLiteral("contract_ids"), QJsonArray::fromStringList(contractIds)).toObject()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::signPatientContractLocal(
    const QString& contractId, const QString& patientId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-local" }))
                           .withBody(QJsonObject()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::signPatientContractBirdId(
    const QString& contractId, const QString& patientId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-birdid" }))
                           .withBody(cloudSignBody())
                           .withOptions(CallOptions::cloudSign()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::signPatientContractVidaas(
    const QString& contractId, const QString& patientId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-vidaas" }))
                           .withBody(cloudSignBody())
                           .withOptions(CallOptions::cloudSign()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::uploadSignedContract(
    const QString& patientId, const QString& contractId, const PickedFile& document, const QDate& signedOn) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"upload-signed" }))
            .withForm(MultipartForm()
                          .field(QStringLiteral("signed_on"), signedOn.toString(QStringLiteral("yyyy-MM-dd")))
                          .file({ QStringLiteral("document"), document.bytes, document.fileName, {} }))
            .withOptions(CallOptions::standard()));
}

QCoro::Task<QByteArray> PatientFileEndpoints::getPatientContractPdf(
    const QString& patientId, const QString& contractId) const
{
    return fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"contracts", contractId, u"pdf" })));
}

// Medical certificates.

QCoro::Task<JsonList> PatientFileEndpoints::getMedicalCertificates(const QString& patientId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"certificates" })), QStringLiteral("certificates"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createMedicalCertificate(
    const QString& patientId, const QJsonObject& certificate) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"certificates" })).withBody(certificate));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::updateMedicalCertificate(
    const QString& patientId, const QString& certificateId, const QJsonObject& certificate) const
{
    return fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"certificates", certificateId })).withBody(certificate));
}

QCoro::Task<void> PatientFileEndpoints::deleteMedicalCertificate(
    const QString& patientId, const QString& certificateId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"certificates", certificateId })));
}

QCoro::Task<QByteArray> PatientFileEndpoints::getMedicalCertificatePdf(
    const QString& patientId, const QString& certificateId) const
{
    return fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"certificates", certificateId, u"pdf" })));
}

// Attachments and exams.

QCoro::Task<JsonList> PatientFileEndpoints::getPatientAttachments(const QString& patientId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"attachments" })), QStringLiteral("attachments"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createPatientAttachment(
    const QString& patientId, const QJsonObject& attachment) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"attachments" })).withBody(attachment));
}

QCoro::Task<void> PatientFileEndpoints::deletePatientAttachment(
    const QString& patientId, const QString& attachmentId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"attachments", attachmentId })));
}

QCoro::Task<void> PatientFileEndpoints::tagExamResult(const QString& patientId, const QString& attachmentId,
    const QString& examTagId, const std::optional<QString>& examRequestId,
    const std::optional<QString>& resultText) const
{
    return fetchNothing(ApiRequest::put(apiPath({ u"patients", patientId, u"attachments", attachmentId, u"exam" }))
                            .withBody(JsonBody()
                                          .put(QStringLiteral("exam_tag_id"), examTagId)
                                          .opt(QStringLiteral("exam_request_id"), examRequestId)
                                          .opt(QStringLiteral("result_text"), resultText)
                                          .toObject()));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::getPatientExams(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"exams" })));
}

QCoro::Task<std::optional<QString>> PatientFileEndpoints::createExamTextResult(const QString& patientId,
    const QString& examTagId, const QString& resultText, const std::optional<QString>& examRequestId,
    const std::optional<QString>& description) const
{
    return fetchMapped<std::optional<QString>>(ApiRequest::post(apiPath({ u"patients", patientId, u"exam-results" }))
                                                   .withBody(JsonBody()
                                                                 .put(QStringLiteral("exam_tag_id"), examTagId)
                                                                 .put(QStringLiteral("result_text"), resultText)
                                                                 .opt(QStringLiteral("exam_request_id"), examRequestId)
                                                                 .opt(QStringLiteral("description"), description)
                                                                 .toObject()),
        resultId);
}

QCoro::Task<QString> PatientFileEndpoints::extractExamText(const QString& patientId, const PickedFile& file) const
{
    return fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"extract-text" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} }))
            .withOptions(examOptions(seconds(180))),
        [](const QJsonValue& body) { return textUnder(body, QStringLiteral("text"), QString()); });
}

QCoro::Task<QJsonObject> PatientFileEndpoints::examCompleteness(
    const QString& patientId, const QString& attachmentId, const QString& action) const
{
    return fetchMapped<QJsonObject>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"attachments", attachmentId, u"exam-completeness" }))
            .withBody(JsonBody().put(QStringLiteral("action"), action).toObject())
            .withOptions(examOptions(seconds(180))),
        objectOrEmpty);
}

QCoro::Task<QJsonObject> PatientFileEndpoints::previewExamComparison(
    const QString& patientId, const QString& examTagId) const
{
    return fetchMapped<QJsonObject>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"compare" }))
            .withBody(
                JsonBody().put(QStringLiteral("tag_id"), examTagId).put(QStringLiteral("preview"), true).toObject())
            .withOptions(examOptions(seconds(300))),
        objectOrEmpty);
}

QCoro::Task<QByteArray> PatientFileEndpoints::compareExamsByAi(const QString& patientId, const QString& examTagId,
    const QString& format, const std::optional<QStringList>& markers) const
{
    JsonBody body;
    body.put(QStringLiteral("tag_id"), examTagId).put(QStringLiteral("format"), format);
    if (markers)
        body.put(QStringLiteral("markers"), QJsonArray::fromStringList(*markers));
    return fetchRawBytes(ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"compare" }))
                             .withBody(body.toObject())
                             .withOptions(examOptions(seconds(300), ResponseKind::Bytes)));
}

// Clinical photos and folders.

QCoro::Task<JsonList> PatientFileEndpoints::getClinicalPhotos(const QString& patientId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photos" })), QStringLiteral("photos"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createClinicalPhoto(
    const QString& patientId, const QJsonObject& photo) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photos" })).withBody(photo));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::updateClinicalPhoto(
    const QString& patientId, const QString& photoId, const QJsonObject& changes) const
{
    return fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photos", photoId })).withBody(changes));
}

QCoro::Task<void> PatientFileEndpoints::deleteClinicalPhoto(const QString& patientId, const QString& photoId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"clinical-photos", photoId })));
}

QCoro::Task<JsonList> PatientFileEndpoints::getClinicalPhotoFolders(const QString& patientId, bool trashedOnly) const
{
    ApiQuery query;
    if (trashedOnly)
        query.add(QStringLiteral("trashed"), QStringLiteral("only"));
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photo-folders" })).withQuery(query),
        QStringLiteral("folders"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::createClinicalPhotoFolder(
    const QString& patientId, const QJsonObject& folder) const
{
    return fetchNested(
        ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photo-folders" })).withBody(folder),
        QStringLiteral("folder"));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::updateClinicalPhotoFolder(
    const QString& patientId, const QString& folderId, const QJsonObject& folder) const
{
    return fetchNested(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId })).withBody(folder),
        QStringLiteral("folder"));
}

QCoro::Task<void> PatientFileEndpoints::deleteClinicalPhotoFolder(
    const QString& patientId, const QString& folderId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId }))
                            .withQuery(ApiQuery().add(QStringLiteral("mode"), QStringLiteral("move-to-parent"))));
}

QCoro::Task<void> PatientFileEndpoints::restoreClinicalPhotoFolder(
    const QString& patientId, const QString& folderId) const
{
    return fetchNothing(
        ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"restore" })));
}

QCoro::Task<QJsonObject> PatientFileEndpoints::getClinicalPhotoFolderViewers(
    const QString& patientId, const QString& folderId) const
{
    return fetchObject(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"viewers" })));
}

QCoro::Task<void> PatientFileEndpoints::setClinicalPhotoFolderViewers(
    const QString& patientId, const QString& folderId, const QList<qint64>& userIds) const
{
    return fetchNothing(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"viewers" }))
            .withBody(JsonBody().put(QStringLiteral("user_ids"), integerArray(userIds)).toObject()));
}

} // namespace oravela
