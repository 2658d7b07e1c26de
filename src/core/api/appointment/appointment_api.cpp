/*
 * Turns appointment operations into HTTP requests and hands them to m_api, whose fetch methods
 * deliver the answer as a list, an object, PDF bytes or nothing. Only fetchSignatureChunks() and
 * fetchRefusable() are coroutines here; the other methods build their request in a plain call and
 * return the resulting task. The first splits a long id list over several requests and joins the
 * answers. The second turns one kind of failure, a 409 with a JSON object, into an ordinary reply,
 * so callers of the send methods must look at its status.
 */
#include "core/api/appointment/appointment_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"
#include "core/api/write_action.h"

#include <QJsonArray>

namespace oravela {

namespace {

// The service reads at most this many ids per signature lookup.
constexpr qsizetype signatureChunkSize = 100;

// With id "42" and action "execute" this gives "/v1/appointments/42/execute"; without an action it
// ends at the id, with no trailing slash. The action is encoded as one segment, so a "/" inside it
// would become "%2F". Deeper paths, such as the guide preview, therefore call apiPath() directly.
QString appointmentPath(const QString& appointmentId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"appointments", appointmentId })
                            : apiPath({ u"appointments", appointmentId, action });
}

} // namespace

const Provider<AppointmentApi> appointmentApiProvider { "appointmentApiProvider", areaOnHttpClient<AppointmentApi> };

AppointmentApi::AppointmentApi(HttpClient& http)
    : m_api(http)
{
}

// The view is always sent, and the rest only when set. Absent or invalid dates are left out, and
// so are empty search texts, so a cleared search field does not reach the service as an empty
// filter.
QCoro::Task<JsonList> AppointmentApi::getAppointments(
    const std::optional<QDate>& date, const QString& view, const AppointmentFilters& filters) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"appointments" }))
                               .withQuery(ApiQuery()
                                              .add("view", view)
                                              .date("date", date)
                                              .date("from", filters.from)
                                              .date("to", filters.to)
                                              .opt("status", filters.status)
                                              .text("q", filters.q)
                                              .text("professional_name", filters.professionalName)
                                              .text("room", filters.room)),
        "appointments");
}

QCoro::Task<QJsonObject> AppointmentApi::getAppointment(const QString& appointmentId) const
{
    return m_api.fetchObject(ApiRequest::get(appointmentPath(appointmentId)));
}

QCoro::Task<QJsonObject> AppointmentApi::createAppointment(
    const QJsonObject& record, const std::optional<QByteArray>& idempotencyKey) const
{
    ApiRequest request = ApiRequest::post(apiPath({ u"appointments" })).withBody(record);
    // The header is sent only when the caller supplies a key. A retry of the same creation has to
    // reuse its key, since a fresh one marks a separate action.
    if (idempotencyKey)
        request.setHeader(idempotencyKeyHeader, *idempotencyKey);
    return m_api.fetchObject(std::move(request));
}

QCoro::Task<QJsonObject> AppointmentApi::updateAppointment(
    const QString& appointmentId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(appointmentPath(appointmentId)).withBody(record));
}

QCoro::Task<void> AppointmentApi::deleteAppointment(const QString& appointmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(appointmentPath(appointmentId)));
}

// Both times are converted to UTC, so 14:00 at UTC-3 is sent as 17:00 with a "Z" suffix. Without
// the conversion, a local time would be written with no offset and its instant would be ambiguous.
// Absent ids are left out of the body rather than sent as null.
QCoro::Task<QJsonObject> AppointmentApi::validateAvailability(const QDateTime& startsAt, const QDateTime& endsAt,
    std::optional<qint64> professionalUserId, const std::optional<QString>& roomId,
    const std::optional<QString>& ignoreAppointmentId) const
{
    const JsonBody body = JsonBody()
                              .put("starts_at", startsAt.toUTC().toString(Qt::ISODateWithMs))
                              .put("ends_at", endsAt.toUTC().toString(Qt::ISODateWithMs))
                              .opt("professional_user_id", professionalUserId)
                              .opt("room_id", roomId)
                              .opt("ignore_appointment_id", ignoreAppointmentId);
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"appointments", u"validate-availability" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> AppointmentApi::executeAppointment(
    const QString& appointmentId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"execute")).withBody(record));
}

QCoro::Task<QJsonObject> AppointmentApi::getExecutionComposition(const QString& appointmentId) const
{
    return m_api.fetchObject(ApiRequest::get(appointmentPath(appointmentId, u"execution-composition")));
}

// The draft is nested under "payload" instead of being the body itself, so its own keys cannot mix
// with the outer ones. discardExecutionDraft() deletes at this same path.
QCoro::Task<QJsonObject> AppointmentApi::saveExecutionDraft(
    const QString& appointmentId, const QJsonObject& draft) const
{
    return m_api.fetchObject(ApiRequest::put(appointmentPath(appointmentId, u"execution-draft"))
                                 .withBody(QJsonObject { { "payload", draft } }));
}

QCoro::Task<void> AppointmentApi::discardExecutionDraft(const QString& appointmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(appointmentPath(appointmentId, u"execution-draft")));
}

// withOptions() must follow withForm(), because withForm() sets the upload options itself and
// would overwrite the standard ones if called last. The empty last member of the file part leaves
// it without a Content-Type.
QCoro::Task<QJsonObject> AppointmentApi::uploadExecutionPhoto(
    const QString& appointmentId, const QByteArray& bytes, const QString& fileName) const
{
    // A photo is small: the client's usual time-outs, not the long upload ones.
    return m_api.fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"execution-photos"))
                                 .withForm(MultipartForm().file({ "photo", bytes, fileName, {} }))
                                 .withOptions(CallOptions::standard()));
}

// Without a template id the query stays empty and the request names no template.
QCoro::Task<QByteArray> AppointmentApi::getExecutionGuidePdf(
    const QString& appointmentId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchPdf(ApiRequest::get(appointmentPath(appointmentId, u"execution-guide"))
                              .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

// Posts the record along with the request, whereas getExecutionGuidePdf() sends only the id and an
// optional template.
QCoro::Task<QByteArray> AppointmentApi::previewExecutionGuidePdf(
    const QString& appointmentId, const QJsonObject& record) const
{
    return m_api.fetchPdf(
        ApiRequest::post(apiPath({ u"appointments", appointmentId, u"execution-guide", u"preview" })).withBody(record));
}

QCoro::Task<QJsonObject> AppointmentApi::generateExecutionTermSignature(const QString& appointmentId) const
{
    return m_api.fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"execution-term-signature")));
}

// The whole list goes in the body of one request; the chunk size of the signature lookup does not
// apply here.
QCoro::Task<QJsonObject> AppointmentApi::generateExecutionBatchSignature(const QStringList& appointmentIds) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"appointments", u"execution-batch-signature" }))
            .withBody(QJsonObject { { "appointment_ids", QJsonArray::fromStringList(appointmentIds) } }));
}

// Takes the list by reference and passes it on by value, so the coroutine holds its own copy and
// the caller's list may go away while the requests are running.
QCoro::Task<JsonList> AppointmentApi::getExecutionSignatures(const QStringList& appointmentIds) const
{
    return fetchSignatureChunks(appointmentIds);
}

// The parameter must stay by value: a reference could dangle once the coroutine has suspended.
// This object must also outlive the task, because m_api is used again after each wait. An empty id
// list sends no request and gives an empty result.
QCoro::Task<JsonList> AppointmentApi::fetchSignatureChunks(QStringList appointmentIds) const
{
    JsonList signatures;
    // For 250 ids the starts are 0, 100 and 200, giving chunks of 100, 100 and 50; mid() shortens
    // the last one.
    for (qsizetype start = 0; start < appointmentIds.size(); start += signatureChunkSize) {
        const ApiRequest request
            = ApiRequest::get(apiPath({ u"appointments", u"execution-signatures" }))
                  .withQuery(ApiQuery().list("appointment_ids", appointmentIds.mid(start, signatureChunkSize)));
        // Chunks are fetched one after another, so the results are joined in chunk order. If one
        // fails, its exception ends the whole lookup and the signatures gathered so far are
        // dropped.
        const JsonList chunk = co_await m_api.fetchList(request, QStringLiteral("signatures"));
        signatures += chunk;
    }
    co_return signatures;
}

QCoro::Task<QJsonObject> AppointmentApi::resendExecutionSignature(const QString& appointmentId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"appointments", appointmentId, u"execution-signature", u"resend" })));
}

// A 409 with an object body arrives as a reply rather than an exception, so finishing without a
// throw does not prove that the confirmation was sent.
QCoro::Task<RefusableReply> AppointmentApi::sendAppointmentConfirmation(const QString& appointmentId) const
{
    return fetchRefusable(ApiRequest::post(appointmentPath(appointmentId, u"send-confirmation")));
}

QCoro::Task<QJsonObject> AppointmentApi::getAppointmentConfirmationLink(const QString& appointmentId) const
{
    return m_api.fetchObject(ApiRequest::get(appointmentPath(appointmentId, u"confirmation-link")));
}

QCoro::Task<QJsonObject> AppointmentApi::callPatientOnPanel(const QString& appointmentId) const
{
    return m_api.fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"call")));
}

QCoro::Task<RefusableReply> AppointmentApi::sendTelemedicineLink(const QString& appointmentId) const
{
    return fetchRefusable(ApiRequest::post(apiPath({ u"appointments", appointmentId, u"telemedicine", u"send-link" })));
}

// Gives success and refusal the same shape, a status and a JSON object. Other request failures
// still reach the caller as exceptions.
QCoro::Task<RefusableReply> AppointmentApi::fetchRefusable(ApiRequest request) const
{
    std::optional<RefusableReply> refusal;
    try {
        const ApiResponse response = co_await m_api.send(std::move(request));
        co_return RefusableReply { response.status, requireObject(response.json, QStringLiteral("resposta")) };
    } catch (const RequestFailure& failure) {
        // A 409 whose body is not an object has nothing to put in the reply, so it is rethrown
        // like any other status. The bare throw keeps the original exception.
        if (failure.status() != 409 || !failure.body().isObject())
            throw;
        refusal = RefusableReply { failure.status(), failure.body().toObject() };
    }
    // Reached only through the catch block after it has set the refusal, so the optional holds a
    // value here.
    co_return *refusal;
}

QCoro::Task<JsonList> AppointmentApi::getAppointmentRequests() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"appointment-requests" })), "requests");
}

// The patient id is always sent, but the note only if text remains after trimming.
QCoro::Task<QJsonObject> AppointmentApi::addToWaitlist(
    const QString& patientId, const std::optional<QString>& note) const
{
    // Trimming comes before text() checks for emptiness, so a note of blanks becomes empty and is
    // left out, and " knee " is sent as "knee".
    const std::optional<QString> trimmedNote = note ? std::optional<QString>(note->trimmed()) : std::nullopt;
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"appointment-requests" }))
            .withBody(JsonBody().put("patient_id", patientId).text("note", trimmedNote).toObject()),
        "request");
}

} // namespace oravela
