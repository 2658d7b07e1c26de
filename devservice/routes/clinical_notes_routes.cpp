/*
 * Answers requests about a patient's record sheet, about who may read or write records, and about
 * the saved layouts of a report, reading and writing one shared store. The routes registered at
 * the end pass the request to a helper or handle it in place. Access is kept in two separate
 * collections, one by team member and one by patient, and neither is derived from the other.
 * Patient access and layouts are saved by trying an update first and creating the record if there
 * was none, whereas a member's level can only be changed on an existing member.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

// The tag's name wins over the record type, and a type other than the two named here falls back to
// "Nota".
QString sheetCategory(const QJsonObject& record)
{
    const QString tag = record.value("tag").toObject().value("name").toString();
    if (!tag.isEmpty())
        return tag;
    const QString type = record.value("record_type").toString();
    return type == u"evolution" ? QStringLiteral("Evolução")
        : type == u"anamnesis"  ? QStringLiteral("Anamnese")
                                : QStringLiteral("Nota");
}

// Shapes a stored note as a sheet row. A note that does not say whether it is editable counts as
// editable, while missing archived and automatic flags count as false. The time is recorded_at, or
// created_at when that is not text, and the excerpt is the whole body, uncut.
QJsonObject sheetRowOf(const QJsonObject& record)
{
    return { { "record_id", record.value("id") }, { "kind", "evolucao" },
        { "editable", record.value("editable").toBool(true) }, { "archived", record.value("archived").toBool() },
        { "automatic", record.value("automatic").toBool() },
        { "occurred_at", record.value("recorded_at").toString(record.value("created_at").toString()) },
        { "author", record.value("author").toObject().value("name") }, { "category", sheetCategory(record) },
        { "title", record.value("title") }, { "excerpt", record.value("body") },
        { "attachments", record.value("attachments").toArray() } };
}

// The patient's notes (archived ones on request), then the other events of the sources asked for.
FakeAnswer medicalRecordSheet(const DemoStore& store, const RecordedRequest& r)
{
    const QString patientId = r.params.value("id");
    // Only the exact value "1" brings in archived notes.
    const bool withArchived = r.queryValue("include_archived") == u"1";
    const QStringList sources = r.queryValues("sources[]");
    QJsonArray rows;
    for (const QJsonValue& item : store.all("medical_records")) {
        const QJsonObject record = item.toObject();
        if (DemoStore::idText(record.value("patient_id")) == patientId
            && (withArchived || !record.value("archived").toBool()))
            rows.append(sheetRowOf(record));
    }
    // Events are added only for the kinds listed in the request, so with no sources the sheet
    // holds notes alone. They follow the notes in store order; the two groups are not merged by
    // date.
    for (const QJsonValue& item : store.all("sheet_events")) {
        QJsonObject event = item.toObject();
        if (DemoStore::idText(event.value("patient_id")) != patientId
            || !sources.contains(event.value("kind").toString()))
            continue;
        event.remove("id");
        event.remove("patient_id");
        rows.append(event);
    }
    return FakeAnswer::json(QJsonObject { { "rows", rows } });
}

// A member's record access as the service answers it: the own level wins over the profile's default.
QJsonObject recordAccessOf(QJsonObject member)
{
    // An empty level means the member has none of their own, so the profile decides. With
    // profile_write true and a level of "read", the member can read but not write; an owner gets
    // both even with "none".
    const QString level = member.value("level").toString();
    const bool read = level.isEmpty() ? member.value("profile_read").toBool() : level != u"none";
    const bool write = level.isEmpty() ? member.value("profile_write").toBool() : level == u"write";
    const bool owner = member.value("role").toString() == u"owner";
    member.insert("effective_read", owner || read);
    member.insert("effective_write", owner || write);
    // The profile defaults are only inputs to the result, so they are left out of the answer.
    member.remove("profile_read");
    member.remove("profile_write");
    return member;
}

FakeAnswer setRecordAccess(DemoStore& store, const RecordedRequest& r)
{
    const QJsonValue level = r.json().toObject().value("level");
    static const QStringList levels { "none", "read", "write" };
    // Null is accepted and clears the member's own level, returning them to the profile's default.
    // A body without the key is refused, because a missing value is not null and its text is
    // empty.
    if (!level.isNull() && !levels.contains(level.toString()))
        return DevContext::unprocessable(QStringLiteral("Nível de acesso inválido."));
    const auto member = store.find("record_access", r.params.value("id"));
    if (!member)
        return DevContext::notFound();
    // recordAccessOf() ignores an owner's level, so a saved one would have no effect.
    if (member->value("role").toString() == u"owner")
        return FakeAnswer::json(QJsonObject { { "message", "O proprietário sempre tem acesso total." } }, 403);
    store.update("record_access", r.params.value("id"), { { "level", level } });
    return FakeAnswer::empty(204);
}

// Who sees one patient's record; a patient without an entry is seen by the whole team.
QJsonObject patientRecordAccess(const DemoStore& store, const QString& patientId)
{
    // The default has the same two fields as a stored entry, so the client reads both cases alike.
    QJsonObject access
        = store.find("patient_record_access", patientId)
              .value_or(QJsonObject { { "exclusive_to_user_id", QJsonValue() }, { "shared_user_ids", QJsonArray() } });
    access.remove("id");
    return access;
}

FakeAnswer savePatientRecordAccess(DemoStore& store, const RecordedRequest& r)
{
    const QString patientId = r.params.value("id");
    const QJsonObject body = r.json().toObject();
    // The shared list has meaning only beside an exclusive user, so a null one empties it whatever
    // was sent.
    const QJsonObject changes { { "exclusive_to_user_id", body.value("exclusive_to_user_id") },
        { "shared_user_ids",
            body.value("exclusive_to_user_id").isNull() ? QJsonArray() : body.value("shared_user_ids").toArray() } };
    // A patient's first save finds nothing to update. The record is then created under the
    // patient's own id, which is how patientRecordAccess() looks it up.
    if (!store.update("patient_record_access", patientId, changes)) {
        QJsonObject record = changes;
        record.insert("id", patientId.toLongLong());
        store.create("patient_record_access", record);
    }
    // Read back through the same function as the GET route, so both answer in the same form.
    return FakeAnswer::json(patientRecordAccess(store, patientId));
}

} // namespace

void registerClinicalNotesRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/patients/{id}/medical-records-sheet",
        [&store](const RecordedRequest& r, const QJsonObject&) { return medicalRecordSheet(store, r); });
    context.onAuthed("GET", "/v1/medical-records/access", [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray members;
        for (const QJsonValue& item : store.all("record_access"))
            members.append(recordAccessOf(item.toObject()));
        return FakeAnswer::json(QJsonObject { { "members", members } });
    });
    context.onAuthed("PUT", "/v1/medical-records/access/{id}",
        [&store](const RecordedRequest& r, const QJsonObject&) { return setRecordAccess(store, r); });
    // The treatment plan report's layouts; a save replaces the options of the layout it names.
    context.onAuthed("GET", "/v1/treatment-plans/report-options", [&store](const RecordedRequest&, const QJsonObject&) {
        // Sent as an object keyed by layout id, so a layout never saved is simply absent.
        QJsonObject layouts;
        for (const QJsonValue& item : store.all("report_layouts"))
            layouts.insert(DemoStore::idText(item.toObject().value("id")), item.toObject().value("options"));
        return FakeAnswer::json(QJsonObject { { "layouts", layouts } });
    });
    context.onAuthed(
        "PUT", "/v1/treatment-plans/report-options", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            const QString layout = body.value("layout").toString();
            if (layout != u"patient" && layout != u"internal")
                return DevContext::unprocessable(QStringLiteral("Layout inválido."));
            // Options that are missing or not an object are saved as an empty object, which clears
            // the earlier ones.
            const QJsonObject changes { { "options", body.value("options").toObject() } };
            // The layout's name serves as its record id, which keeps one record for each of the
            // two accepted names.
            if (!store.update("report_layouts", layout, changes))
                store.create(
                    "report_layouts", QJsonObject { { "id", layout }, { "options", changes.value("options") } });
            return FakeAnswer::json(QJsonObject { { "layout", layout }, { "options", changes.value("options") } });
        });
    // Unlike the member routes, the id here is the patient's, and one with no saved entry gets the
    // default instead of not found.
    context.onAuthed("GET", "/v1/patients/{id}/record-access", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(patientRecordAccess(store, r.params.value("id")));
    });
    context.onAuthed("PUT", "/v1/patients/{id}/record-access",
        [&store](const RecordedRequest& r, const QJsonObject&) { return savePatientRecordAccess(store, r); });
}

} // namespace oravela::dev
