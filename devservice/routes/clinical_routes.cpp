// Patients of the demo clinic (collection "patients", data/clinical), with their medical-record entries and
// attachments. The agenda's demo appointments refer to these patient ids.

#include "csv_field.h"
#include "demo_files.h"
#include "dev_context.h"
#include "list_paging.h"
#include "patient_visits.h"
#include "routes/routes.h"
#include "sheets/patient_sheet_import.h"
#include "sheets/wristband_pdf.h"
#include "text_fold.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

namespace oravela::dev {

namespace {

const QString patientsKey = QStringLiteral("patients");
const QString recordsKey = QStringLiteral("medical_records");
const QString attachmentsKey = QStringLiteral("attachments");
const QString deletedPatientsKey = QStringLiteral("deleted_patients");

// The difference in years counts the birthday as already passed, so it is corrected when this
// year's is still ahead. Born 2000-08-20, on 2024-05-10: 24 by years, but the birthday 2024-08-20
// is later than today, so the age is 23.
int ageOn(const QDate& birth, const QDate& today)
{
    int age = today.year() - birth.year();
    if (today < birth.addYears(age))
        --age;
    return age;
}

// The search text matches the name, the e-mail, or (by digits) the CPF and phone.
bool matchesSearch(const QJsonObject& patient, const QString& search)
{
    const QString needle = foldedText(search.trimmed());
    // A blank search is no filter, so every patient matches.
    if (needle.isEmpty())
        return true;
    for (const char* key : { "full_name", "email", "document", "phone" }) {
        if (foldedText(patient.value(QLatin1String(key)).toString()).contains(needle))
            return true;
    }
    // The digits are compared apart from the text so that punctuation does not matter: "123.456"
    // finds a document stored as "12345678900". Fewer than three digits are not tried this way, as
    // they would match almost any number.
    const QString digits = digitsOf(search);
    return digits.size() >= 3
        && (digitsOf(patient.value(u"document").toString()).contains(digits)
            || digitsOf(patient.value(u"phone").toString()).contains(digits));
}

// Sorts a patient into one of the "last appointment" choices by whole days since the last visit.
// Exactly 30 days still counts as "last_30" and exactly 90 as "last_90"; "over_90" begins at 91.
// The choices overlap: a visit 200 days ago is in both "over_90" and "over_180".
bool matchesLastAppointment(const QJsonObject& patient, const QString& bucket, const QDateTime& now)
{
    const QDateTime last = QDateTime::fromString(patient.value(u"last_appointment_at").toString(), Qt::ISODate);
    if (bucket == u"never")
        return !last.isValid();
    // From here on a patient without a visit matches nothing, so someone who never came is not
    // counted among the "over_180" patients and is found only with "never".
    if (!last.isValid())
        return false;
    const qint64 days = last.daysTo(now);
    if (bucket == u"last_30")
        return days <= 30;
    if (bucket == u"last_90")
        return days <= 90;
    if (bucket == u"over_90")
        return days > 90;
    if (bucket == u"over_180")
        return days > 180;
    // An unknown choice does not narrow the list further: everyone with a recorded visit matches.
    return true;
}

// The list filters of one request, read once rather than once per patient.
struct PatientListFilters
{
    // Values stay as the text the client sent, because empty text is how matches knows that a
    // filter was not given. "is_active" needs its own flag, since "not sent" and "sent as 0" must
    // differ. The date and time are taken once so that all patients of one request are judged at
    // the same moment.
    PatientListFilters(const RecordedRequest& request, const DemoClock& clock)
        : search(request.queryValue(QStringLiteral("q")))
        , filtersActive(request.query.hasQueryItem(QStringLiteral("is_active")))
        , active(request.queryValue(QStringLiteral("is_active")) == u"1")
        , status(foldedText(request.queryValue(QStringLiteral("status"))))
        , tags(request.queryValues(QStringLiteral("tags[]")))
        , gender(request.queryValue(QStringLiteral("gender")))
        , responsibleUserId(request.queryValue(QStringLiteral("responsible_user_id")))
        , ageMin(request.queryValue(QStringLiteral("age_min")))
        , ageMax(request.queryValue(QStringLiteral("age_max")))
        , createdFrom(request.queryValue(QStringLiteral("created_from")))
        , createdTo(request.queryValue(QStringLiteral("created_to")))
        , lastAppointment(request.queryValue(QStringLiteral("last_appointment")))
        , today(clock.today())
        , now(clock.now())
    {
    }

    // The filters combine with "and": the first one that fails drops the patient, and a filter
    // that was not sent is skipped.
    bool matches(const QJsonObject& patient) const
    {
        if (!matchesSearch(patient, search))
            return false;
        // Only "1" asks for active patients; any other value sent under "is_active" asks for
        // inactive ones. A patient record without the key counts as inactive.
        if (filtersActive && patient.value(u"is_active").toBool() != active)
            return false;
        if (!status.isEmpty() && foldedText(patient.value(u"status").toString()) != status)
            return false;
        // One shared tag is enough: a request for "vip" and "retorno" keeps a patient tagged only
        // "vip". Tags are compared exactly, unlike the status, which is folded on both sides.
        if (!tags.isEmpty()) {
            const QStringList own = patient.value(u"tags").toVariant().toStringList();
            if (std::none_of(tags.cbegin(), tags.cend(), [&own](const QString& tag) { return own.contains(tag); }))
                return false;
        }
        if (!gender.isEmpty() && patient.value(u"gender").toString() != gender)
            return false;
        // The stored id is read as a number and compared as text with the query value. A patient
        // without a responsible user reads as "0".
        if (!responsibleUserId.isEmpty()
            && QString::number(patient.value(u"responsible_user_id").toInteger()) != responsibleUserId)
            return false;
        const int age = ageOn(QDate::fromString(patient.value(u"birth_date").toString(), Qt::ISODate), today);
        if (!ageMin.isEmpty() && age < ageMin.toInt())
            return false;
        if (!ageMax.isEmpty() && age > ageMax.toInt())
            return false;
        // The first ten characters of an ISO timestamp are its date, and dates written year first
        // sort correctly as text. Cutting the time off makes "created_to" include the whole day:
        // "2024-05-10T18:00:00" becomes "2024-05-10", which is not greater than "2024-05-10".
        const QString created = patient.value(u"created_at").toString().left(10);
        if (!createdFrom.isEmpty() && created < createdFrom)
            return false;
        if (!createdTo.isEmpty() && created > createdTo)
            return false;
        return lastAppointment.isEmpty() || matchesLastAppointment(patient, lastAppointment, now);
    }

    QString search;
    bool filtersActive = false;
    bool active = false;
    // Folded once in the constructor; matches folds only the patient's side, so a status set here
    // unfolded would fail to match.
    QString status; // folded
    QStringList tags;
    QString gender;
    QString responsibleUserId;
    QString ageMin;
    QString ageMax;
    QString createdFrom;
    QString createdTo;
    QString lastAppointment;
    QDate today;
    QDateTime now;
};

void sortPatients(QList<QJsonObject>& patients, const QString& sort, bool descending)
{
    // Without a "sort" value the list goes by name. Any other value is used directly as the
    // patient key to sort by.
    const QString key = sort.isEmpty() ? QStringLiteral("full_name") : sort;
    std::stable_sort(patients.begin(), patients.end(), [&key, descending](const QJsonObject& a, const QJsonObject& b) {
        const QString left = foldedText(a.value(key).toVariant().toString());
        const QString right = foldedText(b.value(key).toVariant().toString());
        // Descending order swaps the operands instead of negating the result. Negating would make
        // equal values compare as "less" both ways, which std::stable_sort does not allow;
        // swapping also keeps equal patients in store order in either direction.
        return descending ? right < left : left < right;
    });
}

// The one place that decides which patients a request means and in what order. The list, the
// export and the bulk status change all go through it, so a filter changed here changes all three.
QList<QJsonObject> matchingPatients(const DemoStore& store, const RecordedRequest& request)
{
    QList<QJsonObject> rows;
    const PatientListFilters filters(request, store.clock());
    // The visits are collected once for the request rather than once per patient.
    const QHash<QString, QDateTime> visits = lastVisits(store);
    for (const QJsonValue& item : store.all(patientsKey)) {
        // The last visit is added before filtering, because the "last_appointment" filter and a
        // sort by that value read it from the patient object. The stored patient is not changed.
        const QJsonObject patient = withLastVisit(item.toObject(), visits);
        if (filters.matches(patient))
            rows.append(patient);
    }
    sortPatients(rows, request.queryValue(QStringLiteral("sort")),
        request.queryValue(QStringLiteral("order")).compare(u"desc", Qt::CaseInsensitive) == 0);
    return rows;
}

// The export: the patients the list would show, as CSV with a header line.
FakeAnswer exportPatients(const DemoStore& store, const RecordedRequest& request)
{
    // The order has to follow the header line below: "full_name" under "nome", "document" under
    // "cpf", and so on. Adding a column means changing both.
    static const char* const columns[] = { "full_name", "document", "email", "phone", "insurance_name", "status" };
    QByteArray csv = "nome,cpf,email,telefone,convenio,status\n";
    for (const QJsonObject& patient : matchingPatients(store, request)) {
        QByteArrayList fields;
        // A missing or null value reads as empty text, so every line keeps six fields.
        for (const char* column : columns)
            fields.append(csvField(patient.value(QLatin1String(column)).toString()));
        csv += fields.join(',') + '\n';
    }
    return FakeAnswer::text(csv, 200, "text/csv; charset=utf-8");
}

FakeAnswer listPatients(const DemoStore& store, const RecordedRequest& request)
{
    const QList<QJsonObject> rows = matchingPatients(store, request);
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(row);
    // Paging comes last, on rows already filtered and sorted, so a page is a slice of the whole
    // result.
    return FakeAnswer::json(ListPaging(ListPaging::Style::Page).answer(patientsKey, list, request));
}

// Files of custom file fields become stored-file values of their keys (the bytes are not kept).
void keepCustomFieldFiles(QJsonObject& fields, const RecordedRequest& request)
{
    QJsonObject custom = fields.value(u"custom_fields").toObject();
    bool changed = false;
    for (const auto& part : request.parts) {
        if (!part.name.startsWith(u"custom_field_files[") || !part.name.endsWith(u']'))
            continue;
        // The prefix "custom_field_files[" is 19 characters long and the closing bracket adds one,
        // hence 19 and 20. For "custom_field_files[rx]", 22 characters, this takes 2 characters
        // from position 19 and gives "rx".
        const QString key = part.name.mid(19, part.name.size() - 20);
        QJsonObject stored;
        stored.insert("original_name", part.fileName);
        stored.insert("stored_file_id", QString(QStringLiteral("demo-") + key));
        // A file replaces any value the payload carried for the same key.
        custom.insert(key, stored);
        changed = true;
    }
    // Without files the map is left untouched, so a save that never mentioned custom fields does
    // not gain an empty "custom_fields".
    if (changed)
        fields.insert("custom_fields", custom);
}

// The patient map of a save: the JSON body, or the "payload" part of a multipart form.
std::optional<QJsonObject> savedFields(const RecordedRequest& request)
{
    // A request with parts is read as a form and its body is not tried as JSON. nullopt means
    // there is no usable patient map, which createPatient and updatePatient answer with
    // unprocessable.
    if (request.parts.isEmpty())
        return request.json().isObject() ? std::optional(request.json().toObject()) : std::nullopt;
    for (const auto& part : request.parts) {
        // A part with a file name is an upload and is not taken as the payload even if it bears
        // that name. The first real payload part decides: if it is not a JSON object, the whole
        // save is refused.
        if (part.name == u"payload" && part.fileName.isEmpty()) {
            const QJsonDocument document = QJsonDocument::fromJson(part.body);
            if (!document.isObject())
                return std::nullopt;
            QJsonObject fields = document.object();
            keepCustomFieldFiles(fields, request);
            return fields;
        }
    }
    return std::nullopt;
}

// True when a form part overrides the method. The value is trimmed and compared in capitals, so
// "put" with a line break after it also counts. A request without parts gives false.
bool isMultipartPut(const RecordedRequest& request)
{
    return std::any_of(request.parts.cbegin(), request.parts.cend(),
        [](const auto& part) { return part.name == u"_method" && part.body.trimmed().toUpper() == "PUT"; });
}

// Keeps "status" and "is_active" in agreement, whichever the client changed.
QJsonObject withConsistentStatus(QJsonObject fields)
{
    // "Inativo" is the one status that makes a patient inactive; any other text means active. When
    // both keys are sent they are kept as sent, and when neither is, nothing is added, so a
    // partial update leaves the stored status alone.
    if (fields.contains(u"status") && !fields.contains(u"is_active"))
        fields.insert("is_active", fields.value(u"status").toString() != u"Inativo");
    else if (fields.contains(u"is_active") && !fields.contains(u"status"))
        fields.insert("status", fields.value(u"is_active").toBool() ? "Ativo" : "Inativo");
    return fields;
}

// The form sends first and last name; the list and the search read "full_name". A change of one of them
// (an edit sends only what changed) is joined with the other as stored.
void withFullName(QJsonObject& fields, const QJsonObject& stored = {})
{
    // A save that touches neither name part leaves "full_name" as it came, so a client may also
    // send the full name alone.
    if (!fields.contains(u"first_name") && !fields.contains(u"last_name"))
        return;
    // A part that was sent wins even when empty, because that is how a client clears it. With
    // "Ana" and "Lima" stored and only "last_name": "Souza" sent, the parts are "Ana" and "Souza"
    // and the full name becomes "Ana Souza".
    const auto part = [&](QStringView key) {
        return (fields.contains(key) ? fields.value(key) : stored.value(key)).toString().trimmed();
    };
    const QString joined = part(u"first_name") + QStringLiteral(" ") + part(u"last_name");
    // Trimming the joined text removes the space left over when one of the parts is empty.
    const QString full = joined.trimmed();
    // When both parts are empty, a "full_name" sent beside them is kept. If none was sent, the
    // empty name is written on purpose, so that the callers' check for a required name catches it.
    if (!full.isEmpty() || !fields.contains(u"full_name"))
        fields.insert("full_name", full);
}

// The common answer of create and update. It adds the last visit as the list does, so the client
// can put the returned patient in place of its row.
FakeAnswer savedPatient(const DemoStore& store, const QJsonObject& patient, const char* message, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { "patient", withLastVisit(patient, lastVisits(store)) },
                                { "message", QString::fromUtf8(message) } },
        status);
}

FakeAnswer createPatient(DemoStore& store, const RecordedRequest& request)
{
    std::optional<QJsonObject> fields = savedFields(request);
    if (!fields)
        return DevContext::unprocessable(QStringLiteral("Dados do paciente inválidos."));
    // The name is joined before the check below, since a form that sends only first and last name
    // would otherwise be refused for lacking a full name.
    withFullName(*fields);
    if (fields->value(u"full_name").toString().trimmed().isEmpty()) {
        return DevContext::unprocessable(QStringLiteral("O nome do paciente é obrigatório."),
            QJsonObject { { "full_name", QJsonArray { QStringLiteral("O nome do paciente é obrigatório.") } } });
    }
    // An id sent by the client is dropped, so a create cannot name the id of a patient that
    // already exists.
    fields->remove(QStringLiteral("id"));
    QJsonObject patient = withConsistentStatus(*fields);
    // This test comes after withConsistentStatus, which has already derived a status if only
    // "is_active" was sent. It therefore applies only when neither was sent, and such a patient
    // starts active.
    if (!patient.contains(u"status")) {
        patient.insert("status", "Ativo");
        patient.insert("is_active", true);
    }
    // Tags are always stored as a list, also when the client sent none or something that is not a
    // list.
    if (!patient.value(u"tags").isArray())
        patient.insert("tags", QJsonArray());
    return savedPatient(store, store.create(patientsKey, patient), "Paciente cadastrado.", 201);
}

FakeAnswer updatePatient(DemoStore& store, const RecordedRequest& request)
{
    std::optional<QJsonObject> fields = savedFields(request);
    if (!fields)
        return DevContext::unprocessable(QStringLiteral("Dados do paciente inválidos."));
    // The stored patient is needed before the save, because withFullName fills in the name part
    // that the client did not send.
    const auto stored = store.find(patientsKey, request.params.value(QStringLiteral("id")));
    if (!stored)
        return DevContext::notFound();
    withFullName(*fields, *stored);
    // The name is checked only when this save changes it; an update without any name key is valid.
    // Unlike createPatient, no default status or tags are added here, since that would overwrite
    // stored values the client did not mention.
    if (fields->contains(u"full_name") && fields->value(u"full_name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("O nome do paciente é obrigatório."));
    const auto patient
        = store.update(patientsKey, request.params.value(QStringLiteral("id")), withConsistentStatus(*fields));
    return patient ? savedPatient(store, *patient, "Paciente atualizado.") : DevContext::notFound();
}

// A deleted patient leaves the list but can be restored from the deleted patients.
void movePatientToDeleted(DemoStore& store, QJsonObject patient)
{
    // The patient is passed by value, so the copy survives its removal from the store and can be
    // written to the other collection. It keeps its id, by which restorePatient finds it.
    store.remove(patientsKey, DemoStore::idText(patient.value(u"id")));
    // The request is finished once the patient is deleted; left in, it would come back as still
    // open after a restore.
    patient.remove(QStringLiteral("pending_deletion"));
    // restorePatient takes off exactly the two keys added here. A further key added here has to be
    // removed there too, or it stays on the restored patient.
    patient.insert("merged_into", QJsonValue::Null);
    patient.insert("deleted_at", store.clock().nowText());
    store.create(deletedPatientsKey, patient);
}

// The demo user owns the clinic, so a deletion request is carried out at once; the patient stays
// restorable from the deleted patients.
FakeAnswer deletePatient(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    const std::optional<QJsonObject> patient = store.find(patientsKey, id);
    // An unknown patient is reported before a missing reason, so the client learns first that
    // there is nothing to delete.
    if (!patient)
        return DevContext::notFound();
    if (request.json().toObject().value(u"reason").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o motivo da exclusão."));
    movePatientToDeleted(store, *patient);
    return FakeAnswer::json(QJsonObject { { "executed", true }, { "message", "Paciente excluído." } });
}

// A deletion request has no collection of its own: it sits in the patient's "pending_deletion", so
// the patients are searched for the one carrying this request id. The id in the path is the
// request's, not the patient's.
std::optional<QJsonObject> patientWithDeletionRequest(const DemoStore& store, const QString& requestId)
{
    // Most patients have no pending request and so no request id; an empty id must not be compared
    // with theirs.
    if (requestId.isEmpty())
        return std::nullopt;
    for (const QJsonValue& value : store.all(patientsKey)) {
        const QJsonObject patient = value.toObject();
        if (DemoStore::idText(patient.value(u"pending_deletion").toObject().value(u"id")) == requestId)
            return patient;
    }
    return std::nullopt;
}

// An owner's answer to a deletion someone else asked for: approving deletes the patient as above (still
// restorable), denying only closes the request.
FakeAnswer decideDeletionRequest(DemoStore& store, const RecordedRequest& request, bool approve)
{
    const auto patient = patientWithDeletionRequest(store, request.params.value(QStringLiteral("id")));
    if (!patient)
        return DevContext::notFound();
    const QString id = DemoStore::idText(patient->value(u"id"));
    if (!approve) {
        // Null leaves no request id to find, so a second answer to the same request gets notFound.
        // After an approval the same holds, because the patient has left the collection searched.
        store.update(patientsKey, id, QJsonObject { { "pending_deletion", QJsonValue::Null } });
        return FakeAnswer::empty(204);
    }
    movePatientToDeleted(store, *patient);
    return FakeAnswer::empty(204);
}

FakeAnswer restorePatient(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    std::optional<QJsonObject> deleted = store.find(deletedPatientsKey, id);
    if (!deleted)
        return DevContext::notFound();
    store.remove(deletedPatientsKey, id);
    deleted->remove(QStringLiteral("merged_into"));
    deleted->remove(QStringLiteral("deleted_at"));
    // The id is still in the object, so other records that refer to the patient by id can match it
    // again.
    store.create(patientsKey, *deleted);
    return FakeAnswer::empty();
}

// The active patients born in the request's month, by day; nullopt for a month out of range.
std::optional<QList<QJsonObject>> birthdayPatients(const DemoStore& store, const RecordedRequest& request)
{
    const QDate today = store.clock().today();
    // A missing or non-numeric month reads as 0 and is refused with the other values out of range.
    const int month = request.queryValue(QStringLiteral("month")).toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    QList<QJsonObject> rows;
    for (const QJsonValue& item : store.all(patientsKey)) {
        QJsonObject patient = item.toObject();
        const QDate birth = QDate::fromString(patient.value(u"birth_date").toString(), Qt::ISODate);
        // Patients without a valid birth date are left out. One without an "is_active" key counts
        // as active here.
        if (!birth.isValid() || birth.month() != month || !patient.value(u"is_active").toBool(true))
            continue;
        patient.insert("day", birth.day());
        // Compares day and month only, so someone born on 29 February is marked only in leap
        // years. "day" and "is_today" are added to the copy in the answer, not to the stored
        // patient.
        patient.insert("is_today", birth.month() == today.month() && birth.day() == today.day());
        rows.append(patient);
    }
    // Patients with the same day stay in store order. The year of birth plays no part.
    std::stable_sort(rows.begin(), rows.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return a.value(u"day").toInt() < b.value(u"day").toInt(); });
    return rows;
}

FakeAnswer birthdays(const DemoStore& store, const RecordedRequest& request)
{
    const std::optional<QList<QJsonObject>> rows = birthdayPatients(store, request);
    if (!rows)
        return DevContext::unprocessable(QStringLiteral("Mês inválido."));
    QJsonArray list;
    for (const QJsonObject& row : *rows)
        list.append(row);
    return FakeAnswer::json(QJsonObject { { patientsKey, list } });
}

// Uses the same rows as the birthday list, so file and screen agree. The fields below must keep
// the order of the header line.
FakeAnswer exportBirthdays(const DemoStore& store, const RecordedRequest& request)
{
    const std::optional<QList<QJsonObject>> rows = birthdayPatients(store, request);
    if (!rows)
        return DevContext::unprocessable(QStringLiteral("Mês inválido."));
    QByteArray csv = "dia,nome,telefone,email\n";
    for (const QJsonObject& patient : *rows) {
        csv += QByteArray::number(patient.value(u"day").toInt()) + ','
            + csvField(patient.value(u"full_name").toString()) + ',' + csvField(patient.value(u"phone").toString())
            + ',' + csvField(patient.value(u"email").toString()) + '\n';
    }
    return FakeAnswer::text(csv, 200, "text/csv; charset=utf-8");
}

// The filter-wide status change: the filters arrive in the JSON body under the list's query keys.
FakeAnswer bulkPatientStatus(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString status = body.value(u"status_to").toString();
    // Only the two statuses the filter-wide change knows are accepted, with exact spelling,
    // because "is_active" is derived from the text below.
    if (status != u"Ativo" && status != u"Inativo")
        return DevContext::unprocessable(QStringLiteral("Status inválido."));
    // The filters are put into an otherwise empty request so that matchingPatients reads them as
    // it reads the list's. {"status_to": "Inativo", "tags": ["vip", "retorno"]} becomes tags[]=vip
    // and tags[]=retorno. A body without filters means all patients.
    RecordedRequest filters;
    for (auto it = body.begin(); it != body.end(); ++it) {
        // This is the value to set, not a filter, which is why it has a name different from the
        // "status" filter.
        if (it.key() == u"status_to")
            continue;
        if (it.value().isArray()) {
            // The list reads repeated values under a key ending in "[]", so the suffix is added
            // here for arrays.
            for (const QJsonValue& item : it.value().toArray())
                filters.query.addQueryItem(it.key() + QStringLiteral("[]"), item.toVariant().toString());
        } else {
            filters.query.addQueryItem(it.key(), it.value().toVariant().toString());
        }
    }
    qint64 updated = 0;
    // matchingPatients returns a finished list, so changing the status while looping cannot alter
    // who is selected, even when the filter is on the status itself.
    for (const QJsonObject& patient : matchingPatients(store, filters)) {
        store.update(patientsKey, DemoStore::idText(patient.value(u"id")),
            QJsonObject { { "status", status }, { "is_active", status == u"Ativo" } });
        ++updated;
    }
    return FakeAnswer::json(QJsonObject { { "updated", updated } });
}

// Self-registration links point at the public page on the development service's own origin; the general
// link also names the printable poster the service serves.
QJsonObject registrationLink(const RecordedRequest& request, const QString& type, const QString& token)
{
    // The origin comes from the request's Host header, so the link uses the same address by which
    // the client reached the service.
    const QString origin = QStringLiteral("http://") + QString::fromUtf8(request.header("Host"));
    // Encoding keeps the token a single path segment: a slash in it becomes "%2F".
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(token));
    QJsonObject link { { "type", type }, { "token", token },
        { "url", QString(origin + QStringLiteral("/autocadastro/") + encoded) } };
    if (type == u"general")
        link.insert(
            QStringLiteral("poster_url"), QString(origin + QStringLiteral("/dev/registration-poster/") + encoded));
    return link;
}

FakeAnswer wristband(const DemoStore& store, const RecordedRequest& request)
{
    const auto patient = store.find(patientsKey, request.params.value(QStringLiteral("id")));
    if (!patient)
        return DevContext::notFound();
    // A birth date that cannot be read formats as empty text, so the wristband is still printed
    // with nothing after "Nasc.:".
    const QDate birth = QDate::fromString(patient->value(u"birth_date").toString(), Qt::ISODate);
    const QStringList lines { patient->value(u"full_name").toString(),
        QStringLiteral("Nasc.: ") + birth.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Prontuário: ")
            + DemoStore::idText(patient->value(u"id")) };
    return FakeAnswer::text(wristbandPdf(lines), 200, "application/pdf");
}

// The records of one collection that belong to the request's patient, newest first.
QJsonArray ofPatient(const DemoStore& store, const QString& collection, const RecordedRequest& request)
{
    const QString patientId = request.params.value(QStringLiteral("id"));
    QList<QJsonObject> rows;
    for (const QJsonValue& item : store.all(collection)) {
        // The stored "patient_id" has to be a JSON number: toInteger gives 0 for text, and "0"
        // would not match the path. The handlers here that create records therefore convert the id
        // before storing it.
        if (QString::number(item.toObject().value(u"patient_id").toInteger()) == patientId)
            rows.append(item.toObject());
    }
    // ISO timestamps compare correctly as text. Rows without "created_at" read as empty and come
    // last, and rows with equal times keep store order.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"created_at").toString() > b.value(u"created_at").toString();
    });
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(row);
    return list;
}

// The record "{item}" of the collection when it belongs to the request's patient "{id}".
std::optional<QJsonObject> ownedBy(const DemoStore& store, const QString& collection, const RecordedRequest& request)
{
    const auto record = store.find(collection, request.params.value(QStringLiteral("item")));
    // A record of another patient is treated like an unknown one, so the path's patient and item
    // must belong together. As in ofPatient, "patient_id" must be stored as a number.
    if (!record
        || QString::number(record->value(u"patient_id").toInteger()) != request.params.value(QStringLiteral("id")))
        return std::nullopt;
    return record;
}

// Lets a handler tell an unknown patient, answered with notFound, from a known one who just has no
// records, answered with an empty list.
bool patientExists(const DemoStore& store, const RecordedRequest& request)
{
    return store.find(patientsKey, request.params.value(QStringLiteral("id"))).has_value();
}

// An attachment sent with a record's id shows in that record's own list, as the record page reads it.
void linkAttachmentToRecord(DemoStore& store, const QJsonObject& attachment)
{
    const QString recordId = DemoStore::idText(attachment.value(u"medical_record_id"));
    // An attachment sent without a record id, or with an id that finds no record, stays on its own
    // and nothing is changed.
    const std::optional<QJsonObject> record
        = recordId.isEmpty() ? std::optional<QJsonObject>() : store.find(recordsKey, recordId);
    if (!record)
        return;
    const QString storedFileId = DemoStore::idText(attachment.value(u"stored_file_id"));
    const auto file = store.find(QStringLiteral("stored_files"), storedFileId);
    // The new entry is added to the record's current list and the whole list is written back,
    // because the update replaces the value under "attachments". A record without a list starts
    // from an empty one.
    QJsonArray attachments = record->value(u"attachments").toArray();
    attachments.append(QJsonObject { { "id", attachment.value(u"id") }, { "name", attachment.value(u"file_name") },
        { "mime_type", file ? file->value(u"mime_type") : QJsonValue() }, { "stored_file_id", storedFileId } });
    store.update(recordsKey, recordId, { { "attachments", attachments } });
}

// A new attachment takes its file's type and name and who attached it, as the service would.
void describeAttachedFile(DemoStore& store, const QJsonObject& attachment)
{
    const auto file
        = store.find(QStringLiteral("stored_files"), DemoStore::idText(attachment.value(u"stored_file_id")));
    const auto user = store.find(QStringLiteral("users"), DemoStore::idText(attachment.value(u"user_id")));
    QJsonObject facts;
    if (file) {
        facts.insert("mime_type", file->value(u"mime_type"));
        // A name the client chose is kept; the file's original name only fills an empty one.
        if (attachment.value(u"file_name").toString().isEmpty())
            facts.insert("file_name", file->value(u"original_name"));
    }
    // The user id was set by the create handler from the signed-in user, so the name does not come
    // from what the client claims.
    if (user)
        facts.insert("uploaded_by", user->value(u"name"));
    store.update(attachmentsKey, DemoStore::idText(attachment.value(u"id")), facts);
}

// What the service adds to a record a professional writes: who wrote it, when, and that it may be corrected for
// now (the service's window).
void stampWrittenRecord(DemoStore& store, const QJsonObject& created)
{
    const QJsonValue userId = created.value(u"user_id");
    const auto user = store.find(QStringLiteral("users"), DemoStore::idText(userId));
    // The name from the team list is preferred; the user's own name is used when no member carries
    // that user id.
    const QJsonObject author { { "id", userId },
        { "name", teamMemberName(store, userId, user ? user->value(u"name").toString() : QString()) } };
    // These values are set whatever the client sent. "created_at" is what ofPatient sorts by, and
    // "edits" starts at 0 for recordCorrection to count up.
    QJsonObject stamps { { "created_at", store.clock().nowText() }, { "author", author }, { "edits", 0 },
        { "automatic", false }, { "archived", false }, { "is_legacy", false } };
    // This value and the two below are only defaults: a client that sends its own keeps it, such
    // as a "recorded_at" for a visit written down later.
    if (!created.contains(u"editable"))
        stamps.insert("editable", true);
    if (!created.contains(u"attachments"))
        stamps.insert("attachments", QJsonArray());
    if (!created.contains(u"recorded_at"))
        stamps.insert("recorded_at", store.clock().nowText());
    store.update(recordsKey, DemoStore::idText(created.value(u"id")), stamps);
}

// A correction of a record's text keeps what it said before among its versions and counts it.
QJsonObject recordCorrection(
    const DemoStore& store, const QJsonObject& stored, const QJsonObject& changes, const QJsonObject& user)
{
    // A key counts as changed only if it was sent with a different value, so saving a form again
    // unaltered adds no version.
    const auto changed
        = [&](QStringView key) { return changes.contains(key) && changes.value(key) != stored.value(key); };
    // An empty object tells the update handler that there is nothing to add; changes to other
    // fields are saved without a version.
    if (!changed(u"title") && !changed(u"body"))
        return {};
    QJsonArray versions = stored.value(u"versions").toArray();
    // The stored text goes in, not the new one. With title "Consulta" and 0 edits, an update to
    // "Retorno" adds a version titled "Consulta" and sets "edits" to 1. It has to be worked out
    // before the update overwrites the stored record.
    versions.append(QJsonObject { { "edited_at", store.clock().nowText() },
        { "edited_by", teamMemberName(store, user.value(u"id"), user.value(u"name").toString()) },
        { "title", stored.value(u"title") }, { "body", stored.value(u"body") } });
    return QJsonObject { { "versions", versions }, { "edits", stored.value(u"edits").toInteger() + 1 } };
}

using CollectionUpdate
    = std::function<QJsonObject(const QJsonObject& stored, const QJsonObject& changes, const QJsonObject& user)>;

// List, get, create, update and delete of a collection under "/v1/patients/{id}/" + path; `alsoOnUpdate` gives
// what an update changes besides what was sent.
void onPatientCollection(DevContext& context, const QString& path, const QString& collection, const QString& listKey,
    const QString& itemKey, std::function<void(const QJsonObject&)> afterCreate = {},
    CollectionUpdate alsoOnUpdate = {})
{
    // The handlers outlive this call, so they copy the names and hooks and hold only the store by
    // reference. The store belongs to the context, which has to live as long as the routes.
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/patients/{id}/") + path;
    const QString item = base + QStringLiteral("/{item}");
    context.onAuthed("GET", base, [&store, collection, listKey](const RecordedRequest& r, const QJsonObject&) {
        if (!patientExists(store, r))
            return DevContext::notFound();
        // Archived records leave the list; only the evolution sheet shows them.
        QJsonArray listed;
        // A record without the "archived" key is listed. An archived one can still be read by its
        // id through the route below.
        for (const QJsonValue& item : ofPatient(store, collection, r)) {
            if (!item.toObject().value(u"archived").toBool())
                listed.append(item);
        }
        return FakeAnswer::json(QJsonObject { { listKey, listed } });
    });
    context.onAuthed("GET", item, [&store, collection, itemKey](const RecordedRequest& r, const QJsonObject&) {
        const auto record = ownedBy(store, collection, r);
        return record ? FakeAnswer::json(QJsonObject { { itemKey, *record } }) : DevContext::notFound();
    });
    context.onAuthed(
        "POST", base, [&store, collection, itemKey, afterCreate](const RecordedRequest& r, const QJsonObject& user) {
            if (!patientExists(store, r))
                return DevContext::notFound();
            if (!r.json().isObject())
                return DevContext::unprocessable(QStringLiteral("Dados inválidos."));
            QJsonObject record = r.json().toObject();
            record.remove(QStringLiteral("id"));
            // Patient and author are set after the body is read, so the path and the signed-in
            // user override whatever the client sent. The id is stored as a number, which
            // ofPatient and ownedBy rely on.
            record.insert("patient_id", r.params.value(QStringLiteral("id")).toLongLong());
            record.insert("user_id", user.value(u"id"));
            const QJsonObject created = store.create(collection, record);
            // The hook runs after the create because it needs the new record's id to update it.
            if (afterCreate)
                afterCreate(created);
            // As stored, with what the hook added.
            return FakeAnswer::json(
                QJsonObject {
                    { itemKey, store.find(collection, DemoStore::idText(created.value(u"id"))).value_or(created) } },
                201);
        });
    context.onAuthed(
        "PUT", item, [&store, collection, itemKey, alsoOnUpdate](const RecordedRequest& r, const QJsonObject& user) {
            const auto stored = ownedBy(store, collection, r);
            if (!stored)
                return DevContext::notFound();
            QJsonObject changes = r.json().toObject();
            // The owner is taken out of the changes, so an update cannot move a record to another
            // patient.
            changes.remove(QStringLiteral("patient_id"));
            // The hook sees the record as it was before the update. What it returns is merged over
            // the client's values, so on a correction a sent "edits" or "versions" gives way to
            // the computed one.
            const QJsonObject also = alsoOnUpdate ? alsoOnUpdate(*stored, changes, user) : QJsonObject();
            for (auto it = also.begin(); it != also.end(); ++it)
                changes.insert(it.key(), it.value());
            const auto record = store.update(collection, r.params.value(QStringLiteral("item")), changes);
            // The record was found a few steps above in the same handler, which is why the
            // update's result is read without another check.
            return FakeAnswer::json(QJsonObject { { itemKey, *record } });
        });
    context.onAuthed("DELETE", item, [&store, collection](const RecordedRequest& r, const QJsonObject&) {
        if (!ownedBy(store, collection, r))
            return DevContext::notFound();
        store.remove(collection, r.params.value(QStringLiteral("item")));
        return FakeAnswer::empty(204);
    });
}

// Only the list of a collection under "/v1/patients/{id}/" + path: what the record page reads.
void onPatientList(DevContext& context, const QString& path, const QString& collection, const QString& listKey)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/") + path,
        [&store, collection, listKey](const RecordedRequest& r, const QJsonObject&) {
            // Unlike the list in onPatientCollection, this one does not leave out archived
            // entries.
            return patientExists(store, r)
                ? FakeAnswer::json(QJsonObject { { listKey, ofPatient(store, collection, r) } })
                : DevContext::notFound();
        });
}

// The demo has no patient app: the invitation goes by the patient's WhatsApp, else by e-mail, else it
// is left to the clinic to pass the link on.
FakeAnswer appInvite(const DemoStore& store, const RecordedRequest& request)
{
    const auto patient = store.find(patientsKey, request.params.value(QStringLiteral("id")));
    if (!patient)
        return DevContext::notFound();
    const bool whatsapp = !patient->value(u"whatsapp").toString().isEmpty();
    const bool email = !patient->value(u"email").toString().isEmpty();
    const QString link
        = QStringLiteral("https://app.example.com/convite/demo-") + request.params.value(QStringLiteral("id"));
    // WhatsApp wins when both contacts exist. With neither, the channel still reads "email", so
    // the client has to go by "sent", which is then false.
    const QString channel = whatsapp ? QStringLiteral("whatsapp") : QStringLiteral("email");
    return FakeAnswer::json(QJsonObject { { "link", link }, { "sent", whatsapp || email }, { "channel", channel } });
}

// Vitals read from the notes: the demo keeps one record per patient; a patient without one has none.
FakeAnswer recordVitals(const DemoStore& store, const RecordedRequest& request)
{
    if (!patientExists(store, request))
        return DevContext::notFound();
    // Vitals are stored under the patient's own id, so that id is the lookup key and is taken off
    // before answering.
    QJsonObject vitals = store.find(QStringLiteral("patient_vitals"), request.params.value(QStringLiteral("id")))
                             .value_or(QJsonObject {});
    vitals.remove(QStringLiteral("id"));
    // Each of these series is present as a list, empty if nothing was measured, so the client need
    // not handle missing keys.
    for (const char* key : { "weight", "blood_pressure", "pain", "hba1c", "glucose", "vitamin_d", "tsh" }) {
        if (!vitals.value(QLatin1String(key)).isArray())
            vitals.insert(QLatin1String(key), QJsonArray());
    }
    return FakeAnswer::json(vitals);
}

// Health data shared from the phone: the series of the asked metric over the asked number of days.
FakeAnswer patientHealth(const DemoStore& store, const RecordedRequest& request)
{
    if (!patientExists(store, request))
        return DevContext::notFound();
    const QJsonObject shared = store.find(QStringLiteral("patient_health"), request.params.value(QStringLiteral("id")))
                                   .value_or(QJsonObject {});
    // A missing, zero or negative number of days becomes 1, which means today only.
    const qint64 days = std::max<qint64>(1, request.queryValue(QStringLiteral("days")).toLongLong());
    const QJsonArray all
        = shared.value(u"series_by_type").toObject().value(request.queryValue(QStringLiteral("type"))).toArray();
    // Today counts as one of the days, hence the minus one: 7 days on 2024-05-10 start at
    // 2024-05-04.
    const QDate from = store.clock().today().addDays(-(days - 1));
    QJsonArray series;
    for (const QJsonValue& point : all) {
        // A point whose date cannot be read is dropped, as an invalid date compares lower than any
        // valid one. Only the series is narrowed; "latest" and "types" are returned whole.
        if (QDate::fromString(point.toObject().value(u"date").toString(), Qt::ISODate) >= from)
            series.append(point);
    }
    return FakeAnswer::json(QJsonObject { { "latest", shared.value(u"latest").toObject() },
        { "types", shared.value(u"types").toObject() }, { "series", series } });
}

// The patient's personal link to a published form; the slug goes into the address as one segment.
FakeAnswer formLink(const DemoStore& store, const RecordedRequest& request)
{
    const auto patient = store.find(patientsKey, request.params.value(QStringLiteral("id")));
    const auto form
        = store.find(QStringLiteral("marketing_forms"), request.json().toObject().value(u"form_id").toString());
    if (!patient || !form)
        return DevContext::notFound();
    // A form without a public slug is addressed by its id instead.
    const QString slug = QString::fromLatin1(
        QUrl::toPercentEncoding(form->value(u"public_slug").toString(form->value(u"id").toString())));
    const QString url = QStringLiteral("https://app.example.com/f/") + slug + QStringLiteral("?p=")
        + request.params.value(QStringLiteral("id"));
    const QJsonObject person { { "name", patient->value(u"full_name") }, { "phone", patient->value(u"phone") } };
    const QJsonObject named { { "name", form->value(u"name") } };
    return FakeAnswer::json(QJsonObject { { "url", url }, { "patient", person }, { "form", named } });
}

// A send, by the concierge or recorded by the client, becomes a row of the patient's forms.
FakeAnswer recordFormSend(DemoStore& store, const RecordedRequest& request, const QString& status)
{
    const auto form
        = store.find(QStringLiteral("marketing_forms"), request.json().toObject().value(u"form_id").toString());
    if (!patientExists(store, request) || !form)
        return DevContext::notFound();
    // The row is what the "formularios" list reads. It needs a numeric "patient_id" to be found by
    // ofPatient and a "created_at" to take its place in the order; "completed_at" is null because
    // nothing has been filled in yet.
    store.create(QStringLiteral("patient_formularios"),
        QJsonObject { { "patient_id", request.params.value(QStringLiteral("id")).toLongLong() },
            { "form_name", form->value(u"name") }, { "status", status }, { "sent_at", store.clock().nowText() },
            { "created_at", store.clock().nowText() }, { "completed_at", QJsonValue::Null } });
    return FakeAnswer::json(QJsonObject { { "status", "sent" }, { "message", "Formulário enviado pelo WhatsApp." } });
}

} // namespace

// Gives code outside this file the same reading of a save request, since savedFields itself is
// local to this file.
std::optional<QJsonObject> patientFieldsOfSave(const RecordedRequest& request) { return savedFields(request); }

void registerClinicalRoutes(DevContext& context)
{
    // The area's data is loaded before addRecordedLastVisits works on the store and before any
    // route here can read it.
    context.loadArea(QStringLiteral("clinical"));
    DemoStore& store = context.store();
    addRecordedLastVisits(store);
    context.onAuthed(
        "GET", QStringLiteral("/v1/patients/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto patient = store.find(patientsKey, r.params.value(QStringLiteral("id")));
            return patient ? FakeAnswer::json(QJsonObject { { "patient", withLastVisit(*patient, lastVisits(store)) } })
                           : DevContext::notFound();
        });
    context.onAuthed("GET", QStringLiteral("/v1/patients"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return listPatients(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patients/export"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return exportPatients(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/bulk-status"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return bulkPatientStatus(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patients/registration-links/general"),
        [](const RecordedRequest& r, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject {
                { "link", registrationLink(r, QStringLiteral("general"), QStringLiteral("clinica-demo")) } });
        });
    // Registered on the server directly rather than through onAuthed, so the handler gets no
    // signed-in user. The token is not looked at; every one leads to the same page.
    context.server().on("GET", QStringLiteral("/dev/registration-poster/{token}"), [](const RecordedRequest&) {
        const QString page = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Autocadastro</title>"
                                            "<h1>Faça seu cadastro</h1><p>Aponte a câmera para o QR no balcão.</p>");
        return FakeAnswer::text(page.toUtf8(), 200, "text/html; charset=utf-8");
    });
    context.onAuthed("POST", QStringLiteral("/v1/patients/registration-links"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonValue patient = r.json().toObject().value(u"patient");
            if (!patient.isObject())
                return DevContext::unprocessable(QStringLiteral("Dados do paciente inválidos."));
            // Without an id the link carries the data typed so far for a patient not registered yet.
            const QJsonObject typed = patient.toObject();
            if (!typed.contains(u"id")) {
                QJsonObject link = registrationLink(r, QStringLiteral("individual"), QStringLiteral("pre-cadastro"));
                // Trimming after the join removes the extra space when only one of the two names
                // has been typed.
                const QString name
                    = QStringList { typed.value(u"first_name").toString(), typed.value(u"last_name").toString() }
                          .join(u' ')
                          .trimmed();
                link.insert(QStringLiteral("patient"),
                    QJsonObject { { "full_name", name }, { "phone", typed.value(u"phone").toString() } });
                return FakeAnswer::json(QJsonObject { { "link", link } }, 201);
            }
            const QString id = DemoStore::idText(typed.value(u"id"));
            // With an id, name and phone come from the stored patient and not from what was sent
            // along, so the link describes the patient as registered.
            const auto stored = store.find(patientsKey, id);
            if (!stored)
                return DevContext::notFound();
            QJsonObject link = registrationLink(r, QStringLiteral("individual"), QStringLiteral("paciente-") + id);
            link.insert(QStringLiteral("patient"),
                QJsonObject {
                    { "id", id }, { "full_name", stored->value(u"full_name") }, { "phone", stored->value(u"phone") } });
            return FakeAnswer::json(QJsonObject { { "link", link } }, 201);
        });
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/wristband-pdf"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return wristband(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/import"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return importPatientSheet(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createPatient(store, r); });
    context.onAuthed("PUT", QStringLiteral("/v1/patients/{id}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return updatePatient(store, r); });
    // A multipart save with files is a POST that carries "_method" = "PUT".
    context.onAuthed(
        "POST", QStringLiteral("/v1/patients/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Without the override part this is a plain POST to an existing patient, which is
            // refused; with it, the form takes the same way as a PUT.
            if (!isMultipartPut(r))
                return FakeAnswer::json(QJsonObject { { "message", "Método não permitido." } }, 405);
            return updatePatient(store, r);
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/deletion-requests"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return deletePatient(store, r); });
    // Registers two routes, one ending in "approve" and one in "deny". The flag is copied into the
    // handler, since the loop variable is gone by the time a request arrives.
    for (const bool approve : { true, false })
        context.onAuthed("POST",
            QStringLiteral("/v1/patient-deletion-requests/{id}/") + (approve ? u"approve" : u"deny"),
            [&store, approve](
                const RecordedRequest& r, const QJsonObject&) { return decideDeletionRequest(store, r, approve); });
    context.onAuthed("POST", QStringLiteral("/v1/deleted-patients/{id}/restore"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return restorePatient(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patients/birthdays"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return birthdays(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patients/birthdays/export"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return exportBirthdays(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/app-invite"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return appInvite(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/record-vitals"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return recordVitals(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/health"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return patientHealth(store, r); });
    onPatientList(
        context, QStringLiteral("formularios"), QStringLiteral("patient_formularios"), QStringLiteral("formularios"));
    // The filled form as a PDF: its name and the chosen print template, for the patient it belongs to.
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/formularios/{formulario}/pdf"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto send
                = store.find(QStringLiteral("patient_formularios"), r.params.value(QStringLiteral("formulario")));
            // The form is looked up by its own id alone, so its patient has to be compared with
            // the path; otherwise another patient's form could be opened here.
            if (!send || DemoStore::idText(send->value(u"patient_id")) != r.params.value(QStringLiteral("id")))
                return DevContext::notFound();
            const QString templateId = r.queryValue(QStringLiteral("print_template_id"));
            // The template is optional. With template 3 the title is the form's name followed by "
            // - modelo 3", without one it is the name alone.
            return pdfAnswer(send->value(u"form_name").toString()
                + (templateId.isEmpty() ? QString() : QStringLiteral(" - modelo ") + templateId));
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/form-links"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return formLink(store, r); });
    context.onAuthed(
        "POST", QStringLiteral("/v1/patients/{id}/form-sends"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return recordFormSend(store, r, QStringLiteral("sent"));
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/form-deliveries"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // Stores the same kind of row as "form-sends" but answers a success without a body.
            // Any other answer, such as notFound, is passed on as it is.
            const FakeAnswer answer = recordFormSend(store, r, QStringLiteral("sent"));
            return answer.status == 200 ? FakeAnswer::empty(204) : answer;
        });
    onPatientList(context, QStringLiteral("timeline"), QStringLiteral("patient_timeline"), QStringLiteral("events"));
    context.onAuthed("GET", QStringLiteral("/v1/patients/{id}/appointments"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            return patientExists(store, r) ? FakeAnswer::json(QJsonObject {
                       { "appointments", patientAppointments(store, r.params.value(QStringLiteral("id"))) } })
                                           : DevContext::notFound();
        });
    onPatientList(context, QStringLiteral("budgets"), QStringLiteral("patient_budgets"), QStringLiteral("budgets"));
    registerClinicalPhotoRoutes(context);

    // Records use both hooks: one stamps author and time after a create, the other adds the
    // version history on an update.
    onPatientCollection(
        context, QStringLiteral("medical-records"), recordsKey, QStringLiteral("records"), QStringLiteral("record"),
        [&store](const QJsonObject& created) { stampWrittenRecord(store, created); },
        [&store](const QJsonObject& stored, const QJsonObject& changes, const QJsonObject& user) {
            return recordCorrection(store, stored, changes, user);
        });
    // Attachments have only a hook after the create, so an update stores just what the client
    // sends.
    onPatientCollection(context, QStringLiteral("attachments"), attachmentsKey, attachmentsKey,
        QStringLiteral("attachment"), [&store](const QJsonObject& created) {
            describeAttachedFile(store, created);
            linkAttachmentToRecord(store, created);
        });
    // Filing an attachment as an exam result: the exam tag is required.
    context.onAuthed("PUT", QStringLiteral("/v1/patients/{id}/attachments/{item}/exam"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!ownedBy(store, attachmentsKey, r))
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            // The check comes before anything is stored, so a refused request leaves the
            // attachment as it was.
            if (DemoStore::idText(body.value(u"exam_tag_id")).isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe o exame."));
            QJsonObject filed { { "exam_tag_id", body.value(u"exam_tag_id") } };
            // A retag keeps the result's request and text.
            for (const char* key : { "exam_request_id", "result_text" }) {
                // Only keys that were sent are written. One sent as null is still stored and so
                // clears the old value.
                if (body.contains(QLatin1String(key)))
                    filed.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
            store.update(attachmentsKey, r.params.value(QStringLiteral("item")), filed);
            return FakeAnswer::empty(204);
        });
}

// Members are searched by "user_id", the account they belong to, not by their own id. Both sides
// are compared as text, so a stored number 3 matches "3". The first match wins, and the fallback
// is returned only when there is none.
QString teamMemberName(const DemoStore& store, const QJsonValue& userId, const QString& fallback)
{
    for (const QJsonValue& value : store.all(QStringLiteral("members"))) {
        if (DemoStore::idText(value.toObject().value(u"user_id")) == DemoStore::idText(userId))
            return value.toObject().value(u"name").toString();
    }
    return fallback;
}

} // namespace oravela::dev
