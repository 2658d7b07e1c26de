/*
 * Turns calls about a patient's prescriptions into HTTP requests and hands them to the inherited
 * fetch helpers, choosing the helper by the shape of the reply: a named list, an object, PDF
 * bytes, nothing, or a custom mapping. Most paths come from two local builders, one for the
 * patient's whole collection and one for a single prescription; medication suggestions and
 * specialties lie outside a patient and build theirs directly. None of the methods is itself a
 * coroutine: the path and arguments are evaluated during the call and the helper's task is
 * returned. Adding co_await to one would keep its reference parameters as references in the
 * coroutine frame, so the caller's strings would then have to outlive the task.
 */
#include "core/api/endpoints/prescription_endpoints.h"

#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

// An empty segment selects the collection itself, so no empty part reaches apiPath. For patient
// "7" the parts are patients, 7, prescriptions; with u"allergy-check" that becomes a fourth part.
QString prescriptionsPath(const QString& patientId, QStringView segment = {})
{
    return segment.isEmpty() ? apiPath({ u"patients", patientId, u"prescriptions" })
                             : apiPath({ u"patients", patientId, u"prescriptions", segment });
}

// Patient "7", prescription "42" and u"pdf" give the parts patients, 7, prescriptions, 42, pdf;
// without an action the path stops at 42. Both ids are plain QStrings, so swapping them compiles
// and addresses a different resource.
QString prescriptionPath(const QString& patientId, const QString& prescriptionId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"patients", patientId, u"prescriptions", prescriptionId })
                            : apiPath({ u"patients", patientId, u"prescriptions", prescriptionId, action });
}

// Specialties are plain texts; anything else in the list is a malformed answer.
QStringList specialtyNames(const QJsonValue& body)
{
    const QJsonValue value = requireObject(body, QStringLiteral("resposta")).value(u"specialties");
    // QJsonObject::value gives Undefined for a missing key and Null for an explicit null. Both
    // count as no specialties, so {} and {"specialties": null} return an empty list.
    if (value.isUndefined() || value.isNull())
        return {};
    // This test has to precede toArray, which returns an empty array for other types and would
    // make a malformed answer look like an empty list.
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"specialties\" não é uma lista."));
    QStringList names;
    for (const QJsonValue& item : value.toArray()) {
        // toString gives an empty string for a non-string, so without this test a 5 in the list
        // would become a blank name. One bad item fails the whole call; the names gathered so far
        // are dropped.
        if (!item.isString())
            throw ResponseTypeError(
                QStringLiteral("Resposta inesperada do servidor: item de \"specialties\" não é um texto."));
        names.append(item.toString());
    }
    return names;
}

} // namespace

QCoro::Task<JsonList> PrescriptionEndpoints::getPrescriptions(const QString& patientId) const
{
    return fetchList(ApiRequest::get(prescriptionsPath(patientId)), "prescriptions");
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::createPrescription(
    const QString& patientId, const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(prescriptionsPath(patientId)).withBody(record));
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::updatePrescription(
    const QString& patientId, const QString& prescriptionId, const QJsonObject& record) const
{
    // The target is named by the path alone; the record is passed on as the caller built it.
    return fetchObject(ApiRequest::put(prescriptionPath(patientId, prescriptionId)).withBody(record));
}

QCoro::Task<void> PrescriptionEndpoints::deletePrescription(
    const QString& patientId, const QString& prescriptionId) const
{
    return fetchNothing(ApiRequest::del(prescriptionPath(patientId, prescriptionId)));
}

QCoro::Task<QByteArray> PrescriptionEndpoints::getPrescriptionPdf(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    // The reply is a document rather than JSON, hence fetchPdf. The template id stays wrapped in
    // its optional, leaving the absent case to opt.
    return fetchPdf(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"pdf"))
                        .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

QCoro::Task<void> PrescriptionEndpoints::sendPrescription(const QString& patientId, const QString& prescriptionId,
    const QString& channel, const std::optional<QString>& email, const DeliveryOptions& options) const
{
    // deliveryBody alone combines channel, email and options; this method does not look at them,
    // so a change to the delivery fields belongs there.
    return fetchNothing(ApiRequest::post(prescriptionPath(patientId, prescriptionId, u"send"))
                            .withBody(deliveryBody(channel, email, options)));
}

QCoro::Task<JsonList> PrescriptionEndpoints::prescriptionAllergyCheck(
    const QString& patientId, const QString& text) const
{
    // The check runs on free text, not on a stored prescription, so it hangs off the collection
    // path and carries the text in the body. Absent::IsEmpty lets a reply without "hits" count as
    // no hits.
    return fetchList(
        ApiRequest::post(prescriptionsPath(patientId, u"allergy-check")).withBody(QJsonObject { { "text", text } }),
        "hits", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::getPrescriptionAssistantTurns(
    const QString& patientId, const QString& kind) const
{
    // Reading the turns and asking a question share the assistant path; the HTTP verb tells them
    // apart, and here the kind goes in the query instead of the body.
    return fetchObject(
        ApiRequest::get(prescriptionsPath(patientId, u"assistant")).withQuery(ApiQuery().add("kind", kind)));
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::askPrescriptionAssistant(
    const QString& patientId, const PrescriptionAssistantQuestion& question) const
{
    // The messages and current medications are converted to JSON arrays first. The current text is
    // the one optional field, so it goes through opt while the others use put.
    const JsonBody body = JsonBody()
                              .put("messages", toJsonArray(question.messages))
                              .put("current", toJsonArray(question.currentMedications))
                              .put("kind", question.kind)
                              .opt("current_text", question.currentText);
    // This is the one request here that sets call options of its own, taking the ai() set in place
    // of the defaults.
    return fetchObject(ApiRequest::post(prescriptionsPath(patientId, u"assistant"))
                           .withBody(body.toObject())
                           .withOptions(CallOptions::ai()));
}

QCoro::Task<JsonList> PrescriptionEndpoints::medicationSuggestions(const QString& search) const
{
    // Trimming drops white space at both ends but keeps inner spaces, so "  abc 10 " is searched
    // as "abc 10". A reply without "suggestions" is treated as an empty list.
    return fetchList(ApiRequest::get(apiPath({ u"prescriptions", u"medication-suggestions" }))
                         .withQuery(ApiQuery().text("q", search.trimmed())),
        "suggestions", Absent::IsEmpty);
}

QCoro::Task<JsonList> PrescriptionEndpoints::getPrescriptionDispensations(
    const QString& patientId, const QString& prescriptionId) const
{
    return fetchList(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"dispensations")), "dispensations");
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::getPrescriptionDispenseLink(
    const QString& patientId, const QString& prescriptionId) const
{
    return fetchObject(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"dispense-link")));
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::createMemedSession(
    const QString& patientId, const std::optional<QString>& prescriptionId) const
{
    // The session path belongs to the collection, so the prescription id travels in the body, and
    // a session can be requested without one.
    return fetchObject(ApiRequest::post(prescriptionsPath(patientId, u"memed-session"))
                           .withBody(JsonBody().opt("prescription_id", prescriptionId).toObject()));
}

QCoro::Task<QJsonObject> PrescriptionEndpoints::getMemedPrescriptionLinks(
    const QString& patientId, const QString& prescriptionId) const
{
    return fetchObject(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"memed-links")));
}

QCoro::Task<QStringList> PrescriptionEndpoints::getMemedSpecialties() const
{
    // specialtyNames runs on the reply body, so its ResponseTypeError comes from handling the
    // answer, not from building the request.
    return fetchMapped<QStringList>(ApiRequest::get(apiPath({ u"memed", u"specialties" })), specialtyNames);
}

} // namespace oravela
