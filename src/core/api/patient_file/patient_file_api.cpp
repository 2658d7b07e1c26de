/*
 * Maps the work on a patient's file (budgets, contracts, certificates, attachments, exams,
 * clinical photos and their folders) to HTTP requests under the patient's path. A method builds
 * the request from its arguments and hands it to m_api, whose fetch calls differ in how they read
 * the reply: a list under a named key, a whole object, an object nested under a key, a PDF, a
 * mapped value or nothing. Calls with special needs add their own options, as the exam work and
 * cloud signings do. The helpers in the unnamed namespaces build those options and the bodies that
 * several methods share.
 */
#include "core/api/patient_file/patient_file_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

using std::chrono::seconds;

// Exam work done by an AI model: the client's connect time-out, long send and receive.
CallOptions examOptions(seconds sendAndReceive, ResponseKind response = ResponseKind::Json)
{
    // Positional fields: connect, send, receive, response kind. The argument is used twice, so
    // seconds(300) gives sending and receiving 300 seconds apiece, while connecting keeps the
    // standard limit and an unreachable service is not waited on for minutes.
    return { CallOptions::standard().connect, sendAndReceive, sendAndReceive, response };
}

// The cloud-certificate signings use the provider session the service already holds.
QJsonObject cloudSignBody()
{
    // Both keys carry the fixed word session in place of a real code and verifier. The two cloud
    // signings share this body, so a change here reaches both.
    return JsonBody()
        .put(QStringLiteral("code"), QStringLiteral("session"))
        .put(QStringLiteral("code_verifier"), QStringLiteral("session"))
        .toObject();
}

// Mapping function for createExamTextResult. Missing or wrongly typed levels turn into empty
// objects on the way down instead of failing, so {"result":{}} ends as an undefined value in
// jsonIdAsString, and {"result":{"id":7}} as 7.
std::optional<QString> resultId(const QJsonValue& body)
{
    return jsonIdAsString(body.toObject().value(u"result").toObject().value(u"id"));
}

} // namespace

// A const at namespace scope is private to its source file by default. An extern declaration in
// the included header is what lets other files link to this provider.
const Provider<PatientFileApi> patientFileApiProvider { "patientFileApiProvider", areaOnHttpClient<PatientFileApi> };

PatientFileApi::PatientFileApi(HttpClient& http)
    : m_api(http)
{
}

// The request is a by-value parameter because a coroutine keeps its own copy of such parameters
// across co_await. The caller's temporary is destroyed before the reply arrives, so a reference
// would be left dangling.
QCoro::Task<QByteArray> PatientFileApi::fetchRawBytes(ApiRequest request) const
{
    // The send call is used directly, without a fetch helper that would interpret the reply, so
    // the body is returned as it came. A failure thrown while awaiting passes on to whoever awaits
    // this task.
    const ApiResponse response = co_await m_api.send(std::move(request));
    co_return response.body;
}

// Budgets.

QCoro::Task<JsonList> PatientFileApi::getPatientBudgets(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"budgets" })), QStringLiteral("budgets"));
}

// The path differs from getPatientBudgets, but the list sits under the same budgets key in the
// reply.
QCoro::Task<JsonList> PatientFileApi::getDeletedPatientBudgets(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"budgets-deleted" })), QStringLiteral("budgets"));
}

QCoro::Task<QJsonObject> PatientFileApi::createPatientBudget(const QString& patientId, const QJsonObject& budget) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets" })).withBody(budget));
}

QCoro::Task<QJsonObject> PatientFileApi::updatePatientBudget(
    const QString& patientId, const QString& budgetId, const QJsonObject& budget) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"budgets", budgetId })).withBody(budget));
}

// Differs from forceDeletePatientBudget by the last path segment alone. Adding or dropping force
// turns one kind of deletion into the other, with no other check in between.
QCoro::Task<void> PatientFileApi::deletePatientBudget(const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"budgets", budgetId })));
}

// Posts without a body: the two ids in the path say all there is to say.
QCoro::Task<QJsonObject> PatientFileApi::restorePatientBudget(const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets", budgetId, u"restore" })));
}

QCoro::Task<void> PatientFileApi::forceDeletePatientBudget(const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"budgets", budgetId, u"force" })));
}

// The path says edit-history but the reply's list key is history, so the two strings must not be
// unified.
QCoro::Task<JsonList> PatientFileApi::getBudgetEditHistory(const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"budgets", budgetId, u"edit-history" })),
        QStringLiteral("history"));
}

QCoro::Task<QJsonObject> PatientFileApi::createBudgetAcceptanceLink(
    const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"budgets", budgetId, u"acceptance-link" })));
}

// Contracts and terms.

QCoro::Task<JsonList> PatientFileApi::getPatientContracts(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"contracts" })), QStringLiteral("contracts"));
}

QCoro::Task<QJsonObject> PatientFileApi::createPatientContract(
    const QString& patientId, const QJsonObject& contract) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts" })).withBody(contract));
}

QCoro::Task<QJsonObject> PatientFileApi::updatePatientContract(
    const QString& patientId, const QString& contractId, const QJsonObject& contract) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"contracts", contractId })).withBody(contract));
}

QCoro::Task<void> PatientFileApi::deletePatientContract(const QString& patientId, const QString& contractId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"contracts", contractId })));
}

namespace {

// The recipient's keys are sent only when the form chose them, so a plain send stays an empty object.
JsonBody contractSendBody(const std::optional<QString>& whatsappInstanceId, const ContractRecipient& recipient)
{
    // An absent optional adds no key. For example, an instance id with a default recipient gives a
    // body with instance_id alone, and the service chooses the address itself.
    JsonBody body;
    body.opt(QStringLiteral("instance_id"), whatsappInstanceId)
        .opt(QStringLiteral("email"), recipient.email)
        .opt(QStringLiteral("whatsapp"), recipient.whatsapp);
    // Saving needs an address to save, so the flag without an e-mail adds nothing. The test is
    // whether the optional holds a value, not whether its text is filled in: an empty string that
    // was set still counts as present.
    if (recipient.saveEmail && recipient.email)
        body.put(QStringLiteral("save_email"), true);
    return body;
}

} // namespace

// With both optional arguments left at their defaults the body is an empty object, which is still
// sent.
QCoro::Task<QJsonObject> PatientFileApi::sendPatientContract(const QString& patientId, const QString& contractId,
    const std::optional<QString>& whatsappInstanceId, const ContractRecipient& recipient) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"send" }))
                                 .withBody(contractSendBody(whatsappInstanceId, recipient).toObject()));
}

// Here batch-send stands in the path where a single send has the contract id, and the ids move to
// the body. One instance id and one recipient therefore apply to the whole batch.
QCoro::Task<QJsonObject> PatientFileApi::batchSendPatientContracts(const QString& patientId,
    const QStringList& contractIds, const std::optional<QString>& whatsappInstanceId,
    const ContractRecipient& recipient) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", u"batch-send" }))
            .withBody(contractSendBody(whatsappInstanceId, recipient)
                          .put(QStringLiteral("contract_ids"), QJsonArray::fromStringList(contractIds))
                          .toObject()));
}

QCoro::Task<QJsonObject> PatientFileApi::signPatientContractInPerson(
    const QString& patientId, const QString& contractId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-in-person" })));
}

// Unlike the single in-person signing, which posts no body, this one must name its contracts in
// the body because the path holds just the patient.
QCoro::Task<QJsonObject> PatientFileApi::batchSignPatientContractsInPerson(
    const QString& patientId, const QStringList& contractIds) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", u"batch-sign-in-person" }))
            .withBody(
                JsonBody().put(QStringLiteral("contract_ids"), QJsonArray::fromStringList(contractIds)).toObject()));
}

// The contract id comes first here, the reverse of most methods in this class. Both parameters are
// QStrings, so the compiler accepts swapped arguments and the ids would land in the wrong path
// segments.
QCoro::Task<QJsonObject> PatientFileApi::signPatientContractLocal(
    const QString& contractId, const QString& patientId) const
{
    // Sends an explicit empty object, whereas signPatientContractInPerson sends no body at all.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-local" }))
            .withBody(QJsonObject()));
}

// Takes the contract id first, like the local signing. It differs from the Vidaas signing in its
// last path segment alone: the body and the cloud signing options are the same and should change
// together.
QCoro::Task<QJsonObject> PatientFileApi::signPatientContractBirdId(
    const QString& contractId, const QString& patientId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-birdid" }))
            .withBody(cloudSignBody())
            .withOptions(CallOptions::cloudSign()));
}

QCoro::Task<QJsonObject> PatientFileApi::signPatientContractVidaas(
    const QString& contractId, const QString& patientId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-vidaas" }))
            .withBody(cloudSignBody())
            .withOptions(CallOptions::cloudSign()));
}

// Goes out as a multipart form because it carries the file's bytes beside the signing date. The
// standard options are set explicitly, so this upload does not depend on what a form request would
// use by default.
QCoro::Task<QJsonObject> PatientFileApi::uploadSignedContract(
    const QString& patientId, const QString& contractId, const PickedFile& document, const QDate& signedOn) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"upload-signed" }))
            .withForm(MultipartForm()
                          .field(QStringLiteral("signed_on"), signedOn.toString(QStringLiteral("yyyy-MM-dd")))
                          .file({ QStringLiteral("document"), document.bytes, document.fileName, {} }))
            .withOptions(CallOptions::standard()));
}

// Uses the PDF fetch instead of a JSON one, so the caller receives the document's bytes.
QCoro::Task<QByteArray> PatientFileApi::getPatientContractPdf(const QString& patientId, const QString& contractId) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"contracts", contractId, u"pdf" })));
}

// Medical certificates.

QCoro::Task<JsonList> PatientFileApi::getMedicalCertificates(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"certificates" })), QStringLiteral("certificates"));
}

QCoro::Task<QJsonObject> PatientFileApi::createMedicalCertificate(
    const QString& patientId, const QJsonObject& certificate) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"certificates" })).withBody(certificate));
}

// The certificate object is sent as the caller built it. Nothing is merged or checked here.
QCoro::Task<QJsonObject> PatientFileApi::updateMedicalCertificate(
    const QString& patientId, const QString& certificateId, const QJsonObject& certificate) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"certificates", certificateId })).withBody(certificate));
}

QCoro::Task<void> PatientFileApi::deleteMedicalCertificate(const QString& patientId, const QString& certificateId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"certificates", certificateId })));
}

QCoro::Task<QByteArray> PatientFileApi::getMedicalCertificatePdf(
    const QString& patientId, const QString& certificateId) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"certificates", certificateId, u"pdf" })));
}

// Attachments and exams.

QCoro::Task<JsonList> PatientFileApi::getPatientAttachments(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"attachments" })), QStringLiteral("attachments"));
}

QCoro::Task<QJsonObject> PatientFileApi::createPatientAttachment(
    const QString& patientId, const QJsonObject& attachment) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"attachments" })).withBody(attachment));
}

QCoro::Task<void> PatientFileApi::deletePatientAttachment(const QString& patientId, const QString& attachmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"attachments", attachmentId })));
}

// Writes to the exam address below the attachment, not to the attachment itself. Absent optionals
// are left out of the body, so the service can tell a value not given from one given.
QCoro::Task<void> PatientFileApi::tagExamResult(const QString& patientId, const QString& attachmentId,
    const QString& examTagId, const std::optional<QString>& examRequestId,
    const std::optional<QString>& resultText) const
{
    return m_api.fetchNothing(
        ApiRequest::put(apiPath({ u"patients", patientId, u"attachments", attachmentId, u"exam" }))
            .withBody(JsonBody()
                          .put(QStringLiteral("exam_tag_id"), examTagId)
                          .opt(QStringLiteral("exam_request_id"), examRequestId)
                          .opt(QStringLiteral("result_text"), resultText)
                          .toObject()));
}

QCoro::Task<QJsonObject> PatientFileApi::getPatientExams(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"exams" })));
}

// Starts from typed text with no attachment, which is why it posts to exam-results and requires
// result_text, while tagExamResult treats that text as optional. The id is taken from the reply by
// resultId.
QCoro::Task<std::optional<QString>> PatientFileApi::createExamTextResult(const QString& patientId,
    const QString& examTagId, const QString& resultText, const std::optional<QString>& examRequestId,
    const std::optional<QString>& description) const
{
    return m_api.fetchMapped<std::optional<QString>>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exam-results" }))
            .withBody(JsonBody()
                          .put(QStringLiteral("exam_tag_id"), examTagId)
                          .put(QStringLiteral("result_text"), resultText)
                          .opt(QStringLiteral("exam_request_id"), examRequestId)
                          .opt(QStringLiteral("description"), description)
                          .toObject()),
        resultId);
}

// The file travels as one form part named file, under the 180-second limits. The reply is JSON,
// and the lambda takes its text key, with an empty QString as the fallback.
QCoro::Task<QString> PatientFileApi::extractExamText(const QString& patientId, const PickedFile& file) const
{
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"extract-text" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} }))
            .withOptions(examOptions(seconds(180))),
        [](const QJsonValue& body) { return textUnder(body, QStringLiteral("text"), QString()); });
}

// The action is passed on unchecked in the body. An empty reply is accepted and becomes an empty
// object, so callers must cope with missing keys in the result.
QCoro::Task<QJsonObject> PatientFileApi::examCompleteness(
    const QString& patientId, const QString& attachmentId, const QString& action) const
{
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"attachments", attachmentId, u"exam-completeness" }))
            .withBody(JsonBody().put(QStringLiteral("action"), action).toObject())
            .withOptions(examOptions(seconds(180))),
        requireObjectUnlessEmpty);
}

// Posts to the same path as compareExamsByAi, told apart by preview set to true and by the absence
// of a format. It keeps the JSON response kind, and the 300-second limits match the full
// comparison.
QCoro::Task<QJsonObject> PatientFileApi::previewExamComparison(const QString& patientId, const QString& examTagId) const
{
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"compare" }))
            .withBody(
                JsonBody().put(QStringLiteral("tag_id"), examTagId).put(QStringLiteral("preview"), true).toObject())
            .withOptions(examOptions(seconds(300))),
        requireObjectUnlessEmpty);
}

QCoro::Task<QByteArray> PatientFileApi::compareExamsByAi(const QString& patientId, const QString& examTagId,
    const QString& format, const std::optional<QStringList>& markers) const
{
    JsonBody body;
    body.put(QStringLiteral("tag_id"), examTagId).put(QStringLiteral("format"), format);
    // No list means no markers key, which asks for all markers. A list that is present but empty
    // is sent as an empty array, so callers wanting all of them should pass nullopt.
    if (markers)
        body.put(QStringLiteral("markers"), QJsonArray::fromStringList(*markers));
    // ResponseKind::Bytes is needed because examOptions would otherwise ask for JSON, and the
    // report is a file. Going through fetchRawBytes also keeps the options set here.
    return fetchRawBytes(ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"compare" }))
                             .withBody(body.toObject())
                             .withOptions(examOptions(seconds(300), ResponseKind::Bytes)));
}

// Clinical photos and folders.

QCoro::Task<JsonList> PatientFileApi::getClinicalPhotos(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photos" })), QStringLiteral("photos"));
}

QCoro::Task<QJsonObject> PatientFileApi::createClinicalPhoto(const QString& patientId, const QJsonObject& photo) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photos" })).withBody(photo));
}

// Named changes, but the object is sent whole and as given, with no comparison against the stored
// photo.
QCoro::Task<QJsonObject> PatientFileApi::updateClinicalPhoto(
    const QString& patientId, const QString& photoId, const QJsonObject& changes) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photos", photoId })).withBody(changes));
}

QCoro::Task<void> PatientFileApi::deleteClinicalPhoto(const QString& patientId, const QString& photoId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"clinical-photos", photoId })));
}

QCoro::Task<JsonList> PatientFileApi::getClinicalPhotoFolders(const QString& patientId, bool trashedOnly) const
{
    ApiQuery query;
    // With false the query stays empty and the path goes out without a trashed parameter. With
    // true it gains trashed=only. Both replies are read from the folders key.
    if (trashedOnly)
        query.add(QStringLiteral("trashed"), QStringLiteral("only"));
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photo-folders" })).withQuery(query),
        QStringLiteral("folders"));
}

QCoro::Task<QJsonObject> PatientFileApi::createClinicalPhotoFolder(
    const QString& patientId, const QJsonObject& folder) const
{
    // The reply wraps the folder under a folder key, so the nested fetch is used and the caller
    // gets the inner object. Photo calls use fetchObject, as their reply is not unwrapped.
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photo-folders" })).withBody(folder),
        QStringLiteral("folder"));
}

QCoro::Task<QJsonObject> PatientFileApi::updateClinicalPhotoFolder(
    const QString& patientId, const QString& folderId, const QJsonObject& folder) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId })).withBody(folder),
        QStringLiteral("folder"));
}

// The mode is fixed to move-to-parent, so callers cannot choose another way of handling what the
// folder holds.
QCoro::Task<void> PatientFileApi::deleteClinicalPhotoFolder(const QString& patientId, const QString& folderId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId }))
                                  .withQuery(ApiQuery().add(QStringLiteral("mode"), QStringLiteral("move-to-parent"))));
}

// Returns nothing, unlike restorePatientBudget, so a caller that needs the restored folder has to
// fetch the list again.
QCoro::Task<void> PatientFileApi::restoreClinicalPhotoFolder(const QString& patientId, const QString& folderId) const
{
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"restore" })));
}

QCoro::Task<QJsonObject> PatientFileApi::getClinicalPhotoFolderViewers(
    const QString& patientId, const QString& folderId) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"viewers" })));
}

// User ids are integers here, not strings like the patient and folder ids, and go out as a JSON
// number array. An empty list still sends the user_ids key, so the request always states the
// viewers explicitly.
QCoro::Task<void> PatientFileApi::setClinicalPhotoFolderViewers(
    const QString& patientId, const QString& folderId, const QList<qint64>& userIds) const
{
    return m_api.fetchNothing(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"viewers" }))
            .withBody(JsonBody().put(QStringLiteral("user_ids"), integerArray(userIds)).toObject()));
}

} // namespace oravela
