// Consultation recordings of a patient: the list, starting one, cancelling it, finalizing it once its audio
// parts were uploaded as stored files of the session, and the AI outputs that follow.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString sessionsKey = QStringLiteral("transcription_sessions");

QString sessionBase() { return QStringLiteral("/v1/patients/{id}/transcription-sessions"); }

std::optional<QJsonObject> sessionOf(const DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = store.find(sessionsKey, r.params.value("session"));
    if (!session || DemoStore::idText(session->value("patient_id")) != r.params.value("id"))
        return std::nullopt;
    return session;
}

QJsonArray sessionsOf(const DemoStore& store, const RecordedRequest& r)
{
    const bool archived = r.queryValue("include_archived") == u"1" || r.queryValue("include_archived") == u"true";
    const bool onlyTrash = r.queryValue("trashed") == u"only";
    QJsonArray kept;
    for (const QJsonValue& value : store.all(sessionsKey)) {
        const QJsonObject session = value.toObject();
        if (DemoStore::idText(session.value("patient_id")) != r.params.value("id")
            || session.value("status").toString() == u"cancelled")
            continue;
        const bool trashed = !session.value("deleted_at").isNull() && session.contains("deleted_at");
        if (onlyTrash != trashed || (!archived && session.value("archived").toBool()))
            continue;
        kept.append(session);
    }
    return kept;
}

FakeAnswer finalizeSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOf(store, r);
    if (!session)
        return DevContext::notFound();
    const QJsonObject body = r.json().toObject();
    const QString fileId = DemoStore::idText(body.value("stored_file_id"));
    if (fileId.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Nenhum áudio enviado para esta gravação."));
    if (session->value("status").toString() != u"recording")
        return DevContext::unprocessable(QStringLiteral("Esta gravação já foi finalizada."));
    const std::optional<QJsonObject> updated = store.update(sessionsKey, DemoStore::idText(session->value("id")),
        QJsonObject { { "status", "processing" }, { "stored_file_id", fileId },
            { "duration_seconds", body.value("duration_seconds") }, { "ended_at", store.clock().nowText() } });
    return FakeAnswer::json(QJsonObject { { "session", *updated } });
}

// The AI outputs of a session: while it is processing, each read moves them on (pending, running, then
// completed), so a client that polls sees the work finish.
FakeAnswer sessionOutputs(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOf(store, r);
    if (!session)
        return DevContext::notFound();
    const QString id = DemoStore::idText(session->value("id"));
    QString status = QStringLiteral("completed");
    if (session->value("status").toString() == u"processing") {
        const int reads = session->value("output_reads").toInt() + 1;
        store.update(sessionsKey, id, QJsonObject { { "output_reads", reads } });
        status = reads == 1 ? QStringLiteral("pending") : reads == 2 ? QStringLiteral("running") : status;
        if (reads >= 3)
            store.update(sessionsKey, id, QJsonObject { { "status", "completed" } });
    }
    QJsonArray outputs;
    for (const char* kind : { "transcript", "summary" })
        outputs.append(QJsonObject { { "kind", kind }, { "status", status } });
    return FakeAnswer::json(QJsonObject { { "outputs", outputs } });
}

} // namespace

void registerTranscriptionRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("transcription"));
    DemoStore& store = context.store();
    context.onAuthed("GET", sessionBase(), [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "sessions", sessionsOf(store, r) } });
    });
    context.onAuthed("POST", sessionBase() + "/start", [&store](const RecordedRequest& r, const QJsonObject& user) {
        const QJsonObject session = store.create(sessionsKey,
            QJsonObject { { "patient_id", r.params.value("id") }, { "status", "recording" },
                { "started_at", store.clock().nowText() }, { "created_by", user.value("id") },
                { "language_code", r.json().toObject().value("language_code") }, { "archived", false } });
        return FakeAnswer::json(QJsonObject { { "session", session } }, 201);
    });
    context.onAuthed(
        "POST", sessionBase() + "/{session}/cancel", [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> session = sessionOf(store, r);
            if (!session)
                return DevContext::notFound();
            store.update(
                sessionsKey, DemoStore::idText(session->value("id")), QJsonObject { { "status", "cancelled" } });
            return FakeAnswer::empty();
        });
    context.onAuthed("GET", sessionBase() + "/{session}/outputs",
        [&store](const RecordedRequest& r, const QJsonObject&) { return sessionOutputs(store, r); });
    context.onAuthed("POST", sessionBase() + "/{session}/finalize",
        [&store](const RecordedRequest& r, const QJsonObject&) { return finalizeSession(store, r); });
}

} // namespace oravela::dev
