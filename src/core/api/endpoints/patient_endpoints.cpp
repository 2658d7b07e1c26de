/*
 * Builds the requests for patients: registration, photos, filtered lists and exports, merging,
 * deletion and restoring, field and outreach settings, and partnerships. Filters follow one route:
 * patientFilterParams turns them into ordered key and value pairs, which filterQuery writes as a
 * query string and bulkPatientStatus as a JSON body. Replies go through the inherited fetch
 * helpers or through reader functions that check and even out their shape. A few JSON helpers sit
 * outside the unnamed namespace so that other endpoint code can call them. Nothing is stored
 * between calls, so multi-step work such as preview and merge relies on the caller passing ids and
 * tokens along.
 */
#include "core/api/endpoints/patient_endpoints.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

namespace {

// Shared by patientFilterParams, which writes the key, and filterQuery, which looks for it. If the
// two differed, the tags would be sent twice.
const QString tagsKey = QStringLiteral("tags");

QString queryText(const QJsonValue& value)
{
    // Booleans are written as 1 and 0, the form patientFilterParams also uses for the active flag.
    // They are handled first, and whatever jsonIdAsString cannot turn into text becomes an empty
    // string.
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return jsonIdAsString(value).value_or(QString());
}

// The filter map as query parameters: the tags move to the end as "tags[]".
ApiQuery filterQuery(const PatientFilters& filters)
{
    ApiQuery query;
    for (const auto& [key, value] : PatientEndpoints::patientFilterParams(filters)) {
        // The tags are held as one array value, which does not fit a single text parameter. They
        // are skipped here and added from the filters themselves after the loop.
        if (key != tagsKey)
            query.add(key, queryText(value));
    }
    return query.list(tagsKey, filters.tags);
}

// Takes the filters by value, so the reset changes a copy and the caller's own filters keep their
// flag.
PatientFilters withoutActiveFlag(PatientFilters filters)
{
    filters.isActive.reset();
    return filters;
}

PatientPage readPatientPage(const QJsonValue& body)
{
    const QJsonObject object = requireObject(body, QStringLiteral("resposta"));
    const QJsonValue total = object.value(u"total");
    // The patient list must be present, but the total may be missing. A numeric 42 is used
    // directly, another form such as text goes through jsonIdAsInt, and if that finds no integer
    // the total is 0. A total of 0 can therefore come with a page that has patients.
    return PatientPage { requireList(
                             object.value(u"patients"), QStringLiteral("patients"), ApiClientBase::Absent::IsError),
        total.isDouble() ? static_cast<qint64>(total.toDouble()) : jsonIdAsInt(total).value_or(0) };
}

// Serves both loading and saving of the field settings, so the two return the same shape. A
// missing list is read as empty, as there may be no custom fields.
QJsonObject readFieldSettings(const QJsonValue& body)
{
    return listsUnder(
        body, { QStringLiteral("fields"), QStringLiteral("custom_fields") }, ApiClientBase::Absent::IsEmpty);
}

QJsonObject readOutreachFlows(const QJsonValue& body)
{
    const QJsonValue flows = requireObject(body, QStringLiteral("resposta")).value(u"flows");
    QJsonObject normalised;
    // Anything but an object under "flows", such as an empty array, means that no flows are set up
    // and gives an empty result. The body itself must still be an object.
    if (!flows.isObject())
        return normalised;
    const QJsonObject source = flows.toObject();
    for (auto it = source.begin(); it != source.end(); ++it) {
        // An entry that is not an object becomes an empty object at this point, which is why the
        // next test looks at the original value again.
        QJsonObject flow = it.value().toObject();
        // Flows that are objects end up with a config object, so callers can read settings from it
        // directly. A flow holding just "enabled": true gains an empty config, while a null flow
        // becomes an empty object without one.
        if (it.value().isObject() && !flow.value(u"config").isObject())
            flow.insert(QStringLiteral("config"), QJsonObject());
        normalised.insert(it.key(), flow);
    }
    return normalised;
}

} // namespace

QString textUnder(const QJsonValue& body, const QString& key, const QString& fallback)
{
    const QJsonValue value = requireObject(body, QStringLiteral("resposta")).value(key);
    // Only text is accepted, so a number or null under the key gives the fallback. An empty string
    // is kept.
    return value.isString() ? value.toString() : fallback;
}

// Builds a new object with just the named lists, each checked under its own key. The caller
// decides through absent whether a missing list is an error or an empty list.
QJsonObject listsUnder(const QJsonValue& body, const QStringList& keys, ApiClientBase::Absent absent)
{
    const QJsonObject object = requireObject(body, QStringLiteral("resposta"));
    QJsonObject lists;
    for (const QString& key : keys)
        lists.insert(key, toJsonArray(requireList(object.value(key), key, absent)));
    return lists;
}

QJsonObject objectOrEmpty(const QJsonValue& body)
{
    // Having no body and having a null body are separate states in Qt, and both mean an empty
    // object here. Any other body has to pass the object check.
    if (body.isUndefined() || body.isNull())
        return {};
    return requireObject(body, QStringLiteral("resposta"));
}

// Keeps order and duplicates: 3, 3, 1 gives an array with the same three entries. An empty list
// gives an empty array.
QJsonArray integerArray(const QList<qint64>& values)
{
    QJsonArray array;
    for (const qint64 value : values)
        array.append(value);
    return array;
}

QCoro::Task<QJsonObject> PatientEndpoints::getPatient(const QString& patientId) const
{
    return fetchNested(ApiRequest::get(apiPath({ u"patients", patientId })), QStringLiteral("patient"));
}

QCoro::Task<QJsonObject> PatientEndpoints::createPatient(const QJsonObject& patient) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients" })).withBody(patient));
}

QCoro::Task<QJsonObject> PatientEndpoints::updatePatient(const QString& patientId, const QJsonObject& changes) const
{
    // Takes only the changes, in contrast to createPatient, which is given the whole patient.
    return fetchObject(ApiRequest::put(apiPath({ u"patients", patientId })).withBody(changes));
}

MultipartForm PatientEndpoints::patientRegistrationBody(const QJsonObject& patient,
    const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument)
{
    // The namespace prefix is needed. Without it the name would resolve to this member, which has
    // the same parameters, and the call would recurse without end.
    return oravela::patientRegistrationBody(patient, customFieldFiles, identityDocument);
}

// Chooses between four requests. Without files, the patient goes out as JSON, as a PUT when there
// is an id and a POST when there is none. With a custom field file or an identity document, both
// cases become a multipart POST and differ in the path and the "_method" field.
QCoro::Task<QJsonObject> PatientEndpoints::savePatientRegistration(const QJsonObject& patient,
    const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument,
    const std::optional<QString>& patientId) const
{
    if (customFieldFiles.isEmpty() && !identityDocument)
        return patientId ? updatePatient(*patientId, patient) : createPatient(patient);
    MultipartForm form = patientRegistrationBody(patient, customFieldFiles, identityDocument);
    // The service reads a multipart POST with "_method" = "PUT" as an update.
    if (patientId)
        form.field(QStringLiteral("_method"), QStringLiteral("PUT"));
    // The form is moved into the request and must not be used after this line, so extra fields
    // have to be added before it.
    return fetchObject(ApiRequest::post(patientId ? apiPath({ u"patients", *patientId }) : apiPath({ u"patients" }))
                           .withForm(std::move(form)));
}

QCoro::Task<QJsonObject> PatientEndpoints::uploadPatientPhoto(const QString& patientId, const PickedFile& image) const
{
    // The image is sent as the part "photo" together with its original file name, and the call
    // sets the standard options explicitly.
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"photo" }))
                           .withForm(MultipartForm().file({ QStringLiteral("photo"), image.bytes, image.fileName, {} }))
                           .withOptions(CallOptions::standard()));
}

QCoro::Task<QJsonObject> PatientEndpoints::removePatientPhoto(const QString& patientId) const
{
    return fetchObject(ApiRequest::del(apiPath({ u"patients", patientId, u"photo" })));
}

QCoro::Task<QJsonObject> PatientEndpoints::readPatientDocument(const PickedFile& file) const
{
    CallOptions options = CallOptions::upload();
    // Starts from the upload options and changes only the receive time, to 360 seconds, because
    // the reply has to wait until the document has been read.
    options.receive = std::chrono::seconds(360);
    // There is no patient id in the path, and only the recognised fields are returned. Storing
    // them takes a separate registration or update call.
    return fetchNested(ApiRequest::post(apiPath({ u"patients", u"read-document" }))
                           .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} }))
                           .withOptions(options),
        QStringLiteral("fields"));
}

// Produces the pairs in a fixed order and leaves out filters that are not set. Both the list
// queries and the bulk status change depend on it, so a filter added here reaches them all. Values
// stay as JSON so that the bulk body keeps numbers and arrays.
PatientFilterParams PatientEndpoints::patientFilterParams(const PatientFilters& filters)
{
    PatientFilterParams params;
    // Adds a text filter whenever it is set, even if it is empty. The lambda writes into params by
    // reference, so its calls and the direct appends share one order.
    const auto text = [&params](const char* key, const std::optional<QString>& value) {
        if (value)
            params.append({ QString::fromLatin1(key), *value });
    };
    // An empty search box means no search, so here an empty text is dropped as well as an unset
    // one.
    if (filters.q && !filters.q->isEmpty())
        params.append({ QStringLiteral("q"), *filters.q });
    // Tests whether the flag is set, not whether it is true. An unset flag adds nothing, true adds
    // 1 and false adds 0.
    if (filters.isActive)
        params.append({ QStringLiteral("is_active"), *filters.isActive ? 1 : 0 });
    text("status", filters.status);
    if (!filters.tags.isEmpty())
        params.append({ tagsKey, QJsonArray::fromStringList(filters.tags) });
    text("responsible_user_id", filters.responsibleUserId);
    text("gender", filters.gender);
    // An age limit of 0 is kept, since the test is on the optional and not on the number.
    if (filters.ageMin)
        params.append({ QStringLiteral("age_min"), *filters.ageMin });
    if (filters.ageMax)
        params.append({ QStringLiteral("age_max"), *filters.ageMax });
    text("last_appointment", filters.lastAppointment);
    text("created_from", filters.createdFrom);
    text("created_to", filters.createdTo);
    return params;
}

QCoro::Task<JsonList> PatientEndpoints::getPatients(
    const std::optional<QString>& search, const PatientListOptions& options) const
{
    // Only the search text, active flag and status come from the options. The remaining filters
    // stay unset and add no parameters.
    PatientFilters filters;
    filters.q = search;
    filters.isActive = options.isActive;
    filters.status = options.status;
    const ApiQuery query = filterQuery(filters)
                               .opt(QStringLiteral("sort"), options.sort)
                               .opt(QStringLiteral("order"), options.order)
                               .add(QStringLiteral("fields"), QStringLiteral("list"));
    return fetchList(ApiRequest::get(apiPath({ u"patients" })).withQuery(query), QStringLiteral("patients"));
}

QCoro::Task<PatientPage> PatientEndpoints::getPatientsPage(qint64 page, qint64 perPage, const PatientFilters& filters,
    const std::optional<QString>& sort, const std::optional<QString>& order) const
{
    // The active flag is removed before the query is built, so setting isActive has no effect on
    // this list. Callers who want to narrow by state use the status filter.
    const ApiQuery query = filterQuery(withoutActiveFlag(filters))
                               .opt(QStringLiteral("sort"), sort)
                               .opt(QStringLiteral("order"), order)
                               .add(QStringLiteral("fields"), QStringLiteral("list"))
                               .add(QStringLiteral("page"), page)
                               .add(QStringLiteral("per_page"), perPage);
    // Uses its own reader because the caller needs the total beside the rows, which getPatients
    // does not return.
    return fetchMapped<PatientPage>(ApiRequest::get(apiPath({ u"patients" })).withQuery(query), readPatientPage);
}

QCoro::Task<JsonList> PatientEndpoints::getLatestPatients() const
{
    // Asks for the eight newest active patients by sorting on the creation date in descending
    // order. Without the sort, the limit would cut an arbitrary part of the list.
    return fetchList(ApiRequest::get(apiPath({ u"patients" }))
                         .withQuery(ApiQuery()
                                        .add(QStringLiteral("is_active"), 1)
                                        .add(QStringLiteral("sort"), QStringLiteral("created_at"))
                                        .add(QStringLiteral("order"), QStringLiteral("desc"))
                                        .add(QStringLiteral("fields"), QStringLiteral("list"))
                                        .add(QStringLiteral("limit"), 8)),
        QStringLiteral("patients"));
}

QCoro::Task<QByteArray> PatientEndpoints::exportPatients(
    const PatientFilters& filters, const QString& sort, const QString& order) const
{
    // The active flag stays in the query here, unlike in getPatientsPage. The same filters with
    // isActive set can therefore export a different set than the paged list shows.
    return fetchBytes(
        ApiRequest::get(apiPath({ u"patients", u"export" }))
            .withQuery(filterQuery(filters).add(QStringLiteral("sort"), sort).add(QStringLiteral("order"), order)));
}

QCoro::Task<qint64> PatientEndpoints::bulkPatientStatus(const PatientFilters& filters, const QString& statusTo) const
{
    JsonBody body;
    // The patients are chosen by filter and not by id. With empty filters the body holds only
    // status_to, so nothing in the request narrows the change, and the caller must make sure that
    // this is intended.
    for (const auto& [key, value] : patientFilterParams(withoutActiveFlag(filters)))
        body.put(key, value);
    // The new status has a key of its own because "status" may already be in the body as a filter.
    // Moving patients from one status to another sends both.
    body.put(QStringLiteral("status_to"), statusTo);
    // The result is the number under "updated", not the list of patients that changed.
    return fetchCount(ApiRequest::post(apiPath({ u"patients", u"bulk-status" })).withBody(body.toObject()),
        QStringLiteral("updated"));
}

QCoro::Task<QJsonObject> PatientEndpoints::importPatientsCsv(const PickedFile& file) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"patients", u"import" }))
                           .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} })));
}

QCoro::Task<JsonList> PatientEndpoints::getPatientBirthdays(qint64 month) const
{
    // The month is sent as given, with the scope fixed to "month", so callers supply a valid month
    // number.
    return fetchList(
        ApiRequest::get(apiPath({ u"patients", u"birthdays" }))
            .withQuery(
                ApiQuery().add(QStringLiteral("scope"), QStringLiteral("month")).add(QStringLiteral("month"), month)),
        QStringLiteral("patients"));
}

QCoro::Task<QByteArray> PatientEndpoints::exportPatientBirthdays(qint64 month) const
{
    // Sends the same scope and month as getPatientBirthdays, so the file and the list on screen
    // are asked for in the same terms. Change both together.
    return fetchBytes(
        ApiRequest::get(apiPath({ u"patients", u"birthdays", u"export" }))
            .withQuery(
                ApiQuery().add(QStringLiteral("scope"), QStringLiteral("month")).add(QStringLiteral("month"), month)));
}

QCoro::Task<QByteArray> PatientEndpoints::getWristbandPdf(
    const QString& patientId, const std::optional<QString>& templateId) const
{
    return fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"wristband-pdf" }))
                        .withQuery(ApiQuery().opt(QStringLiteral("template_id"), templateId)));
}

QCoro::Task<QJsonObject> PatientEndpoints::invitePatientToApp(const QString& patientId) const
{
    // An empty JSON object is sent on purpose, so the request has a body even though there is
    // nothing to say in it.
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"app-invite" })).withBody(QJsonObject()));
}

QCoro::Task<QJsonObject> PatientEndpoints::getGeneralRegistrationLink() const
{
    return fetchNested(
        ApiRequest::get(apiPath({ u"patients", u"registration-links", u"general" })), QStringLiteral("link"));
}

QCoro::Task<QJsonObject> PatientEndpoints::createPatientRegistrationLink(const QJsonObject& patient) const
{
    // The type is fixed to "individual", and the patient data travels with it. The general link is
    // a different resource, which getGeneralRegistrationLink reads without sending data.
    return fetchNested(ApiRequest::post(apiPath({ u"patients", u"registration-links" }))
                           .withBody(JsonBody()
                                         .put(QStringLiteral("type"), QStringLiteral("individual"))
                                         .put(QStringLiteral("patient"), patient)
                                         .toObject()),
        QStringLiteral("link"));
}

QCoro::Task<QJsonObject> PatientEndpoints::getPatientDuplicates() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"patient-duplicates" })));
}

QCoro::Task<QJsonObject> PatientEndpoints::previewPatientMerge(
    const QString& keptPatientId, const QString& mergedPatientId) const
{
    // The patient to keep is in the path, and the one to be merged into it is in the body as the
    // source. Swapping the two strings still compiles but reverses the merge.
    return fetchObject(ApiRequest::post(apiPath({ u"patients", keptPatientId, u"merge-preview" }))
                           .withBody(JsonBody().put(QStringLiteral("source_patient_id"), mergedPatientId).toObject()));
}

QCoro::Task<void> PatientEndpoints::mergePatients(
    const QString& keptPatientId, const QString& mergedPatientId, const QString& previewToken) const
{
    // Pass the ids in the same roles as for the preview, with the token that belongs to it. The
    // confirmation is always sent as true, so a caller must have asked the user whether both
    // records are the same person before calling this.
    return fetchNothing(ApiRequest::post(apiPath({ u"patients", keptPatientId, u"merge" }))
                            .withBody(JsonBody()
                                          .put(QStringLiteral("source_patient_id"), mergedPatientId)
                                          .put(QStringLiteral("preview_token"), previewToken)
                                          .put(QStringLiteral("confirmed_same_person"), true)
                                          .toObject()));
}

QCoro::Task<QJsonObject> PatientEndpoints::requestPatientDeletion(const QString& patientId, const QString& reason) const
{
    // This files a request with a reason. Approving or denying it is a separate call.
    return fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"deletion-requests" }))
                           .withBody(JsonBody().put(QStringLiteral("reason"), reason).toObject()));
}

QCoro::Task<void> PatientEndpoints::approvePatientDeletionRequest(const QString& requestId) const
{
    // Takes the id of the deletion request and not that of the patient. Both are strings, so the
    // compiler cannot tell them apart.
    return fetchNothing(ApiRequest::post(apiPath({ u"patient-deletion-requests", requestId, u"approve" })));
}

QCoro::Task<void> PatientEndpoints::denyPatientDeletionRequest(const QString& requestId) const
{
    return fetchNothing(ApiRequest::post(apiPath({ u"patient-deletion-requests", requestId, u"deny" })));
}

QCoro::Task<JsonList> PatientEndpoints::getDeletedPatients() const
{
    return fetchList(ApiRequest::get(apiPath({ u"deleted-patients" })), QStringLiteral("data"));
}

QCoro::Task<void> PatientEndpoints::restoreDeletedPatient(const QString& deletedPatientId) const
{
    // The id is that of the entry in the deleted patients list, which getDeletedPatients supplies.
    return fetchNothing(ApiRequest::post(apiPath({ u"deleted-patients", deletedPatientId, u"restore" })));
}

QCoro::Task<QJsonObject> PatientEndpoints::getPatientFieldSettings() const
{
    return fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"patient-field-settings" })), readFieldSettings);
}

QCoro::Task<QJsonObject> PatientEndpoints::savePatientFieldSettings(
    const JsonList& fields, const JsonList& customFields) const
{
    // Both lists are sent on each save, even when only one has changed. An empty list goes out as
    // an empty array, so pass the current entries for the part that should stay.
    return fetchMapped<QJsonObject>(ApiRequest::put(apiPath({ u"patient-field-settings" }))
                                        .withBody(JsonBody()
                                                      .put(QStringLiteral("fields"), toJsonArray(fields))
                                                      .put(QStringLiteral("custom_fields"), toJsonArray(customFields))
                                                      .toObject()),
        readFieldSettings);
}

QCoro::Task<QJsonObject> PatientEndpoints::getPatientOutreachSettings() const
{
    return fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"patient-outreach-settings" })), readOutreachFlows);
}

QCoro::Task<QJsonObject> PatientEndpoints::savePatientOutreachSettings(
    const QString& flowKey, const QJsonObject& flow) const
{
    // Saves one flow, named by its key in the path. The result does not pass through
    // readOutreachFlows, so a missing config is not filled in here as it is when the settings are
    // loaded.
    return fetchNested(
        ApiRequest::put(apiPath({ u"patient-outreach-settings", flowKey })).withBody(flow), QStringLiteral("flow"));
}

QCoro::Task<JsonList> PatientEndpoints::getPatientPartnerships(bool onlyActive) const
{
    ApiQuery query;
    // The parameter is the word "true" and not 1, and it is left out when inactive partnerships
    // are wanted as well. A reply without the list is read as having no partnerships.
    if (onlyActive)
        query.add(QStringLiteral("only_active"), QStringLiteral("true"));
    return fetchList(ApiRequest::get(apiPath({ u"patient-partnerships" })).withQuery(query),
        QStringLiteral("partnerships"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PatientEndpoints::createPatientPartnership(const QJsonObject& partnership) const
{
    return fetchNested(
        ApiRequest::post(apiPath({ u"patient-partnerships" })).withBody(partnership), QStringLiteral("partnership"));
}

QCoro::Task<QJsonObject> PatientEndpoints::updatePatientPartnership(
    const QString& partnershipId, const QJsonObject& partnership) const
{
    return fetchNested(ApiRequest::put(apiPath({ u"patient-partnerships", partnershipId })).withBody(partnership),
        QStringLiteral("partnership"));
}

QCoro::Task<void> PatientEndpoints::deletePatientPartnership(const QString& partnershipId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"patient-partnerships", partnershipId })));
}

} // namespace oravela
