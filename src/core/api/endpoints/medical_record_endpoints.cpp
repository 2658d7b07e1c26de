/*
 * Builds the requests for a patient's medical records and for the settings around them: access
 * levels, the procedure catalog and saved filters. Record calls share the path patients, patient
 * id, medical-records, with the record id and an action appended as needed. Replies pass through
 * an inherited fetch helper, and where a plain list or object is not enough, a small reader
 * function reshapes the JSON. Two of the helpers used here, listsUnder and textUnder, are defined
 * with the patient endpoints. The methods keep nothing between calls.
 */
#include "core/api/endpoints/medical_record_endpoints.h"

#include "core/api/endpoints/patient_endpoints.h"

namespace oravela {

namespace {

// Copies just these two lists into a new object, so other keys in the reply are dropped. A missing
// list counts as an error here, unlike the patient field settings, which read an absent list as
// empty.
QJsonObject readProcedureCatalog(const QJsonValue& body)
{
    return listsUnder(
        body, { QStringLiteral("categories"), QStringLiteral("procedures") }, ApiClientBase::Absent::IsError);
}

// The saved filters never fail on their shape: anything but an object reads as none saved.
QJsonObject readFilterPreferences(const QJsonValue& body) { return body.toObject().value(u"filters").toObject(); }

} // namespace

QCoro::Task<JsonList> MedicalRecordEndpoints::getMedicalRecords(const QString& patientId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records" })), QStringLiteral("records"));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::getMedicalRecord(
    const QString& patientId, const QString& recordId) const
{
    // The reply is read through its "record" key. Creating and updating name no such key, so do
    // not assume that their results are nested in the same way.
    return fetchNested(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId })), QStringLiteral("record"));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::createMedicalRecord(
    const QString& patientId, const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records" })).withBody(record));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::updateMedicalRecord(
    const QString& patientId, const QString& recordId, const QJsonObject& record) const
{
    // The record object is sent exactly as the caller built it. Nothing is merged with the stored
    // record on this side.
    return fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"medical-records", recordId })).withBody(record));
}

QCoro::Task<void> MedicalRecordEndpoints::deleteMedicalRecord(const QString& patientId, const QString& recordId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"medical-records", recordId })));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::archiveMedicalRecord(
    const QString& patientId, const QString& recordId, bool archived) const
{
    // The flag travels in the body, so the same path serves both directions: true to archive and
    // false to undo it.
    return fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records", recordId, u"archive" }))
                           .withBody(JsonBody().put(QStringLiteral("archived"), archived).toObject()),
        QStringLiteral("record"));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::updateMedicalRecordOrigin(
    const QString& patientId, const QString& recordId, const QString& origin) const
{
    // Origin has its own path and body, which lets it change without sending the rest of the
    // record.
    return fetchNested(ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records", recordId, u"origin" }))
                           .withBody(JsonBody().put(QStringLiteral("origin"), origin).toObject()),
        QStringLiteral("record"));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::getMedicalRecordExecutionDetails(
    const QString& patientId, const QString& recordId) const
{
    return fetchObject(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId, u"execution-details" })));
}

QCoro::Task<JsonList> MedicalRecordEndpoints::getMedicalRecordVersions(
    const QString& patientId, const QString& recordId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId, u"versions" })),
        QStringLiteral("versions"));
}

QCoro::Task<QByteArray> MedicalRecordEndpoints::getMedicalRecordPdf(
    const QString& patientId, const QString& recordId, const std::optional<QString>& printTemplateId) const
{
    // The template is an optional query parameter, so a caller without a preference passes nullopt
    // and not an empty string.
    return fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId, u"pdf" }))
                        .withQuery(ApiQuery().opt(QStringLiteral("print_template_id"), printTemplateId)));
}

QCoro::Task<QByteArray> MedicalRecordEndpoints::getMedicalRecordHistoryPdf(
    const QString& patientId, const std::optional<QString>& printTemplateId) const
{
    // Here "history-pdf" stands where the other paths carry a record id, because the document
    // covers the patient and not one record.
    return fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", u"history-pdf" }))
                        .withQuery(ApiQuery().opt(QStringLiteral("print_template_id"), printTemplateId)));
}

QCoro::Task<QString> MedicalRecordEndpoints::sendMedicalRecord(const QString& patientId, const QString& recordId,
    const QString& channel, const std::optional<QString>& email, bool saveEmail) const
{
    JsonBody body;
    body.put(QStringLiteral("channel"), channel).opt(QStringLiteral("email"), email);
    // The request to keep the address is added only when there is an address to keep. With
    // saveEmail true and no email, the body holds no save_email key, and with saveEmail false the
    // key is left out instead of being sent as false.
    if (email && saveEmail)
        body.put(QStringLiteral("save_email"), true);
    return fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records", recordId, u"send" }))
            .withBody(body.toObject()),
        [](const QJsonValue& reply) {
            // The fallback covers a reply whose message is missing or not text, so the caller
            // still has something to show. An empty message is text and comes back empty.
            return textUnder(reply, QStringLiteral("message"), QStringLiteral("Registro enviado."));
        });
}

QCoro::Task<JsonList> MedicalRecordEndpoints::getMedicalRecordSheet(
    const QString& patientId, bool includeArchived, const QStringList& sources) const
{
    // The sheet is a separate segment, "medical-records-sheet", directly below the patient and not
    // below "medical-records". The result is the list under "rows".
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records-sheet" }))
                         .withQuery(ApiQuery()
                                        .list(QStringLiteral("sources"), sources)
                                        .flag(QStringLiteral("include_archived"), includeArchived)),
        QStringLiteral("rows"));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::getMedicalRecordProcedureCatalog() const
{
    // The reader checks the shape before the caller sees it, so a successful result holds both the
    // categories and the procedures.
    return fetchMapped<QJsonObject>(
        ApiRequest::get(apiPath({ u"medical-records", u"procedure-catalog" })), readProcedureCatalog);
}

QCoro::Task<JsonList> MedicalRecordEndpoints::getMedicalRecordAccess() const
{
    return fetchList(ApiRequest::get(apiPath({ u"medical-records", u"access" })), QStringLiteral("members"));
}

QCoro::Task<void> MedicalRecordEndpoints::setMedicalRecordAccess(
    qint64 userId, const std::optional<QString>& level) const
{
    // The user id becomes decimal text because path segments are strings, for example 42 becomes
    // "42". The level goes through valueOrNull and put, not opt, so that having no level is
    // something the request states and not a field it leaves out.
    return fetchNothing(ApiRequest::put(apiPath({ u"medical-records", u"access", QString::number(userId) }))
                            .withBody(JsonBody().put(QStringLiteral("level"), valueOrNull(level)).toObject()));
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::getRecordFilterPreferences() const
{
    // Having nothing saved gives an empty object, so callers need no separate case for a first
    // visit.
    return fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"record-filter-preferences" })), readFilterPreferences);
}

QCoro::Task<QJsonObject> MedicalRecordEndpoints::saveRecordFilterPreference(
    const QString& screen, bool onlyMine, const RecordFilterPreference& preference) const
{
    JsonBody body;
    body.put(QStringLiteral("screen"), screen).opt(QStringLiteral("sub_tab"), preference.subTab);
    // Tests whether a list was given, not whether it has entries. An empty list is sent as an
    // empty array, while nullopt leaves the key out, so the two stay distinct in the request. The
    // dereference also relies on this test.
    if (preference.recordTypes)
        body.put(QStringLiteral("record_types"), QJsonArray::fromStringList(*preference.recordTypes));
    body.put(QStringLiteral("only_mine"), onlyMine)
        .opt(QStringLiteral("category"), preference.category)
        .opt(QStringLiteral("subcategory"), preference.subcategory)
        .opt(QStringLiteral("procedure"), preference.procedure)
        .opt(QStringLiteral("period"), preference.period);
    // The reply is read with the same function as the getter, so the caller can replace its copy
    // of the filters with this result without loading them again.
    return fetchMapped<QJsonObject>(
        ApiRequest::put(apiPath({ u"record-filter-preferences" })).withBody(body.toObject()), readFilterPreferences);
}

} // namespace oravela
