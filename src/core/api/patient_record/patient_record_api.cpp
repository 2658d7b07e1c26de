/*
 * Maps each panel of a patient's record to requests under patients/{id}, sent through the one
 * ApiCaller the class holds. Reads answer either a list taken from a named key or the whole reply
 * object; creates and updates of notes, diary entries and insurance cards answer the object found
 * under "note", "entry" or "card"; deletes answer nothing. Bodies are either built here field by
 * field or passed on as the caller's QJsonObject. The methods only build a request and return the
 * caller's task, and no result is cached, so a screen has to fetch again to see a change.
 */
#include "core/api/patient_record/patient_record_api.h"

#include "core/api/area_provider.h"

namespace oravela {

// The area is built by areaOnHttpClient, as the payment settings area is, so both get their
// HttpClient the same way.
const Provider<PatientRecordApi> patientRecordApiProvider { "patientRecordApiProvider",
    areaOnHttpClient<PatientRecordApi> };

// The HttpClient is all the class needs from outside; every request below goes through m_api.
PatientRecordApi::PatientRecordApi(HttpClient& http)
    : m_api(http)
{
}

// Answers the whole object, not just the list, because the archived count comes beside the notes.
// Default filters add nothing to the query, so the plain notes path is asked for.
QCoro::Task<QJsonObject> PatientRecordApi::getPatientNotes(
    const QString& patientId, const PatientNoteFilters& filters) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"notes" }))
                                 .withQuery(ApiQuery()
                                                .flag(QStringLiteral("include_archived"), filters.includeArchived)
                                                .opt(QStringLiteral("tag_id"), filters.tagId)
                                                .opt(QStringLiteral("author_id"), filters.authorId)
                                                .date(QStringLiteral("from"), filters.from)
                                                .date(QStringLiteral("to"), filters.to)));
}

// The body text goes in even when empty; colour and tag are left out when not given, which is not
// the same as sending null.
QCoro::Task<QJsonObject> PatientRecordApi::createPatientNote(const QString& patientId, const QString& body,
    const std::optional<QString>& color, const std::optional<QString>& tagId) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"notes" }))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("body"), body)
                                               .opt(QStringLiteral("color"), color)
                                               .opt(QStringLiteral("tag_id"), tagId)
                                               .toObject()),
        QStringLiteral("note"));
}

// `changes` is sent untouched, so its keys must be the service's names. The reply is unwrapped
// from "note" as on creation, so a caller can treat both results alike.
QCoro::Task<QJsonObject> PatientRecordApi::updatePatientNote(
    const QString& patientId, const QString& noteId, const QJsonObject& changes) const
{
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"patients", patientId, u"notes", noteId })).withBody(changes),
        QStringLiteral("note"));
}

QCoro::Task<void> PatientRecordApi::deletePatientNote(const QString& patientId, const QString& noteId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"notes", noteId })));
}

// Unlike the follow-ups, this call does not pass Absent::IsEmpty, so it makes no allowance for a
// reply without "entries".
QCoro::Task<JsonList> PatientRecordApi::getPatientDiary(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"diary" })), QStringLiteral("entries"));
}

// The text travels under the key "body", the same name a note uses for its text.
QCoro::Task<QJsonObject> PatientRecordApi::createPatientDiaryEntry(const QString& patientId, const QString& text) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"diary" }))
                                 .withBody(JsonBody().put(QStringLiteral("body"), text).toObject()),
        QStringLiteral("entry"));
}

// Sends the caller's keys as they are and answers the entry taken out of "entry", in the same
// shape creation gives.
QCoro::Task<QJsonObject> PatientRecordApi::updatePatientDiaryEntry(
    const QString& patientId, const QString& entryId, const QJsonObject& changes) const
{
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"patients", patientId, u"diary", entryId })).withBody(changes),
        QStringLiteral("entry"));
}

QCoro::Task<void> PatientRecordApi::deletePatientDiaryEntry(const QString& patientId, const QString& entryId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"diary", entryId })));
}

// The path spells the name with a hyphen and the reply key with an underscore; both must stay as
// they are. A reply without the key gives an empty list.
QCoro::Task<JsonList> PatientRecordApi::getPatientFollowUps(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"follow-ups" })),
        QStringLiteral("follow_ups"), Absent::IsEmpty);
}

// The flag is put in whether true or false, so the same call also sets a follow-up back to
// unresolved.
QCoro::Task<void> PatientRecordApi::resolvePatientFollowUp(
    const QString& patientId, const QString& followUpId, bool resolved) const
{
    return m_api.fetchNothing(ApiRequest::patch(apiPath({ u"patients", patientId, u"follow-ups", followUpId }))
                                  .withBody(JsonBody().put(QStringLiteral("resolved"), resolved).toObject()));
}

// The list is read from "events", not from a key named after the path.
QCoro::Task<JsonList> PatientRecordApi::getPatientTimeline(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"timeline" })), QStringLiteral("events"));
}

QCoro::Task<QJsonObject> PatientRecordApi::patientRecordVitals(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"record-vitals" })));
}

// Both values are required and always sent. The query names them, so their order there need not
// follow the parameters: days 30 goes as days=30 whatever its place.
QCoro::Task<QJsonObject> PatientRecordApi::patientHealth(
    const QString& patientId, qint64 days, const QString& type) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"patients", patientId, u"health" }))
            .withQuery(ApiQuery().add(QStringLiteral("type"), type).add(QStringLiteral("days"), days)));
}

QCoro::Task<QJsonObject> PatientRecordApi::getPatientCredit(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"credit" })));
}

// The list is wrapped under "allocations", since the body must be an object. How the credit is
// split is wholly the caller's choice; no sum is checked here against the available credit.
QCoro::Task<QJsonObject> PatientRecordApi::applyPatientCredit(
    const QString& patientId, const JsonList& allocations) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"credit", u"apply" }))
            .withBody(JsonBody().put(QStringLiteral("allocations"), toJsonArray(allocations)).toObject()));
}

// The payment goes as given, and the whole reply is answered without unwrapping.
QCoro::Task<QJsonObject> PatientRecordApi::receivePatientPayment(
    const QString& patientId, const QJsonObject& payment) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"receive-payment" })).withBody(payment));
}

QCoro::Task<QJsonObject> PatientRecordApi::getPatientFinancialSummary(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"financial-summary" })));
}

QCoro::Task<JsonList> PatientRecordApi::getPatientInsuranceCards(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"insurance-cards" })), QStringLiteral("cards"));
}

QCoro::Task<QJsonObject> PatientRecordApi::createPatientInsuranceCard(
    const QString& patientId, const QJsonObject& card) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"insurance-cards" })).withBody(card),
        QStringLiteral("card"));
}

// Sends the card to its own path and answers the one under "card", as creation does.
QCoro::Task<QJsonObject> PatientRecordApi::updatePatientInsuranceCard(
    const QString& patientId, const QString& cardId, const QJsonObject& card) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"patients", patientId, u"insurance-cards", cardId })).withBody(card),
        QStringLiteral("card"));
}

QCoro::Task<void> PatientRecordApi::deletePatientInsuranceCard(const QString& patientId, const QString& cardId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"insurance-cards", cardId })));
}

QCoro::Task<QJsonObject> PatientRecordApi::getPatientReminderGroup(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"reminder-group" })));
}

// A missing id is sent as an explicit null, because null is what unlinks the group. Using opt here
// would leave the key out, and the service could not tell that an unlink was wanted.
QCoro::Task<QJsonObject> PatientRecordApi::updatePatientReminderGroup(
    const QString& patientId, const std::optional<QString>& conversationId) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"reminder-group" }))
            .withBody(JsonBody().put(QStringLiteral("conversation_id"), valueOrNull(conversationId)).toObject()));
}

// The type in the query must stay the same text that startPatientAutomation sends, or a started
// automation would not be the kind looked up here. Having none running is a normal answer, hence
// the optional fetch.
QCoro::Task<std::optional<QJsonObject>> PatientRecordApi::getActivePatientAutomation(const QString& patientId) const
{
    return m_api.fetchOptionalNested(ApiRequest::get(apiPath({ u"patients", patientId, u"automations" }))
                                         .withQuery(ApiQuery().add(QStringLiteral("type"), QStringLiteral("cobranca"))),
        QStringLiteral("automation"));
}

// Answers the whole reply, while the lookup above digs out "automation"; the two results are not
// interchangeable.
QCoro::Task<QJsonObject> PatientRecordApi::startPatientAutomation(const QString& patientId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"automations" }))
            .withBody(JsonBody().put(QStringLiteral("type"), QStringLiteral("cobranca")).toObject()));
}

// Absent::IsEmpty makes a patient without filled forms give an empty list, even when the key is
// missing.
QCoro::Task<JsonList> PatientRecordApi::getPatientFormularios(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"formularios" })),
        QStringLiteral("formularios"), Absent::IsEmpty);
}

// Uses the PDF fetch, so the result is the document's bytes and not JSON. Without a template id
// the parameter is left out and the choice is the service's.
QCoro::Task<QByteArray> PatientRecordApi::getPatientFormularioPdf(
    const QString& patientId, const QString& formularioId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"formularios", formularioId, u"pdf" }))
                              .withQuery(ApiQuery().opt(QStringLiteral("print_template_id"), printTemplateId)));
}

// Has the same body as sendPatientForm; only the path separates making a link from sending the
// form.
QCoro::Task<QJsonObject> PatientRecordApi::createPatientFormLink(const QString& patientId, const QString& formId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"form-links" }))
                                 .withBody(JsonBody().put(QStringLiteral("form_id"), formId).toObject()));
}

QCoro::Task<QJsonObject> PatientRecordApi::sendPatientForm(const QString& patientId, const QString& formId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"form-sends" }))
                                 .withBody(JsonBody().put(QStringLiteral("form_id"), formId).toObject()));
}

// The channel comes before the form id here. Both are QString, so swapped arguments would compile
// and be sent under the wrong keys.
QCoro::Task<void> PatientRecordApi::registerFormDelivery(
    const QString& patientId, const QString& channel, const QString& formId) const
{
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"patients", patientId, u"form-deliveries" }))
            .withBody(
                JsonBody().put(QStringLiteral("form_id"), formId).put(QStringLiteral("channel"), channel).toObject()));
}

// As with the follow-ups, the path has a hyphen, the key an underscore, and a missing key means no
// entries.
QCoro::Task<JsonList> PatientRecordApi::getPatientPostVisits(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"post-visits" })),
        QStringLiteral("post_visits"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PatientRecordApi::getPatientRecordAccess(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"record-access" })));
}

// Both fields go on every call, so a caller changing one must pass the current value of the other.
// With no exclusive user and users 4 and 9 shared, the body is a null exclusive_to_user_id and
// shared_user_ids [4, 9]; an empty list sends an empty array.
QCoro::Task<QJsonObject> PatientRecordApi::updatePatientRecordAccess(
    const QString& patientId, const std::optional<qint64>& exclusiveToUserId, const QList<qint64>& sharedUserIds) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"record-access" }))
            .withBody(JsonBody()
                          .put(QStringLiteral("exclusive_to_user_id"), valueOrNull(exclusiveToUserId))
                          .put(QStringLiteral("shared_user_ids"), integerArray(sharedUserIds))
                          .toObject()));
}

// Asks with no dates or limit, so how many appointments come back is up to the service.
QCoro::Task<JsonList> PatientRecordApi::getPatientAppointments(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"appointments" })), QStringLiteral("appointments"));
}

} // namespace oravela
