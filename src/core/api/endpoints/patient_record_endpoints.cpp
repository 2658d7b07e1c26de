#include "core/api/endpoints/patient_record_endpoints.h"

#include "core/api/endpoints/patient_endpoints.h"

namespace oravela {

QCoro::Task<QJsonObject> PatientRecordEndpoints::getPatientNotes(
    const QString& patientId, const PatientNoteFilters& filters) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"notes" }))
                           .withQuery(ApiQuery()
                                          .flag(QStringLiteral("include_archived"), filters.includeArchived)
                                          .opt(QStringLiteral("tag_id"), filters.tagId)
                                          .opt(QStringLiteral("author_id"), filters.authorId)
                                          .date(QStringLiteral("from"), filters.from)
                                          .date(QStringLiteral("to"), filters.to)));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::createPatientNote(const QString& patientId, const QString& body,
    const std::optional<QString>& color, const std::optional<QString>& tagId) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"notes" }))
                           .withBody(JsonBody()
                                         .put(QStringLiteral("body"), body)
                                         .opt(QStringLiteral("color"), color)
                                         .opt(QStringLiteral("tag_id"), tagId)
                                         .toObject()),
        QStringLiteral("note"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::updatePatientNote(
    const QString& patientId, const QString& noteId, const QJsonObject& changes) const
{
    return fetchNested(ApiRequest::put(apiPath({ u"patients", patientId, u"notes", noteId })).withBody(changes),
        QStringLiteral("note"));
}

QCoro::Task<void> PatientRecordEndpoints::deletePatientNote(const QString& patientId, const QString& noteId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"notes", noteId })));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientDiary(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"diary" })), QStringLiteral("entries"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::createPatientDiaryEntry(
    const QString& patientId, const QString& text) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"diary" }))
                           .withBody(JsonBody().put(QStringLiteral("body"), text).toObject()),
        QStringLiteral("entry"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::updatePatientDiaryEntry(
    const QString& patientId, const QString& entryId, const QJsonObject& changes) const
{
    return fetchNested(ApiRequest::put(apiPath({ u"patients", patientId, u"diary", entryId })).withBody(changes),
        QStringLiteral("entry"));
}

QCoro::Task<void> PatientRecordEndpoints::deletePatientDiaryEntry(
    const QString& patientId, const QString& entryId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"diary", entryId })));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientFollowUps(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"follow-ups" })), QStringLiteral("follow_ups"),
        Absent::IsEmpty);
}

QCoro::Task<void> PatientRecordEndpoints::resolvePatientFollowUp(
    const QString& patientId, const QString& followUpId, bool resolved) const
{
    return fetchNothing(ApiRequest::patch(apiPath({ u"patients", patientId, u"follow-ups", followUpId }))
                            .withBody(JsonBody().put(QStringLiteral("resolved"), resolved).toObject()));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientTimeline(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"timeline" })), QStringLiteral("events"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::patientRecordVitals(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"record-vitals" })));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::patientHealth(
    const QString& patientId, qint64 days, const QString& type) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"health" }))
                           .withQuery(ApiQuery().add(QStringLiteral("type"), type).add(QStringLiteral("days"), days)));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::getPatientCredit(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"credit" })));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::applyPatientCredit(
    const QString& patientId, const JsonList& allocations) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"credit", u"apply" }))
            .withBody(JsonBody().put(QStringLiteral("allocations"), toJsonArray(allocations)).toObject()));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::receivePatientPayment(
    const QString& patientId, const QJsonObject& payment) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"receive-payment" })).withBody(payment));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::getPatientFinancialSummary(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"financial-summary" })));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientInsuranceCards(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"insurance-cards" })), QStringLiteral("cards"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::createPatientInsuranceCard(
    const QString& patientId, const QJsonObject& card) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"insurance-cards" })).withBody(card),
        QStringLiteral("card"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::updatePatientInsuranceCard(
    const QString& patientId, const QString& cardId, const QJsonObject& card) const
{
    return fetchNested(ApiRequest::put(apiPath({ u"patients", patientId, u"insurance-cards", cardId })).withBody(card),
        QStringLiteral("card"));
}

QCoro::Task<void> PatientRecordEndpoints::deletePatientInsuranceCard(
    const QString& patientId, const QString& cardId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"insurance-cards", cardId })));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::getPatientReminderGroup(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"reminder-group" })));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::updatePatientReminderGroup(
    const QString& patientId, const std::optional<QString>& conversationId) const
{
    return fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"reminder-group" }))
            .withBody(JsonBody().put(QStringLiteral("conversation_id"), valueOrNull(conversationId)).toObject()));
}

QCoro::Task<std::optional<QJsonObject>> PatientRecordEndpoints::getActivePatientAutomation(
    const QString& patientId) const
{
    return fetchOptionalNested(ApiRequest::get(apiPath({ u"patients", patientId, u"automations" }))
                                   .withQuery(ApiQuery().add(QStringLiteral("type"), QStringLiteral("cobranca"))),
        QStringLiteral("automation"));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::startPatientAutomation(const QString& patientId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"automations" }))
                           .withBody(JsonBody().put(QStringLiteral("type"), QStringLiteral("cobranca")).toObject()));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientFormularios(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"formularios" })),
        QStringLiteral("formularios"), Absent::IsEmpty);
}

QCoro::Task<QByteArray> PatientRecordEndpoints::getPatientFormularioPdf(
    const QString& patientId, const QString& formularioId, const std::optional<QString>& printTemplateId) const
{
    return fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"formularios", formularioId, u"pdf" }))
                        .withQuery(ApiQuery().opt(QStringLiteral("print_template_id"), printTemplateId)));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::createPatientFormLink(
    const QString& patientId, const QString& formId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"form-links" }))
                           .withBody(JsonBody().put(QStringLiteral("form_id"), formId).toObject()));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::sendPatientForm(const QString& patientId, const QString& formId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"form-sends" }))
                           .withBody(JsonBody().put(QStringLiteral("form_id"), formId).toObject()));
}

QCoro::Task<void> PatientRecordEndpoints::registerFormDelivery(
    const QString& patientId, const QString& channel, const QString& formId) const
{
    return fetchNothing(
        ApiRequest::post(apiPath({ u"patients", patientId, u"form-deliveries" }))
            .withBody(
                JsonBody().put(QStringLiteral("form_id"), formId).put(QStringLiteral("channel"), channel).toObject()));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientPostVisits(const QString& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"post-visits" })),
        QStringLiteral("post_visits"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::getPatientRecordAccess(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patients", patientId, u"record-access" })));
}

QCoro::Task<QJsonObject> PatientRecordEndpoints::updatePatientRecordAccess(
    const QString& patientId, const std::optional<qint64>& exclusiveToUserId, const QList<qint64>& sharedUserIds) const
{
    return fetchObject(ApiRequest::put(apiPath({ u"patients", patientId, u"record-access" }))
                           .withBody(JsonBody()
                                         .put(QStringLiteral("exclusive_to_user_id"), valueOrNull(exclusiveToUserId))
                                         .put(QStringLiteral("shared_user_ids"), integerArray(sharedUserIds))
                                         .toObject()));
}

QCoro::Task<JsonList> PatientRecordEndpoints::getPatientAppointments(const QString& patientId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"appointments" })), QStringLiteral("appointments"));
}

} // namespace oravela
