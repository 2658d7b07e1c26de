// A patient's diary. Notes are kept in `clinical/patient_diary.json`, each with its patient; a new one is
// signed by the user who wrote it. The diary's financial dialog starts the patient's automated collection:
// one runs at most per patient and type, and starting it again answers `already_active`.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString diaryKey = QStringLiteral("patient_diary");
const QString automationsKey = QStringLiteral("patient_automations");

// A stored record counts as running; no end date or state is looked at. `patientId` is compared
// directly with the result of `idText`, so callers must pass the id as text, as the route
// parameter is.
std::optional<QJsonObject> runningAutomation(const DemoStore& store, const QString& patientId, const QString& type)
{
    for (const QJsonValue& value : store.all(automationsKey)) {
        const QJsonObject automation = value.toObject();
        if (DemoStore::idText(automation.value(u"patient_id")) == patientId
            && automation.value(u"type").toString() == type)
            return automation;
    }
    return std::nullopt;
}

void servePatientAutomations(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/patients/{id}/automations"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // When nothing runs, the answer is still a normal one, with `automation` set to null,
            // so the client need not treat it as an error.
            const auto running
                = runningAutomation(store, r.params.value(QStringLiteral("id")), r.queryValue(QStringLiteral("type")));
            return FakeAnswer::json(QJsonObject { { "automation", running ? QJsonValue(*running) : QJsonValue() } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/automations"),
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            const QString patientId = r.params.value(QStringLiteral("id"));
            const QString type = r.json().toObject().value(u"type").toString();
            // Checked before the search and the creation, so no automation is stored without a
            // type.
            if (type.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe o tipo de automação."));
            // This lookup before `create` is what keeps a single record per patient and type. A
            // repeated start gets the existing record unchanged, with the default status instead
            // of 201.
            if (const auto running = runningAutomation(store, patientId, type))
                return FakeAnswer::json(QJsonObject { { "automation", *running }, { "already_active", true } });
            // The starter's name comes from the signed-in user, not from the request. The record
            // begins at attempt 1 of 4.
            const QJsonObject started = store.create(automationsKey,
                { { "patient_id", patientId }, { "type", type }, { "started_at", store.clock().nowText() },
                    { "started_by", QJsonObject { { "name", user.value(u"name") } } }, { "attempt_number", 1 },
                    { "max_attempts", 4 } });
            return FakeAnswer::json(QJsonObject { { "automation", started }, { "already_active", false } }, 201);
        });
}

// Finds the note by its own id, then checks that it belongs to the patient in the path. Note 5 of
// patient 2 requested under patient 3 gives no value, just like a note that does not exist, and
// callers answer 404 to both.
std::optional<QJsonObject> diaryNoteOf(const DemoStore& store, const RecordedRequest& request)
{
    const auto note = store.find(diaryKey, request.params.value(QStringLiteral("note")));
    if (!note || DemoStore::idText(note->value(u"patient_id")) != request.params.value(QStringLiteral("id")))
        return std::nullopt;
    return note;
}

} // namespace

void registerPatientDiaryRoutes(DevContext& context)
{
    servePatientAutomations(context);
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/patients/{id}/diary"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Notes are returned in store order; a patient without notes, or an unknown one, gets
            // an empty list.
            QJsonArray notes;
            for (const QJsonValue& note : store.all(diaryKey)) {
                if (DemoStore::idText(note.toObject().value(u"patient_id")) == r.params.value(QStringLiteral("id")))
                    notes.append(note);
            }
            return FakeAnswer::json(QJsonObject { { "entries", notes } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/patients/{id}/diary"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            // Trimmed before the test, so a note of only spaces or line breaks is refused.
            const QString body = r.json().toObject().value(u"body").toString().trimmed();
            if (body.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Escreva a anotação."));
            // Author and time are set here from the signed-in user and the store's clock; values
            // for them in the body are ignored.
            const QJsonObject note = store.create(diaryKey,
                { { "patient_id", r.params.value(QStringLiteral("id")) }, { "body", body },
                    { "created_at", store.clock().nowText() }, { "is_favorite", false },
                    { "author", QJsonObject { { "name", user.value(u"name") } } } });
            return FakeAnswer::json(QJsonObject { { "entry", note } }, 201);
        });
    context.onAuthed("PUT", QStringLiteral("/v1/patients/{id}/diary/{note}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto note = diaryNoteOf(store, r);
            if (!note)
                return DevContext::notFound();
            // Only the two fields below can be changed. Anything else in the body, such as
            // `author` or `patient_id`, is dropped.
            QJsonObject changes;
            const QJsonObject body = r.json().toObject();
            // Requires a real boolean, so a missing field or a text value leaves the mark as it
            // was.
            if (body.value(u"is_favorite").isBool())
                changes.insert("is_favorite", body.value(u"is_favorite"));
            // Unlike on creation, a blank text is not refused here: it is skipped and the old text
            // stays. A request with a blank body and `is_favorite` true changes only the mark.
            if (body.value(u"body").isString() && !body.value(u"body").toString().trimmed().isEmpty())
                changes.insert("body", body.value(u"body").toString().trimmed());
            // `changes` may be empty at this point. If the update gives nothing back, the note
            // read above is answered instead.
            const auto stored = store.update(diaryKey, DemoStore::idText(note->value(u"id")), changes);
            return FakeAnswer::json(QJsonObject { { "entry", stored.value_or(*note) } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/patients/{id}/diary/{note}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The check on the patient has to come before the removal; otherwise a note could be
            // deleted through another patient's path.
            const auto note = diaryNoteOf(store, r);
            if (!note)
                return DevContext::notFound();
            store.remove(diaryKey, DemoStore::idText(note->value(u"id")));
            return FakeAnswer::empty(204);
        });
}

} // namespace oravela::dev
