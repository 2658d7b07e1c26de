/*
 * Builds the requests for a patient's prescriptions and the services around them, and returns the
 * task m_api gives for each. Two path helpers carry the patient routes: one for the collection,
 * one for a single prescription, each with an optional last segment. Records and questions go out
 * as the caller filled them, and most answers come back as raw JSON for the caller to read. The
 * specialties list is the exception: specialtyNames checks it item by item and turns it into plain
 * strings.
 */
#include "core/api/prescription/prescription_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

// The segment takes the place where a prescription id would stand: patient "p1" with u"assistant"
// gives the segments patients, p1, prescriptions, assistant. Without it the path ends at
// prescriptions and addresses the whole collection.
QString prescriptionsPath(const QString& patientId, QStringView segment = {})
{
    // The empty case has its own list so that no empty fourth segment is handed to apiPath.
    return segment.isEmpty() ? apiPath({ u"patients", patientId, u"prescriptions" })
                             : apiPath({ u"patients", patientId, u"prescriptions", segment });
}

// For one prescription: "p1", "r7" and u"pdf" give patients, p1, prescriptions, r7, pdf. With no
// action the path ends at the id, which is what update and delete use.
QString prescriptionPath(const QString& patientId, const QString& prescriptionId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"patients", patientId, u"prescriptions", prescriptionId })
                            : apiPath({ u"patients", patientId, u"prescriptions", prescriptionId, action });
}

// Specialties are plain texts; anything else in the list is a malformed answer.
QStringList specialtyNames(const QJsonValue& body)
{
    const QJsonValue value = requireObject(body, QStringLiteral("resposta")).value(u"specialties");
    // A missing key reads as undefined, and both that and an explicit null count as no
    // specialties. This test has to come before the array check, which would otherwise throw for
    // them.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"specialties\" não é uma lista."));
    QStringList names;
    for (const QJsonValue& item : value.toArray()) {
        // One bad item fails the whole answer: ["Ortodontia", 3] throws at the 3 and the name
        // already collected is dropped, so a caller never gets a partial list. Accepted names keep
        // their order, duplicates and empty strings included.
        if (!item.isString())
            throw ResponseTypeError(
                QStringLiteral("Resposta inesperada do servidor: item de \"specialties\" não é um texto."));
        names.append(item.toString());
    }
    return names;
}

} // namespace

const Provider<PrescriptionApi> prescriptionApiProvider { "prescriptionApiProvider",
    areaOnHttpClient<PrescriptionApi> };

PrescriptionApi::PrescriptionApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> PrescriptionApi::getPrescriptions(const QString& patientId) const
{
    // The string names the key that holds the list in the answer; it matches the path's last
    // segment here, but allergy-check answers under "hits".
    return m_api.fetchList(ApiRequest::get(prescriptionsPath(patientId)), "prescriptions");
}

QCoro::Task<QJsonObject> PrescriptionApi::createPrescription(const QString& patientId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(prescriptionsPath(patientId)).withBody(record));
}

QCoro::Task<QJsonObject> PrescriptionApi::updatePrescription(
    const QString& patientId, const QString& prescriptionId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(prescriptionPath(patientId, prescriptionId)).withBody(record));
}

QCoro::Task<void> PrescriptionApi::deletePrescription(const QString& patientId, const QString& prescriptionId) const
{
    return m_api.fetchNothing(ApiRequest::del(prescriptionPath(patientId, prescriptionId)));
}

QCoro::Task<QByteArray> PrescriptionApi::getPrescriptionPdf(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchPdf(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"pdf"))
                              .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

QCoro::Task<void> PrescriptionApi::sendPrescription(const QString& patientId, const QString& prescriptionId,
    const QString& channel, const std::optional<QString>& email, const DeliveryOptions& options) const
{
    return m_api.fetchNothing(ApiRequest::post(prescriptionPath(patientId, prescriptionId, u"send"))
                                  .withBody(deliveryBody(channel, email, options)));
}

QCoro::Task<JsonList> PrescriptionApi::prescriptionAllergyCheck(const QString& patientId, const QString& text) const
{
    // A POST although it only asks a question, so the text travels in the body and not in the URL.
    // Absent::IsEmpty is passed here and for the medication suggestions, but not for the
    // prescription and dispensation lists.
    return m_api.fetchList(
        ApiRequest::post(prescriptionsPath(patientId, u"allergy-check")).withBody(QJsonObject { { "text", text } }),
        "hits", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PrescriptionApi::getPrescriptionAssistantTurns(
    const QString& patientId, const QString& kind) const
{
    // Shares its path with askPrescriptionAssistant: GET with kind in the query reads the turns,
    // POST with kind in the body asks a question.
    return m_api.fetchObject(
        ApiRequest::get(prescriptionsPath(patientId, u"assistant")).withQuery(ApiQuery().add("kind", kind)));
}

QCoro::Task<QJsonObject> PrescriptionApi::askPrescriptionAssistant(
    const QString& patientId, const PrescriptionAssistantQuestion& question) const
{
    // The service's key for currentMedications is just "current", next to the separate
    // "current_text". The messages come from the question alone, since this class keeps no
    // conversation between calls.
    const JsonBody body = JsonBody()
                              .put("messages", toJsonArray(question.messages))
                              .put("current", toJsonArray(question.currentMedications))
                              .put("kind", question.kind)
                              .opt("current_text", question.currentText);
    return m_api.fetchObject(ApiRequest::post(prescriptionsPath(patientId, u"assistant"))
                                 .withBody(body.toObject())
                                 .withOptions(CallOptions::ai()));
}

QCoro::Task<JsonList> PrescriptionApi::medicationSuggestions(const QString& search) const
{
    // Trimming drops whitespace at both ends only: "  amox 500 " becomes "amox 500". A search of
    // blanks alone is already empty when it reaches text().
    return m_api.fetchList(ApiRequest::get(apiPath({ u"prescriptions", u"medication-suggestions" }))
                               .withQuery(ApiQuery().text("q", search.trimmed())),
        "suggestions", Absent::IsEmpty);
}

QCoro::Task<JsonList> PrescriptionApi::getPrescriptionDispensations(
    const QString& patientId, const QString& prescriptionId) const
{
    return m_api.fetchList(
        ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"dispensations")), "dispensations");
}

QCoro::Task<QJsonObject> PrescriptionApi::getPrescriptionDispenseLink(
    const QString& patientId, const QString& prescriptionId) const
{
    return m_api.fetchObject(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"dispense-link")));
}

QCoro::Task<QJsonObject> PrescriptionApi::createMemedSession(
    const QString& patientId, const std::optional<QString>& prescriptionId) const
{
    // The prescription id goes in the body because it is optional here; the path is the patient's
    // collection, so the same route serves with and without one.
    return m_api.fetchObject(ApiRequest::post(prescriptionsPath(patientId, u"memed-session"))
                                 .withBody(JsonBody().opt("prescription_id", prescriptionId).toObject()));
}

QCoro::Task<QJsonObject> PrescriptionApi::getMemedPrescriptionLinks(
    const QString& patientId, const QString& prescriptionId) const
{
    return m_api.fetchObject(ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"memed-links")));
}

QCoro::Task<QStringList> PrescriptionApi::getMemedSpecialties() const
{
    // The mapper receives the answer's body, so the type errors thrown in specialtyNames arise
    // within this call.
    return m_api.fetchMapped<QStringList>(ApiRequest::get(apiPath({ u"memed", u"specialties" })), specialtyNames);
}

} // namespace oravela
