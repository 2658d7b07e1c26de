/*
 * Sends the requests for a patient's contracts: editing them, sending them to a recipient, signing
 * them in several ways and fetching the PDF. Two file-local helpers build the bodies that several
 * calls share, one for single and batch sending and one for the two cloud signings. Each signing
 * route has its own last path segment, and batch calls put the contract ids in the body instead of
 * the path.
 */
#include "core/api/patient_file/patient_contract_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// The cloud-certificate signings use the provider session the service already holds.
QJsonObject cloudSignBody()
{
    // Both values are the literal word "session", not codes obtained here, so the provider session
    // has to be in place before either cloud signing is called.
    return JsonBody()
        .put(QStringLiteral("code"), QStringLiteral("session"))
        .put(QStringLiteral("code_verifier"), QStringLiteral("session"))
        .toObject();
}

} // namespace

const Provider<PatientContractApi> patientContractApiProvider { "patientContractApiProvider",
    areaOnHttpClient<PatientContractApi> };

PatientContractApi::PatientContractApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> PatientContractApi::getPatientContracts(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"contracts" })), QStringLiteral("contracts"));
}

QCoro::Task<QJsonObject> PatientContractApi::createPatientContract(
    const QString& patientId, const QJsonObject& contract) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts" })).withBody(contract));
}

QCoro::Task<QJsonObject> PatientContractApi::updatePatientContract(
    const QString& patientId, const QString& contractId, const QJsonObject& contract) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"contracts", contractId })).withBody(contract));
}

QCoro::Task<void> PatientContractApi::deletePatientContract(const QString& patientId, const QString& contractId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"contracts", contractId })));
}

namespace {

// The recipient's keys are sent only when the form chose them, so a plain send stays an empty object.
JsonBody contractSendBody(const std::optional<QString>& whatsappInstanceId, const ContractRecipient& recipient)
{
    // Returns the JsonBody still open rather than a finished object, so that the batch call can
    // add its contract ids before converting it.
    JsonBody body;
    body.opt(QStringLiteral("instance_id"), whatsappInstanceId)
        .opt(QStringLiteral("email"), recipient.email)
        .opt(QStringLiteral("whatsapp"), recipient.whatsapp);
    // Asking to save the address has a meaning only when one is sent. With saveEmail true and no
    // email set, neither "email" nor "save_email" is in the body. The second test checks that the
    // optional is set, not that its text is non-empty.
    if (recipient.saveEmail && recipient.email)
        body.put(QStringLiteral("save_email"), true);
    return body;
}

} // namespace

QCoro::Task<QJsonObject> PatientContractApi::sendPatientContract(const QString& patientId, const QString& contractId,
    const std::optional<QString>& whatsappInstanceId, const ContractRecipient& recipient) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"send" }))
                                 .withBody(contractSendBody(whatsappInstanceId, recipient).toObject()));
}

QCoro::Task<QJsonObject> PatientContractApi::batchSendPatientContracts(const QString& patientId,
    const QStringList& contractIds, const std::optional<QString>& whatsappInstanceId,
    const ContractRecipient& recipient) const
{
    // "batch-send" takes the place a contract id has in the single call. The one recipient and
    // instance apply to the whole batch, and the ids are added as an array of strings in the order
    // given.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", u"batch-send" }))
            .withBody(contractSendBody(whatsappInstanceId, recipient)
                          .put(QStringLiteral("contract_ids"), QJsonArray::fromStringList(contractIds))
                          .toObject()));
}

QCoro::Task<QJsonObject> PatientContractApi::signPatientContractInPerson(
    const QString& patientId, const QString& contractId) const
{
    // Sent without a body, whereas the batch form below has to name its contracts in
    // "contract_ids".
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-in-person" })));
}

QCoro::Task<QJsonObject> PatientContractApi::batchSignPatientContractsInPerson(
    const QString& patientId, const QStringList& contractIds) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", u"batch-sign-in-person" }))
            .withBody(
                JsonBody().put(QStringLiteral("contract_ids"), QJsonArray::fromStringList(contractIds)).toObject()));
}

// The contract id comes first here and in the two cloud signings below, the reverse of the other
// methods. Both are strings, so swapped arguments compile and produce a wrong path.
QCoro::Task<QJsonObject> PatientContractApi::signPatientContractLocal(
    const QString& contractId, const QString& patientId) const
{
    // An explicit empty JSON object is sent as the body, unlike signPatientContractInPerson(),
    // which attaches none.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-local" }))
            .withBody(QJsonObject()));
}

QCoro::Task<QJsonObject> PatientContractApi::signPatientContractBirdId(
    const QString& contractId, const QString& patientId) const
{
    // Shares its body and the cloudSign() call options with the Vidaas signing; only the last path
    // segment tells the two providers apart. A change to the common handshake belongs in
    // cloudSignBody().
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-birdid" }))
            .withBody(cloudSignBody())
            .withOptions(CallOptions::cloudSign()));
}

QCoro::Task<QJsonObject> PatientContractApi::signPatientContractVidaas(
    const QString& contractId, const QString& patientId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"sign-vidaas" }))
            .withBody(cloudSignBody())
            .withOptions(CallOptions::cloudSign()));
}

QCoro::Task<QJsonObject> PatientContractApi::uploadSignedContract(
    const QString& patientId, const QString& contractId, const PickedFile& document, const QDate& signedOn) const
{
    // Goes out as a multipart form because it carries file bytes. The date is written year first
    // with zero padding, so 5 March 2024 becomes "2024-03-05". An invalid QDate formats to an
    // empty string, so pass a valid one.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"contracts", contractId, u"upload-signed" }))
            .withForm(MultipartForm()
                          .field(QStringLiteral("signed_on"), signedOn.toString(QStringLiteral("yyyy-MM-dd")))
                          .file({ QStringLiteral("document"), document.bytes, document.fileName, {} }))
            .withOptions(CallOptions::standard()));
}

QCoro::Task<QByteArray> PatientContractApi::getPatientContractPdf(
    const QString& patientId, const QString& contractId) const
{
    // Answers raw PDF bytes for one contract; there is no batch counterpart in this class's code
    // here.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"contracts", contractId, u"pdf" })));
}

} // namespace oravela
