/*
 * Turns calls about a patient's attachments and exams into HTTP requests and hands the replies
 * back as Qt values. Each method builds its path, body and options first, then passes the finished
 * request to m_api, which is the state they share. The choice of fetch call decides how the reply
 * is read: a list under a key, an object, nothing, or a value made by a mapping function. The
 * comparison report takes its own route through fetchRawBytes, because its reply is not JSON.
 */
#include "core/api/patient_file/patient_exam_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

using std::chrono::seconds;

// Exam work done by an AI model: the client's connect time-out, long send and receive.
CallOptions examOptions(seconds sendAndReceive, ResponseKind response = ResponseKind::Json)
{
    // The fields are positional: connect, send, receive, response kind. One value fills both
    // middle fields, so seconds(180) allows 180 seconds for sending and another 180 for receiving,
    // not 180 in total.
    return { CallOptions::standard().connect, sendAndReceive, sendAndReceive, response };
}

std::optional<QString> resultId(const QJsonValue& body)
{
    // QJsonValue::toObject gives an empty object for a value of another type, so a reply without
    // result, or with a result that is not an object, reaches jsonIdAsString as an undefined
    // value. With {"result":{"id":42}} it gets 42.
    return jsonIdAsString(body.toObject().value(u"result").toObject().value(u"id"));
}

} // namespace

const Provider<PatientExamApi> patientExamApiProvider { "patientExamApiProvider", areaOnHttpClient<PatientExamApi> };

PatientExamApi::PatientExamApi(HttpClient& http)
    : m_api(http)
{
}

// Takes the request by value so that the coroutine frame owns it while the call is pending. A
// reference would dangle, as compareExamsByAi passes a temporary that is gone once its return
// statement ends.
QCoro::Task<QByteArray> PatientExamApi::fetchRawBytes(ApiRequest request) const
{
    const ApiResponse response = co_await m_api.send(std::move(request));
    co_return response.body;
}

QCoro::Task<JsonList> PatientExamApi::getPatientAttachments(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"attachments" })), QStringLiteral("attachments"));
}

QCoro::Task<QJsonObject> PatientExamApi::createPatientAttachment(
    const QString& patientId, const QJsonObject& attachment) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"attachments" })).withBody(attachment));
}

QCoro::Task<void> PatientExamApi::deletePatientAttachment(const QString& patientId, const QString& attachmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"attachments", attachmentId })));
}

// The two optional fields are left out of the body when absent, while the tag id is always sent.
QCoro::Task<void> PatientExamApi::tagExamResult(const QString& patientId, const QString& attachmentId,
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

QCoro::Task<QJsonObject> PatientExamApi::getPatientExams(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"exams" })));
}

QCoro::Task<std::optional<QString>> PatientExamApi::createExamTextResult(const QString& patientId,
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

QCoro::Task<QString> PatientExamApi::extractExamText(const QString& patientId, const PickedFile& file) const
{
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"extract-text" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} }))
            .withOptions(examOptions(seconds(180))),
        [](const QJsonValue& body) { return textUnder(body, QStringLiteral("text"), QString()); });
}

QCoro::Task<QJsonObject> PatientExamApi::examCompleteness(
    const QString& patientId, const QString& attachmentId, const QString& action) const
{
    // The action goes out unchecked and in the body, so the path is the same for the three
    // actions.
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"attachments", attachmentId, u"exam-completeness" }))
            .withBody(JsonBody().put(QStringLiteral("action"), action).toObject())
            .withOptions(examOptions(seconds(180))),
        requireObjectUnlessEmpty);
}

QCoro::Task<QJsonObject> PatientExamApi::previewExamComparison(const QString& patientId, const QString& examTagId) const
{
    // Shares its path with compareExamsByAi. The preview flag in the body marks this request, and
    // the reply is read as JSON here but as bytes there.
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"compare" }))
            .withBody(
                JsonBody().put(QStringLiteral("tag_id"), examTagId).put(QStringLiteral("preview"), true).toObject())
            .withOptions(examOptions(seconds(300))),
        requireObjectUnlessEmpty);
}

QCoro::Task<QByteArray> PatientExamApi::compareExamsByAi(const QString& patientId, const QString& examTagId,
    const QString& format, const std::optional<QStringList>& markers) const
{
    JsonBody body;
    body.put(QStringLiteral("tag_id"), examTagId).put(QStringLiteral("format"), format);
    // Tests whether a list was given, not whether it has entries: nullopt omits the key, but an
    // empty list is sent as an empty array.
    if (markers)
        body.put(QStringLiteral("markers"), QJsonArray::fromStringList(*markers));
    return fetchRawBytes(ApiRequest::post(apiPath({ u"patients", patientId, u"exams", u"compare" }))
                             .withBody(body.toObject())
                             .withOptions(examOptions(seconds(300), ResponseKind::Bytes)));
}

} // namespace oravela
