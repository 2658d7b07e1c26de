/*
 * Covers the life of an appointment over HTTP: listing and editing, availability checks, execution
 * drafts, photos, guides and signatures, patient messages and the waitlist. Most methods build a
 * request and hand back the task of a base-class fetch helper without suspending themselves. Two
 * private coroutines do more: fetchSignatureChunks splits a long id list over several calls, and
 * fetchRefusable turns a 409 answer into an ordinary result. Both take their arguments by value
 * because they still use them after a suspension, when a caller's reference could be gone.
 */
#include "core/api/endpoints/appointment_endpoints.h"

#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

// The service reads at most this many ids per signature lookup.
constexpr qsizetype signatureChunkSize = 100;

// Without an action the path ends at the id; the separate branch keeps an empty last segment out
// of it. For id 42, the action "call" gives the segments appointments, 42, call. Routes with two
// segments after the id call apiPath directly.
QString appointmentPath(const QString& appointmentId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"appointments", appointmentId })
                            : apiPath({ u"appointments", appointmentId, action });
}

} // namespace

// The view is added unconditionally, while the date and the filters are optional. The single date
// and the from/to range are separate parameters, and nothing here stops a caller from giving both.
QCoro::Task<JsonList> AppointmentEndpoints::getAppointments(
    const std::optional<QDate>& date, const QString& view, const AppointmentFilters& filters) const
{
    return fetchList(ApiRequest::get(apiPath({ u"appointments" }))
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

QCoro::Task<QJsonObject> AppointmentEndpoints::getAppointment(const QString& appointmentId) const
{
    return fetchObject(ApiRequest::get(appointmentPath(appointmentId)));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::createAppointment(const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"appointments" })).withBody(record));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::updateAppointment(
    const QString& appointmentId, const QJsonObject& record) const
{
    return fetchObject(ApiRequest::put(appointmentPath(appointmentId)).withBody(record));
}

QCoro::Task<void> AppointmentEndpoints::deleteAppointment(const QString& appointmentId) const
{
    return fetchNothing(ApiRequest::del(appointmentPath(appointmentId)));
}

// The room, professional and ignored appointment are optional. When an existing appointment is
// being moved, ignoreAppointmentId carries its own id, so that its current slot need not count as
// a conflict.
QCoro::Task<QJsonObject> AppointmentEndpoints::validateAvailability(const QDateTime& startsAt, const QDateTime& endsAt,
    std::optional<qint64> professionalUserId, const std::optional<QString>& roomId,
    const std::optional<QString>& ignoreAppointmentId) const
{
    // Both instants are converted to UTC before formatting, so the text carries its zone and does
    // not depend on the clock of this machine. For example, 09:00 at UTC-3 is sent as
    // 12:00:00.000Z.
    const JsonBody body = JsonBody()
                              .put("starts_at", startsAt.toUTC().toString(Qt::ISODateWithMs))
                              .put("ends_at", endsAt.toUTC().toString(Qt::ISODateWithMs))
                              .opt("professional_user_id", professionalUserId)
                              .opt("room_id", roomId)
                              .opt("ignore_appointment_id", ignoreAppointmentId);
    return fetchObject(
        ApiRequest::post(apiPath({ u"appointments", u"validate-availability" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::executeAppointment(
    const QString& appointmentId, const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"execute")).withBody(record));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::getExecutionComposition(const QString& appointmentId) const
{
    return fetchObject(ApiRequest::get(appointmentPath(appointmentId, u"execution-composition")));
}

// The draft is nested under "payload" rather than sent as the body itself, unlike the record in
// executeAppointment. discardExecutionDraft deletes at the same path.
QCoro::Task<QJsonObject> AppointmentEndpoints::saveExecutionDraft(
    const QString& appointmentId, const QJsonObject& draft) const
{
    return fetchObject(ApiRequest::put(appointmentPath(appointmentId, u"execution-draft"))
                           .withBody(QJsonObject { { "payload", draft } }));
}

QCoro::Task<void> AppointmentEndpoints::discardExecutionDraft(const QString& appointmentId) const
{
    return fetchNothing(ApiRequest::del(appointmentPath(appointmentId, u"execution-draft")));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::uploadExecutionPhoto(
    const QString& appointmentId, const QByteArray& bytes, const QString& fileName) const
{
    // A photo is small: the client's usual time-outs, not the long upload ones.
    return fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"execution-photos"))
                           .withForm(MultipartForm().file({ "photo", bytes, fileName, {} }))
                           .withOptions(CallOptions::standard()));
}

// The guide for the stored appointment, optionally with a chosen print template.
// previewExecutionGuidePdf instead posts a record, so it can render data the caller has not saved.
QCoro::Task<QByteArray> AppointmentEndpoints::getExecutionGuidePdf(
    const QString& appointmentId, const std::optional<QString>& printTemplateId) const
{
    return fetchPdf(ApiRequest::get(appointmentPath(appointmentId, u"execution-guide"))
                        .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

QCoro::Task<QByteArray> AppointmentEndpoints::previewExecutionGuidePdf(
    const QString& appointmentId, const QJsonObject& record) const
{
    return fetchPdf(
        ApiRequest::post(apiPath({ u"appointments", appointmentId, u"execution-guide", u"preview" })).withBody(record));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::generateExecutionTermSignature(const QString& appointmentId) const
{
    return fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"execution-term-signature")));
}

// One request covers the whole list of ids; unlike getExecutionSignatures, it is not split into
// chunks.
QCoro::Task<QJsonObject> AppointmentEndpoints::generateExecutionBatchSignature(const QStringList& appointmentIds) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"appointments", u"execution-batch-signature" }))
            .withBody(QJsonObject { { "appointment_ids", QJsonArray::fromStringList(appointmentIds) } }));
}

// Passing the list on copies it into the coroutine's by-value parameter, so the caller's list may
// go away before the task ends.
QCoro::Task<JsonList> AppointmentEndpoints::getExecutionSignatures(const QStringList& appointmentIds) const
{
    return fetchSignatureChunks(appointmentIds);
}

QCoro::Task<JsonList> AppointmentEndpoints::fetchSignatureChunks(QStringList appointmentIds) const
{
    JsonList signatures;
    // Chunks are fetched one after another, so results keep the order of the chunks. With 250 ids
    // the starts are 0, 100 and 200, and mid returns just 50 ids for the last one. An empty list
    // sends no request and yields an empty result. Duplicate ids are sent as given.
    for (qsizetype start = 0; start < appointmentIds.size(); start += signatureChunkSize) {
        const ApiRequest request
            = ApiRequest::get(apiPath({ u"appointments", u"execution-signatures" }))
                  .withQuery(ApiQuery().list("appointment_ids", appointmentIds.mid(start, signatureChunkSize)));
        // If a later chunk fails, the exception leaves the coroutine and the signatures gathered
        // so far are dropped, so a caller gets the complete list or an error.
        signatures += co_await fetchList(request, QStringLiteral("signatures"));
    }
    co_return signatures;
}

QCoro::Task<QJsonObject> AppointmentEndpoints::resendExecutionSignature(const QString& appointmentId) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"appointments", appointmentId, u"execution-signature", u"resend" })));
}

// A refusal by the service comes back as a RefusableReply with status 409, not as an exception, so
// callers must check the status before treating the message as sent. sendTelemedicineLink behaves
// the same way.
QCoro::Task<RefusableReply> AppointmentEndpoints::sendAppointmentConfirmation(const QString& appointmentId) const
{
    return fetchRefusable(ApiRequest::post(appointmentPath(appointmentId, u"send-confirmation")));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::getAppointmentConfirmationLink(const QString& appointmentId) const
{
    return fetchObject(ApiRequest::get(appointmentPath(appointmentId, u"confirmation-link")));
}

QCoro::Task<QJsonObject> AppointmentEndpoints::callPatientOnPanel(const QString& appointmentId) const
{
    return fetchObject(ApiRequest::post(appointmentPath(appointmentId, u"call")));
}

QCoro::Task<RefusableReply> AppointmentEndpoints::sendTelemedicineLink(const QString& appointmentId) const
{
    return fetchRefusable(ApiRequest::post(apiPath({ u"appointments", appointmentId, u"telemedicine", u"send-link" })));
}

// Gives success and refusal the same shape: the HTTP status plus the JSON object of the reply.
QCoro::Task<RefusableReply> AppointmentEndpoints::fetchRefusable(ApiRequest request) const
{
    std::optional<RefusableReply> refusal;
    try {
        const ApiResponse response = co_await send(std::move(request));
        co_return RefusableReply { response.status, requireObject(response.json, QStringLiteral("resposta")) };
    } catch (const RequestFailure& failure) {
        // Only a 409 that carries a JSON object counts as a refusal the caller can explain.
        // Another status, or a 409 with a different body, is rethrown unchanged and reaches the
        // caller as a failure.
        if (failure.status() != 409 || !failure.body().isObject())
            throw;
        // The status and body are copied out here because the failure object may not outlive the
        // handler; the result is returned after it.
        refusal = RefusableReply { failure.status(), failure.body().toObject() };
    }
    co_return *refusal;
}

QCoro::Task<JsonList> AppointmentEndpoints::getAppointmentRequests() const
{
    return fetchList(ApiRequest::get(apiPath({ u"appointment-requests" })), "requests");
}

// Creates an entry in the same appointment-requests collection that getAppointmentRequests lists,
// and unwraps the new entry from "request".
QCoro::Task<QJsonObject> AppointmentEndpoints::addToWaitlist(
    const QString& patientId, const std::optional<QString>& note) const
{
    // Trimming applies only to a note that was given; a missing one stays missing. A note of
    // blanks alone becomes an empty string before it reaches the body.
    const std::optional<QString> trimmedNote = note ? std::optional<QString>(note->trimmed()) : std::nullopt;
    return fetchNested(ApiRequest::post(apiPath({ u"appointment-requests" }))
                           .withBody(JsonBody().put("patient_id", patientId).text("note", trimmedNote).toObject()),
        "request");
}

} // namespace oravela
