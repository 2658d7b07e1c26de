/*
 * Maps medical record operations to HTTP requests, most of them under the patient's own path,
 * while the procedure catalogue, access levels and saved filters have paths without a patient.
 * Each method builds its request at once and returns the task from m_api, choosing how the answer
 * is read: a list or object under a key, the whole object, PDF bytes, or a mapped value. Optional
 * arguments shape the query or the body. Nothing is cached, so two calls for the same record are
 * two requests.
 */
#include "core/api/medical_record/medical_record_api.h"

#include "core/api/area_provider.h"

namespace oravela {

const Provider<MedicalRecordApi> medicalRecordApiProvider { "medicalRecordApiProvider",
    areaOnHttpClient<MedicalRecordApi> };

MedicalRecordApi::MedicalRecordApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> MedicalRecordApi::getMedicalRecords(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records" })), QStringLiteral("records"));
}

QCoro::Task<QJsonObject> MedicalRecordApi::getMedicalRecord(const QString& patientId, const QString& recordId) const
{
    // Asks for the object under "record", as archiving and changing the origin do. Creating and
    // updating use fetchObject instead and hand back the whole answer, so the results of these
    // methods are not interchangeable.
    return m_api.fetchNested(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId })), QStringLiteral("record"));
}

QCoro::Task<QJsonObject> MedicalRecordApi::createMedicalRecord(
    const QString& patientId, const QJsonObject& record) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records" })).withBody(record));
}

QCoro::Task<QJsonObject> MedicalRecordApi::updateMedicalRecord(
    const QString& patientId, const QString& recordId, const QJsonObject& record) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"medical-records", recordId })).withBody(record));
}

QCoro::Task<void> MedicalRecordApi::deleteMedicalRecord(const QString& patientId, const QString& recordId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"medical-records", recordId })));
}

QCoro::Task<QJsonObject> MedicalRecordApi::archiveMedicalRecord(
    const QString& patientId, const QString& recordId, bool archived) const
{
    // One route serves both directions: the flag is put in the body even when false, and
    // {"archived": false} is what brings a record back.
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records", recordId, u"archive" }))
            .withBody(JsonBody().put(QStringLiteral("archived"), archived).toObject()),
        QStringLiteral("record"));
}

QCoro::Task<QJsonObject> MedicalRecordApi::updateMedicalRecordOrigin(
    const QString& patientId, const QString& recordId, const QString& origin) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records", recordId, u"origin" }))
            .withBody(JsonBody().put(QStringLiteral("origin"), origin).toObject()),
        QStringLiteral("record"));
}

QCoro::Task<QJsonObject> MedicalRecordApi::getMedicalRecordExecutionDetails(
    const QString& patientId, const QString& recordId) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId, u"execution-details" })));
}

QCoro::Task<JsonList> MedicalRecordApi::getMedicalRecordVersions(
    const QString& patientId, const QString& recordId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId, u"versions" })),
        QStringLiteral("versions"));
}

QCoro::Task<QByteArray> MedicalRecordApi::getMedicalRecordPdf(
    const QString& patientId, const QString& recordId, const std::optional<QString>& printTemplateId) const
{
    // The template id is a query parameter here and in the history PDF; the path names only what
    // is printed.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", recordId, u"pdf" }))
                              .withQuery(ApiQuery().opt(QStringLiteral("print_template_id"), printTemplateId)));
}

QCoro::Task<QByteArray> MedicalRecordApi::getMedicalRecordHistoryPdf(
    const QString& patientId, const std::optional<QString>& printTemplateId) const
{
    // "history-pdf" stands where a record id stands in the other paths, because this PDF belongs
    // to the patient and not to one record.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records", u"history-pdf" }))
                              .withQuery(ApiQuery().opt(QStringLiteral("print_template_id"), printTemplateId)));
}

QCoro::Task<QString> MedicalRecordApi::sendMedicalRecord(const QString& patientId, const QString& recordId,
    const QString& channel, const std::optional<QString>& email, bool saveEmail) const
{
    JsonBody body;
    body.put(QStringLiteral("channel"), channel).opt(QStringLiteral("email"), email);
    // Saving needs an address to save, so saveEmail without an email is ignored. With channel
    // "whatsapp", no email and saveEmail true, "save_email" stays out of the body; it is never
    // sent as false.
    if (email && saveEmail)
        body.put(QStringLiteral("save_email"), true);
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"medical-records", recordId, u"send" }))
            .withBody(body.toObject()),
        [](const QJsonValue& reply) {
            // The fallback is text for the user, so callers can show the result without checking
            // whether the service sent a message.
            return textUnder(reply, QStringLiteral("message"), QStringLiteral("Registro enviado."));
        });
}

QCoro::Task<JsonList> MedicalRecordApi::getMedicalRecordSheet(
    const QString& patientId, bool includeArchived, const QStringList& sources) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"medical-records-sheet" }))
                               .withQuery(ApiQuery()
                                              .list(QStringLiteral("sources"), sources)
                                              .flag(QStringLiteral("include_archived"), includeArchived)),
        QStringLiteral("rows"));
}

QCoro::Task<QJsonObject> MedicalRecordApi::getMedicalRecordProcedureCatalog() const
{
    // Two lists come from one answer, so both keys are named and the result stays an object
    // instead of a JsonList.
    return m_api.fetchLists(ApiRequest::get(apiPath({ u"medical-records", u"procedure-catalog" })),
        { QStringLiteral("categories"), QStringLiteral("procedures") });
}

QCoro::Task<JsonList> MedicalRecordApi::getMedicalRecordAccess() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"medical-records", u"access" })), QStringLiteral("members"));
}

QCoro::Task<void> MedicalRecordApi::setMedicalRecordAccess(qint64 userId, const std::optional<QString>& level) const
{
    // "level" is put in the body even for nullopt, because a null there is how the member goes
    // back to the profile's default. The id is turned into text because path segments are strings.
    return m_api.fetchNothing(ApiRequest::put(apiPath({ u"medical-records", u"access", QString::number(userId) }))
                                  .withBody(JsonBody().put(QStringLiteral("level"), valueOrNull(level)).toObject()));
}

namespace {

// Shared by loading and saving, so both give the caller the same shape. {"filters": {"historico":
// {}}} gives {"historico": {}}, while {"filters": []} or a body without the key gives an empty
// object.
QJsonObject savedFilters(const QJsonValue& body) { return body.toObject().value(QStringLiteral("filters")).toObject(); }

} // namespace

// The saved filters never fail on their shape: anything but an object reads as none saved.
QCoro::Task<QJsonObject> MedicalRecordApi::getRecordFilterPreferences() const
{
    return m_api.fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"record-filter-preferences" })), savedFilters);
}

QCoro::Task<QJsonObject> MedicalRecordApi::saveRecordFilterPreference(
    const QString& screen, bool onlyMine, const RecordFilterPreference& preference) const
{
    JsonBody body;
    body.put(QStringLiteral("screen"), screen).opt(QStringLiteral("sub_tab"), preference.subTab);
    // Set but empty differs from not set: an empty list is sent as [], while nullopt leaves
    // "record_types" out. The list is turned into a JSON array first, which is why it does not go
    // through opt() like the text fields.
    if (preference.recordTypes)
        body.put(QStringLiteral("record_types"), QJsonArray::fromStringList(*preference.recordTypes));
    // "screen" and "only_mine" go with every save, so a false onlyMine is sent and not left out.
    // Fields are not checked against the screen: a category set for "historico" would be sent too.
    body.put(QStringLiteral("only_mine"), onlyMine)
        .opt(QStringLiteral("category"), preference.category)
        .opt(QStringLiteral("subcategory"), preference.subcategory)
        .opt(QStringLiteral("procedure"), preference.procedure)
        .opt(QStringLiteral("period"), preference.period);
    // The result is read from the service's answer, not from `preference`, so it shows what the
    // service reports as saved.
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::put(apiPath({ u"record-filter-preferences" })).withBody(body.toObject()), savedFilters);
}

} // namespace oravela
