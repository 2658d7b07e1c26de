/*
 * Sends the patient register's requests through m_api: records, lists, exports, merges, deletions,
 * settings and partnerships. Filters take one path: patientFilterParams turns them into ordered
 * key and value pairs, which filterQuery writes as query parameters and bulkPatientStatus writes
 * as a JSON body. Answers that need checking or filling in pass through the read functions at the
 * top, while the others are unwrapped by key or returned whole. The class keeps no state between
 * calls, so ids and tokens from one call must be carried to the next by the caller.
 */
#include "core/api/patient/patient_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

namespace {

// Shared by patientFilterParams, which writes this key, and filterQuery, which skips it. If the
// two differed, the tags would go out a second time as an ordinary parameter.
const QString tagsKey = QStringLiteral("tags");

// Gives the text of one filter value for the query. Booleans become "1" or "0", and a value
// jsonIdAsString cannot turn into text becomes an empty string rather than failing the call.
QString queryText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return jsonIdAsString(value).value_or(QString());
}

// The filter map as query parameters: the tags move to the end as "tags[]".
ApiQuery filterQuery(const PatientFilters& filters)
{
    ApiQuery query;
    for (const auto& [key, value] : PatientApi::patientFilterParams(filters)) {
        // The pairs hold the tags as one JSON array, not a single value, so they are skipped here
        // and taken from the filters themselves below.
        if (key != tagsKey)
            query.add(key, queryText(value));
    }
    return query.list(tagsKey, filters.tags);
}

// Takes the filters by value, so the reset touches a copy and the caller's filters keep their
// flag.
PatientFilters withoutActiveFlag(PatientFilters filters)
{
    filters.isActive.reset();
    return filters;
}

// More than any clinic's register: a total past it is a garbled number.
constexpr qint64 patientTotalLimit = 100'000'000;

// Reads one page strictly for the rows and leniently for the total: a body that is not an object
// or has no patient list fails the call, while a bad total is replaced by the number of rows.
PatientPage readPatientPage(const QJsonValue& body)
{
    const QJsonObject object = requireObject(body, QStringLiteral("resposta"));
    const QJsonValue total = object.value(u"total");
    JsonList rows = requireList(object.value(u"patients"), QStringLiteral("patients"), Absent::IsError);
    // The total may come as a number or as text, so 135 and "135" both count. Anything else leaves
    // it unset.
    const std::optional<qint64> stated = total.isDouble() ? jsonWholePart(total) : jsonIdAsInt(total);
    // A total the rows contradict (missing, below the rows that came, past any register) counts what came.
    const qint64 shown = rows.size();
    // With 20 rows, a total of 135 is kept, while a missing total, 12 or 200000000 gives 20. A
    // total equal to the row count or to the limit is still accepted.
    const qint64 count = stated && *stated >= shown && *stated <= patientTotalLimit ? *stated : shown;
    // The rows are moved only here, after their size has been read for the count above.
    return PatientPage { std::move(rows), count };
}

// Used for both loading and saving the field settings, so the two calls return the same shape: two
// lists, each empty when the answer lacks it.
QJsonObject readFieldSettings(const QJsonValue& body)
{
    return listsUnder(body, { QStringLiteral("fields"), QStringLiteral("custom_fields") }, Absent::IsEmpty);
}

// Copies the flows so that callers can read the "config" of a flow object without checking that it
// is there.
QJsonObject readOutreachFlows(const QJsonValue& body)
{
    const QJsonValue flows = requireObject(body, QStringLiteral("resposta")).value(u"flows");
    QJsonObject normalised;
    // Missing flows give an empty object, but a body that is not an object has already failed in
    // requireObject.
    if (!flows.isObject())
        return normalised;
    const QJsonObject source = flows.toObject();
    for (auto it = source.begin(); it != source.end(); ++it) {
        QJsonObject flow = it.value().toObject();
        // A flow {"enabled": true} gains "config": {}, and a config that is not an object is
        // replaced by an empty one. An entry that is not an object itself, such as null, becomes
        // {} and gets no config.
        if (it.value().isObject() && !flow.value(u"config").isObject())
            flow.insert(QStringLiteral("config"), QJsonObject());
        normalised.insert(it.key(), flow);
    }
    return normalised;
}

} // namespace

const Provider<PatientApi> patientApiProvider { "patientApiProvider", areaOnHttpClient<PatientApi> };

PatientApi::PatientApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> PatientApi::getPatient(const QString& patientId) const
{
    // Unwraps the record from "patient", whereas createPatient and updatePatient return the whole
    // answer object, so their results are not interchangeable.
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"patients", patientId })), QStringLiteral("patient"));
}

QCoro::Task<QJsonObject> PatientApi::createPatient(const QJsonObject& patient) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients" })).withBody(patient));
}

QCoro::Task<QJsonObject> PatientApi::updatePatient(const QString& patientId, const QJsonObject& changes) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"patients", patientId })).withBody(changes));
}

MultipartForm PatientApi::patientRegistrationBody(const QJsonObject& patient,
    const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument)
{
    // The namespace qualifier picks the free function. Without it the name would find this member
    // first and the call would recurse without end.
    return oravela::patientRegistrationBody(patient, customFieldFiles, identityDocument);
}

QCoro::Task<QJsonObject> PatientApi::savePatientRegistration(const QJsonObject& patient,
    const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument,
    const std::optional<QString>& patientId) const
{
    // Without files the registration goes as plain JSON through the ordinary create or update. A
    // single custom field file or an identity document is enough to need the multipart form below.
    if (customFieldFiles.isEmpty() && !identityDocument)
        return patientId ? updatePatient(*patientId, patient) : createPatient(patient);
    MultipartForm form = patientRegistrationBody(patient, customFieldFiles, identityDocument);
    // The service reads a multipart POST with "_method" = "PUT" as an update.
    if (patientId)
        form.field(QStringLiteral("_method"), QStringLiteral("PUT"));
    // Both cases are a POST. An update differs by the patient's id in the path and the "_method"
    // field added above, and the two must stay together.
    return m_api.fetchObject(
        ApiRequest::post(patientId ? apiPath({ u"patients", *patientId }) : apiPath({ u"patients" }))
            .withForm(std::move(form)));
}

QCoro::Task<QJsonObject> PatientApi::uploadPatientPhoto(const QString& patientId, const PickedFile& image) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"photo" }))
            .withForm(MultipartForm().file({ QStringLiteral("photo"), image.bytes, image.fileName, {} }))
            .withOptions(CallOptions::standard()));
}

QCoro::Task<QJsonObject> PatientApi::removePatientPhoto(const QString& patientId) const
{
    return m_api.fetchObject(ApiRequest::del(apiPath({ u"patients", patientId, u"photo" })));
}

QCoro::Task<QJsonObject> PatientApi::readPatientDocument(const PickedFile& file) const
{
    // Starts from the upload options and changes only the receive limit, to 360 seconds, so the
    // other limits stay as they are for uploads.
    CallOptions options = CallOptions::upload();
    options.receive = std::chrono::seconds(360);
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"patients", u"read-document" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} }))
            .withOptions(options),
        QStringLiteral("fields"));
}

// Lists the filters that are set, in a fixed order, with their values still as JSON. Both the
// query and the bulk body are built from this, so a filter added here reaches the lists, the
// export and the bulk change together.
PatientFilterParams PatientApi::patientFilterParams(const PatientFilters& filters)
{
    PatientFilterParams params;
    // Tests whether a value is set, not whether it has text: a status set to an empty string is
    // still added. The search text below is stricter and is left out when empty.
    const auto text = [&params](const char* key, const std::optional<QString>& value) {
        if (value)
            params.append({ QString::fromLatin1(key), *value });
    };
    if (filters.q && !filters.q->isEmpty())
        params.append({ QStringLiteral("q"), *filters.q });
    // Sent as the number 1 or 0, so "inactive only" is a real filter and differs from an unset
    // flag, which adds nothing.
    if (filters.isActive)
        params.append({ QStringLiteral("is_active"), *filters.isActive ? 1 : 0 });
    text("status", filters.status);
    if (!filters.tags.isEmpty())
        params.append({ tagsKey, QJsonArray::fromStringList(filters.tags) });
    text("responsible_user_id", filters.responsibleUserId);
    text("gender", filters.gender);
    // The check is on the optional and not on the number, so an age of 0 is kept as a bound.
    if (filters.ageMin)
        params.append({ QStringLiteral("age_min"), *filters.ageMin });
    if (filters.ageMax)
        params.append({ QStringLiteral("age_max"), *filters.ageMax });
    text("last_appointment", filters.lastAppointment);
    text("created_from", filters.createdFrom);
    text("created_to", filters.createdTo);
    return params;
}

QCoro::Task<JsonList> PatientApi::getPatients(
    const std::optional<QString>& search, const PatientListOptions& options) const
{
    PatientFilters filters;
    // Search and options are copied into a PatientFilters so that this list builds its query in
    // the same way as the paged one. An empty search adds no "q".
    filters.q = search;
    filters.isActive = options.isActive;
    filters.status = options.status;
    const ApiQuery query = filterQuery(filters)
                               .opt(QStringLiteral("sort"), options.sort)
                               .opt(QStringLiteral("order"), options.order)
                               .add(QStringLiteral("fields"), QStringLiteral("list"));
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients" })).withQuery(query), QStringLiteral("patients"));
}

QCoro::Task<PatientPage> PatientApi::getPatientsPage(qint64 page, qint64 perPage, const PatientFilters& filters,
    const std::optional<QString>& sort, const std::optional<QString>& order) const
{
    // The active flag is removed, so setting isActive has no effect on a paged list; the status
    // filter still applies. Page and page size go out as given, without a range check.
    const ApiQuery query = filterQuery(withoutActiveFlag(filters))
                               .opt(QStringLiteral("sort"), sort)
                               .opt(QStringLiteral("order"), order)
                               .add(QStringLiteral("fields"), QStringLiteral("list"))
                               .add(QStringLiteral("page"), page)
                               .add(QStringLiteral("per_page"), perPage);
    return m_api.fetchMapped<PatientPage>(ApiRequest::get(apiPath({ u"patients" })).withQuery(query), readPatientPage);
}

QCoro::Task<JsonList> PatientApi::getLatestPatients() const
{
    // Asks for the 8 newest active patients, by creation date in descending order.
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients" }))
                               .withQuery(ApiQuery()
                                              .add(QStringLiteral("is_active"), 1)
                                              .add(QStringLiteral("sort"), QStringLiteral("created_at"))
                                              .add(QStringLiteral("order"), QStringLiteral("desc"))
                                              .add(QStringLiteral("fields"), QStringLiteral("list"))
                                              .add(QStringLiteral("limit"), 8)),
        QStringLiteral("patients"));
}

QCoro::Task<QByteArray> PatientApi::exportPatients(
    const PatientFilters& filters, const QString& sort, const QString& order) const
{
    // Unlike the paged list, the export keeps the active flag, so the same filters with isActive
    // set can cover different patients. No page is sent.
    return m_api.fetchBytes(
        ApiRequest::get(apiPath({ u"patients", u"export" }))
            .withQuery(filterQuery(filters).add(QStringLiteral("sort"), sort).add(QStringLiteral("order"), order)));
}

// Changes the status of the patients matching the filters and returns the "updated" count from the
// answer. As in getPatientsPage, the active flag is left out, so both describe the same selection.
QCoro::Task<qint64> PatientApi::bulkPatientStatus(const PatientFilters& filters, const QString& statusTo) const
{
    JsonBody body;
    // The tags stay a JSON array under "tags" here, not the "tags[]" of the query. With no filter
    // set, the loop adds nothing and the body has only the new status, so nothing in the request
    // narrows the selection.
    for (const auto& [key, value] : patientFilterParams(withoutActiveFlag(filters)))
        body.put(key, value);
    // Kept apart from the "status" filter, which selects by the current status: a body can hold
    // both the status to look for and the one to set.
    body.put(QStringLiteral("status_to"), statusTo);
    return m_api.fetchCount(ApiRequest::post(apiPath({ u"patients", u"bulk-status" })).withBody(body.toObject()),
        QStringLiteral("updated"));
}

QCoro::Task<QJsonObject> PatientApi::importPatientsCsv(const PickedFile& file) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", u"import" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} })));
}

QCoro::Task<JsonList> PatientApi::getPatientBirthdays(qint64 month) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", u"birthdays" }))
            .withQuery(
                ApiQuery().add(QStringLiteral("scope"), QStringLiteral("month")).add(QStringLiteral("month"), month)),
        QStringLiteral("patients"));
}

QCoro::Task<QByteArray> PatientApi::exportPatientBirthdays(qint64 month) const
{
    // The query must match the one in getPatientBirthdays, so that the exported file covers the
    // month shown in the list.
    return m_api.fetchBytes(
        ApiRequest::get(apiPath({ u"patients", u"birthdays", u"export" }))
            .withQuery(
                ApiQuery().add(QStringLiteral("scope"), QStringLiteral("month")).add(QStringLiteral("month"), month)));
}

QCoro::Task<QByteArray> PatientApi::getWristbandPdf(
    const QString& patientId, const std::optional<QString>& templateId) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"wristband-pdf" }))
                              .withQuery(ApiQuery().opt(QStringLiteral("template_id"), templateId)));
}

QCoro::Task<QJsonObject> PatientApi::invitePatientToApp(const QString& patientId) const
{
    // Sends an empty JSON object as the body rather than no body at all.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"app-invite" })).withBody(QJsonObject()));
}

QCoro::Task<QJsonObject> PatientApi::getGeneralRegistrationLink() const
{
    return m_api.fetchNested(
        ApiRequest::get(apiPath({ u"patients", u"registration-links", u"general" })), QStringLiteral("link"));
}

QCoro::Task<QJsonObject> PatientApi::createPatientRegistrationLink(const QJsonObject& patient) const
{
    // The type "individual" marks a link for the one patient given, in contrast to the general
    // link above, which is fetched without any patient data.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"patients", u"registration-links" }))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("type"), QStringLiteral("individual"))
                                               .put(QStringLiteral("patient"), patient)
                                               .toObject()),
        QStringLiteral("link"));
}

QCoro::Task<QJsonObject> PatientApi::getPatientDuplicates() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"patient-duplicates" })));
}

QCoro::Task<QJsonObject> PatientApi::previewPatientMerge(
    const QString& keptPatientId, const QString& mergedPatientId) const
{
    // The kept patient is in the path and the one merged into it is the source in the body.
    // Swapping the two ids reverses which record is kept.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", keptPatientId, u"merge-preview" }))
            .withBody(JsonBody().put(QStringLiteral("source_patient_id"), mergedPatientId).toObject()));
}

QCoro::Task<void> PatientApi::mergePatients(
    const QString& keptPatientId, const QString& mergedPatientId, const QString& previewToken) const
{
    // The ids have the same roles as in the preview. confirmed_same_person is always sent as true,
    // so the caller must have that confirmation before calling.
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"patients", keptPatientId, u"merge" }))
                                  .withBody(JsonBody()
                                                .put(QStringLiteral("source_patient_id"), mergedPatientId)
                                                .put(QStringLiteral("preview_token"), previewToken)
                                                .put(QStringLiteral("confirmed_same_person"), true)
                                                .toObject()));
}

QCoro::Task<QJsonObject> PatientApi::requestPatientDeletion(const QString& patientId, const QString& reason) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"deletion-requests" }))
                                 .withBody(JsonBody().put(QStringLiteral("reason"), reason).toObject()));
}

QCoro::Task<void> PatientApi::approvePatientDeletionRequest(const QString& requestId) const
{
    // Takes the id of the deletion request, not of the patient; denying works the same way.
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"patient-deletion-requests", requestId, u"approve" })));
}

QCoro::Task<void> PatientApi::denyPatientDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"patient-deletion-requests", requestId, u"deny" })));
}

QCoro::Task<JsonList> PatientApi::getDeletedPatients() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"deleted-patients" })), QStringLiteral("data"));
}

QCoro::Task<void> PatientApi::restoreDeletedPatient(const QString& deletedPatientId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"deleted-patients", deletedPatientId, u"restore" })));
}

QCoro::Task<QJsonObject> PatientApi::getPatientFieldSettings() const
{
    return m_api.fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"patient-field-settings" })), readFieldSettings);
}

QCoro::Task<QJsonObject> PatientApi::savePatientFieldSettings(
    const JsonList& fields, const JsonList& customFields) const
{
    // Both lists are sent on every save, even when empty, so a caller changing one must pass the
    // current other one too.
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::put(apiPath({ u"patient-field-settings" }))
            .withBody(JsonBody()
                          .put(QStringLiteral("fields"), toJsonArray(fields))
                          .put(QStringLiteral("custom_fields"), toJsonArray(customFields))
                          .toObject()),
        readFieldSettings);
}

QCoro::Task<QJsonObject> PatientApi::getPatientOutreachSettings() const
{
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::get(apiPath({ u"patient-outreach-settings" })), readOutreachFlows);
}

QCoro::Task<QJsonObject> PatientApi::savePatientOutreachSettings(const QString& flowKey, const QJsonObject& flow) const
{
    // Saves one flow, named in the path. The returned flow does not go through readOutreachFlows,
    // so its "config" is not filled in when missing.
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"patient-outreach-settings", flowKey })).withBody(flow), QStringLiteral("flow"));
}

QCoro::Task<JsonList> PatientApi::getPatientPartnerships(bool onlyActive) const
{
    ApiQuery query;
    // When false, the parameter is left out rather than sent as "false". When true, it goes as the
    // text "true", not as the 1 used for is_active.
    if (onlyActive)
        query.add(QStringLiteral("only_active"), QStringLiteral("true"));
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patient-partnerships" })).withQuery(query),
        QStringLiteral("partnerships"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PatientApi::createPatientPartnership(const QJsonObject& partnership) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"patient-partnerships" })).withBody(partnership), QStringLiteral("partnership"));
}

QCoro::Task<QJsonObject> PatientApi::updatePatientPartnership(
    const QString& partnershipId, const QJsonObject& partnership) const
{
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"patient-partnerships", partnershipId })).withBody(partnership),
        QStringLiteral("partnership"));
}

QCoro::Task<void> PatientApi::deletePatientPartnership(const QString& partnershipId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patient-partnerships", partnershipId })));
}

} // namespace oravela
