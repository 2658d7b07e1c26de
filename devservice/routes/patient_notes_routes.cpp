// The staff's notes on a patient, kept in `clinical/patient_notes.json`, filtered by tag, author and period. The
// list answers the archived count whatever is shown; only the writer may edit or delete a note (`can_edit`).

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString notesKey = QStringLiteral("patient_notes");

// A note is found only under its own patient: the right note id with another patient's id in the
// path gives nothing, and the caller answers not found.
std::optional<QJsonObject> patientNoteOf(const DemoStore& store, const RecordedRequest& request)
{
    const auto note = store.find(notesKey, request.params.value(QStringLiteral("note")));
    if (!note || DemoStore::idText(note->value(u"patient_id")) != request.params.value(QStringLiteral("id")))
        return std::nullopt;
    return note;
}

// `can_edit` depends on who is asking, so it is worked out on a copy for each answer and never
// belongs in the store. The change and removal routes use the same result as their permission
// test, which keeps the flag the client sees and the rule the service applies in step.
QJsonObject shownNote(QJsonObject note, const QJsonObject& user)
{
    note.insert("can_edit", DemoStore::idText(note.value(u"author_id")) == DemoStore::idText(user.value(u"id")));
    return note;
}

// A filter that is missing or empty lets every note through, and those given must all match.
bool noteMatches(const QJsonObject& note, const RecordedRequest& r)
{
    const QString tag = r.queryValue(QStringLiteral("tag_id"));
    if (!tag.isEmpty() && DemoStore::idText(note.value(u"tag").toObject().value(u"id")) != tag)
        return false;
    const QString author = r.queryValue(QStringLiteral("author_id"));
    if (!author.isEmpty() && DemoStore::idText(note.value(u"author_id")) != author)
        return false;
    // The period's days, both included, against the day written at the start of `created_at`.
    const QString day = note.value(u"created_at").toString().left(10);
    const QString from = r.queryValue(QStringLiteral("from"));
    const QString to = r.queryValue(QStringLiteral("to"));
    // Comparing as text works because year, month and day are written in that order with leading
    // zeros: day 09 sorts before day 10. `from` and `to` must have the same form. With both set to
    // one day, that day's notes are shown.
    return (from.isEmpty() || day >= from) && (to.isEmpty() || day <= to);
}

std::optional<QJsonValue> noteTag(const DemoStore& store, const QJsonValue& tagId)
{
    // A note written without a tag leaves the key out.
    if (tagId.isNull() || tagId.isUndefined())
        return QJsonValue();
    // There are three outcomes: a JSON null for no tag, an empty optional for an id that isn't in
    // the store, and the tag itself. Callers refuse only the empty optional.
    const auto tag = store.find(QStringLiteral("medical_record_tags"), DemoStore::idText(tagId));
    if (!tag)
        return std::nullopt;
    // The name is copied into the note, so renaming the tag later doesn't change the notes already
    // written.
    return QJsonObject { { "id", DemoStore::idText(tag->value(u"id")) }, { "name", tag->value(u"name") } };
}

} // namespace

void registerPatientNotesRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/patients/{id}/notes"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            // Only the exact text `1` counts; `true` leaves the archived notes out.
            const bool withArchived = r.queryValue(QStringLiteral("include_archived")) == QStringLiteral("1");
            QJsonArray notes;
            int archived = 0;
            for (const QJsonValue& value : store.all(notesKey)) {
                const QJsonObject note = value.toObject();
                if (DemoStore::idText(note.value(u"patient_id")) != r.params.value(QStringLiteral("id")))
                    continue;
                // A missing key reads as undefined, which isn't null, so contains() is needed to
                // keep notes without `archived_at` from counting as archived.
                const bool isArchived = !note.value(u"archived_at").isNull() && note.contains(u"archived_at");
                // Counted before the filters are applied. With five notes of which two are
                // archived, the count is 2 even if a tag filter shows none.
                archived += isArchived ? 1 : 0;
                if ((isArchived && !withArchived) || !noteMatches(note, r))
                    continue;
                notes.append(shownNote(note, user));
            }
            return FakeAnswer::json(QJsonObject { { "notes", notes }, { "archived_count", archived } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/patients/{id}/notes"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            const QJsonObject body = r.json().toObject();
            // The tag is settled before anything is created, so an unknown one leaves no note
            // behind.
            const auto tag = noteTag(store, body.value(u"tag_id"));
            if (!tag)
                return DevContext::unprocessable(QStringLiteral("Tag desconhecida."));
            // The author comes from the signed-in user and not from the body; `author_id` is what
            // later decides who may edit. The null `archived_at` marks the note as active.
            const QJsonObject note = store.create(notesKey,
                { { "patient_id", r.params.value(QStringLiteral("id")) }, { "body", body.value(u"body").toString() },
                    { "color", body.value(u"color") }, { "tag", *tag }, { "is_pinned", false },
                    { "archived_at", QJsonValue() }, { "created_at", store.clock().nowText() },
                    { "author_id", user.value(u"id") }, { "author_name", user.value(u"name") } });
            return FakeAnswer::json(QJsonObject { { "note", shownNote(note, user) } }, 201);
        });
    context.onAuthed("PUT", QStringLiteral("/v1/patients/{id}/notes/{note}"),
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            const auto note = patientNoteOf(store, r);
            if (!note)
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            // Pinning and archiving are open to any user, while text, color and tag belong to the
            // writer. A colleague who sends only `is_pinned` gets through; with `color` added, the
            // whole request is refused and the pin isn't changed either.
            const bool contentChange = body.contains(u"body") || body.contains(u"color") || body.contains(u"tag_id");
            if (contentChange && !shownNote(*note, user).value(u"can_edit").toBool())
                return FakeAnswer::json(
                    QJsonObject { { "message", "Só quem escreveu a anotação pode alterá-la." } }, 403);
            QJsonObject changes;
            for (const char* key : { "body", "color", "is_pinned" }) {
                if (body.contains(QLatin1String(key)))
                    changes.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
            // The request names the tag by id but the note stores an object, so this key can't go
            // through the loop above. An explicit null removes the tag, and a missing key leaves
            // it.
            if (body.contains(u"tag_id")) {
                const auto tag = noteTag(store, body.value(u"tag_id"));
                if (!tag)
                    return DevContext::unprocessable(QStringLiteral("Tag desconhecida."));
                changes.insert("tag", *tag);
            }
            // The client sends true or false and the store keeps a time or null. A value that
            // isn't a boolean is ignored, and archiving an archived note again renews the time.
            if (body.value(u"archived").isBool())
                changes.insert("archived_at",
                    body.value(u"archived").toBool() ? QJsonValue(store.clock().nowText()) : QJsonValue());
            // If the store returns no record, the answer falls back to the note as it was read at
            // the start.
            const auto stored = store.update(notesKey, DemoStore::idText(note->value(u"id")), changes);
            return FakeAnswer::json(QJsonObject { { "note", shownNote(stored.value_or(*note), user) } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/patients/{id}/notes/{note}"),
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            const auto note = patientNoteOf(store, r);
            if (!note)
                return DevContext::notFound();
            // Removal is held to the writer like a change of text, though anyone may archive the
            // note.
            if (!shownNote(*note, user).value(u"can_edit").toBool())
                return FakeAnswer::json(
                    QJsonObject { { "message", "Só quem escreveu a anotação pode alterá-la." } }, 403);
            store.remove(notesKey, DemoStore::idText(note->value(u"id")));
            return FakeAnswer::empty(204);
        });
}

} // namespace oravela::dev
