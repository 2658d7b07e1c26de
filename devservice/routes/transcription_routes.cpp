// Consultation recordings of a patient: the list (archived and trashed ones on request), starting one,
// cancelling it, finalizing it once its audio parts were uploaded as stored files of the session (or, for an
// interrupted one, up to its last saved part), and the operations on a stored recording (title and texts,
// transcription, duplicate, trim, split, merge, transfer, archive, deletion request, restore).

#include "dev_context.h"
#include "routes/routes.h"
#include "routes/transcription_session_store.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Keeps a patient's recordings as session records in the DemoStore and moves them through their
// statuses. A session starts as recording and is either cancelled or finalized into processing; it
// reaches completed through a transcription or when its summary output finishes. Changing the
// audio by a trim, split or merge puts it back to processing and clears the texts. Handlers look
// the session up with sessionOfRequest, work on that copy and store only the changed fields, so
// the copy is out of date after an update. Archive and trash are timestamps beside the status, not
// statuses.
QString sessionBase() { return QStringLiteral("/v1/patients/{id}/transcription-sessions"); }

// Filters the patient's sessions for the list. Cancelled ones are left out under all options,
// although their records remain in the store.
QJsonArray sessionsOf(const DemoStore& store, const RecordedRequest& r)
{
    const bool archived = r.queryValue("include_archived") == u"1" || r.queryValue("include_archived") == u"true";
    const bool onlyTrash = r.queryValue("trashed") == u"only";
    QJsonArray kept;
    for (const QJsonValue& value : store.all(transcriptionSessionsKey)) {
        const QJsonObject session = value.toObject();
        if (DemoStore::idText(session.value("patient_id")) != r.params.value("id")
            || session.value("status").toString() == u"cancelled")
            continue;
        // The first test keeps trashed sessions when only the trash is asked for and the others
        // when it is not, so the two never mix. The archive test applies in both cases: a
        // recording that is archived and trashed shows up in the trash only if archived ones are
        // included too.
        if (onlyTrash != isTrashedSession(session) || (!archived && isArchivedSession(session)))
            continue;
        kept.append(session);
    }
    return kept;
}

// Closes a recording and starts its summary. The audio is the file named in the body or, failing
// that, the last saved part; with neither, the request is refused and the session stays in
// recording, so the client can try again.
FakeAnswer finalizeSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    // Guards against finalizing twice, which would queue a second summary. A cancelled session is
    // turned away here as well.
    if (session->value("status").toString() != u"recording")
        return DevContext::unprocessable(QStringLiteral("Esta gravação já foi finalizada."));
    const QJsonObject body = r.json().toObject();
    QString fileId = DemoStore::idText(body.value("stored_file_id"));
    QJsonValue duration = body.value("duration_seconds");
    // Without an upload of its own (an interrupted recording), the session keeps what its parts saved.
    const QJsonArray parts = session->value("audio_parts").toArray();
    if (fileId.isEmpty() && !parts.isEmpty()) {
        fileId = DemoStore::idText(parts.last().toObject().value("id"));
        // The duration sent by the client is replaced, counting 180 seconds for each saved part:
        // three parts give 540. A file named in the body keeps the duration that came with it.
        duration = parts.size() * 180;
    }
    // The code field lets a client tell this refusal from the other one, which also concerns a
    // recording that cannot be finalized.
    if (fileId.isEmpty())
        return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Nenhum áudio enviado para esta gravação.") },
                                    { "code", "transcript_or_audio_required" } },
            422);
    const std::optional<QJsonObject> updated = store.update(transcriptionSessionsKey, sessionIdText(*session),
        QJsonObject { { "status", "processing" }, { "stored_file_id", fileId }, { "duration_seconds", duration },
            { "ended_at", store.clock().nowText() }, { "finalized_at", store.clock().nowText() } });
    // Must follow the update, which has already set processing. When this output completes, it
    // sets the session to completed and fills in a missing transcript.
    startSummaryOutput(store, *updated, std::nullopt);
    return FakeAnswer::json(QJsonObject { { "session", *updated } });
}

// Wraps a session in the common reply shape. An absent session becomes an explicit null, and the
// message key appears only when there is a message.
FakeAnswer sessionReply(const std::optional<QJsonObject>& session, const QString& message = {})
{
    QJsonObject reply { { "session", session ? QJsonValue(*session) : QJsonValue() } };
    if (!message.isEmpty())
        reply.insert("message", message);
    return FakeAnswer::json(reply);
}

// Completes the session at once, without an output to poll. The transcript is overwritten even if
// it had text, whereas the chat and the summary fill only an empty one. An earlier failure reason
// is cleared so that it does not remain on a completed session.
FakeAnswer transcribeSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    // Needs a file on the session itself; saved audio parts alone do not satisfy this check.
    if (DemoStore::idText(session->value("stored_file_id")).isEmpty())
        return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Áudio indisponível para transcrição.") },
                                    { "code", "transcription_audio_missing" } },
            422);
    return sessionReply(store.update(transcriptionSessionsKey, sessionIdText(*session),
        QJsonObject {
            { "status", "completed" }, { "failure_reason", QJsonValue() }, { "transcript", demoTranscript() } }));
}

// Copies the session, audio references included, as a new record without the results of the
// original. No summary is queued for the copy.
FakeAnswer duplicateSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    QJsonObject copy = *session;
    copy.remove("id");
    // The pending deletion must go because its id is built from the original session's id. If both
    // sessions carried it, a decision on the request could land on the wrong one.
    for (const char* key :
        { "transcript", "summary", "ai_chat", "medical_record_id", "medical_record", "pending_deletion" })
        copy.remove(key);
    copy.insert("status", "processing");
    // A title "Retorno" becomes "Retorno (cópia)", and an untitled recording gets a generic name.
    copy.insert("title",
        session->value("title").toString().isEmpty() ? QStringLiteral("Cópia da gravação")
                                                     : session->value("title").toString() + QStringLiteral(" (cópia)"));
    const QJsonObject created = store.create(transcriptionSessionsKey, copy);
    return FakeAnswer::json(
        QJsonObject { { "duplicated_session", created }, { "message", QStringLiteral("Gravação duplicada.") } });
}

// Records a cut by changing the duration and discarding the texts, which described the longer
// audio. The list of audio parts is left untouched.
FakeAnswer trimSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    const QJsonObject body = r.json().toObject();
    if (!body.value("start_seconds").isDouble())
        return DevContext::unprocessable(QStringLiteral("Informe onde a consulta começa."));
    const double start = body.value("start_seconds").toDouble();
    const double duration = session->value("duration_seconds").toDouble();
    // Without a numeric end, the cut runs to the stored duration.
    const double end = body.value("end_seconds").isDouble() ? body.value("end_seconds").toDouble() : duration;
    // The two positions are compared only when they name the same file, or when both name none.
    // With different files, a smaller end is accepted.
    if (end <= start && body.value("end_stored_file_id") == body.value("start_stored_file_id"))
        return DevContext::unprocessable(QStringLiteral("O fim tem que vir depois do começo."));
    store.update(transcriptionSessionsKey, sessionIdText(*session),
        QJsonObject { { "status", "processing" }, { "transcript", QJsonValue() }, { "summary", QJsonValue() },
            { "duration_seconds", std::max(1.0, std::min(duration, end) - start) } });
    return FakeAnswer::json(
        QJsonObject { { "message", QStringLiteral("Áudio cortado: a consulta ficou só com o trecho escolhido.") } });
}

// Cuts between two saved parts, never inside one: the named part and those after it move to a new
// session, and the earlier ones stay.
FakeAnswer splitSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    const QString cutAt = DemoStore::idText(r.json().toObject().value("stored_file_id"));
    const QJsonArray parts = session->value("audio_parts").toArray();
    qsizetype index = -1;
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (DemoStore::idText(parts[i].toObject().value("id")) == cutAt)
            index = i;
    // Covers two cases: -1 for a part that was not found and 0 for the first part, which would
    // leave nothing behind. Past this check both halves have at least one part, so taking the
    // first moved part below is valid.
    if (index < 1)
        return DevContext::unprocessable(QStringLiteral("Escolha um trecho depois do primeiro."));
    QJsonArray kept;
    QJsonArray moved;
    // For parts A, B and C cut at B, the index is 1: A is kept, B and C are moved.
    for (qsizetype i = 0; i < parts.size(); ++i)
        (i < index ? kept : moved).append(parts[i]);
    // The new session starts as a copy, so patient, author and start time carry over. The results
    // are removed because they describe the undivided recording.
    QJsonObject second = *session;
    second.remove("id");
    for (const char* key : { "transcript", "summary", "ai_chat", "medical_record_id", "medical_record" })
        second.remove(key);
    second.insert("audio_parts", moved);
    second.insert("stored_file_id", moved.first().toObject().value("id"));
    second.insert("status", "processing");
    second.insert("title", QStringLiteral("Gravação separada"));
    store.create(transcriptionSessionsKey, second);
    store.update(transcriptionSessionsKey, sessionIdText(*session),
        QJsonObject { { "audio_parts", kept }, { "transcript", QJsonValue() }, { "summary", QJsonValue() },
            { "status", "processing" } });
    return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Gravação cortada em duas.") } });
}

// Joins another recording of the same patient into the one in the path, which survives under its
// own id even if it is the later one. Both must belong to that patient; otherwise the answer is
// not found and nothing changes.
FakeAnswer mergeSessions(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    const QString otherId = DemoStore::idText(r.json().toObject().value("session_id"));
    const std::optional<QJsonObject> other = store.find(transcriptionSessionsKey, otherId);
    if (!session || !other || DemoStore::idText(other->value("patient_id")) != r.params.value("id"))
        return DevContext::notFound();
    // Compares the timestamps as text, so the order is right only while they share a format that
    // sorts by time. On a tie, the recording in the path comes first.
    const bool otherFirst = other->value("started_at").toString() < session->value("started_at").toString();
    QJsonArray parts;
    for (const QJsonObject& from : otherFirst ? QList { *other, *session } : QList { *session, *other }) {
        const QJsonArray own = from.value("audio_parts").toArray();
        // A recording made of a single file has no parts, so its file is wrapped as one. Otherwise
        // its audio would be lost when the other session is removed.
        if (own.isEmpty() && from.contains("stored_file_id"))
            parts.append(
                QJsonObject { { "id", from.value("stored_file_id") }, { "created_at", from.value("started_at") } });
        for (const QJsonValue& part : own)
            parts.append(part);
    }
    store.update(transcriptionSessionsKey, sessionIdText(*session),
        QJsonObject { { "audio_parts", parts }, { "transcript", QJsonValue() }, { "summary", QJsonValue() },
            { "status", "processing" },
            { "duration_seconds",
                session->value("duration_seconds").toDouble() + other->value("duration_seconds").toDouble() } });
    // Done last, once the surviving session already holds the parts of both.
    store.remove(transcriptionSessionsKey, otherId);
    return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Gravações unidas numa só.") } });
}

// Hands a recording to another patient. Afterwards the old path no longer finds it, because
// sessionOfRequest compares the patient.
FakeAnswer transferSession(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    const QString target = DemoStore::idText(r.json().toObject().value("patient_id"));
    if (!session)
        return DevContext::notFound();
    // Checked before the change, since a recording given to an unknown patient could not be
    // reached through any patient's list.
    if (!store.find(QStringLiteral("patients"), target))
        return DevContext::unprocessable(QStringLiteral("Paciente não encontrado."));
    // The links to a medical record are cleared because they point into the former patient's
    // record.
    store.update(transcriptionSessionsKey, sessionIdText(*session),
        QJsonObject { { "patient_id", target.toInt() }, { "medical_record_id", QJsonValue() },
            { "medical_record", QJsonValue() } });
    return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Gravação passada para o outro paciente.") } });
}

// Either trashes the recording or leaves a request for a decision, and "executed" tells the client
// which of the two happened. A reason is required in both cases, though it is stored only with a
// request.
FakeAnswer requestSessionDeletion(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    const QString reason = r.json().toObject().value("reason").toString().trimmed();
    if (reason.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o motivo."));
    // A recording without text goes to the trash at once; one with text waits for the owner.
    if (session->value("transcript").toString().trimmed().isEmpty()) {
        store.update(transcriptionSessionsKey, sessionIdText(*session),
            QJsonObject { { "deleted_at", store.clock().nowText() } });
        return FakeAnswer::json(QJsonObject { { "executed", true } });
    }
    const QString name = user.value("full_name").toString().isEmpty() ? user.value("name").toString()
                                                                      : user.value("full_name").toString();
    // The id is derived from the session, so session 12 gives "rd12", and the approve and deny
    // routes look it up by that text. Asking again replaces the earlier request under the same id.
    const QJsonObject request { { "id", QString(QStringLiteral("rd") + sessionIdText(*session)) },
        { "requested_by", name }, { "reason", reason } };
    store.update(transcriptionSessionsKey, sessionIdText(*session), QJsonObject { { "pending_deletion", request } });
    return FakeAnswer::json(QJsonObject { { "executed", false } });
}

void registerSessionOperations(DevContext& context)
{
    DemoStore& store = context.store();
    // Puts the common path in front of each action. It holds the context by reference and is used
    // only within this function; the handlers themselves are passed on by value.
    const auto on = [&context](const char* method, const QString& action, auto handler) {
        context.onAuthed(method, sessionBase() + action, handler);
    };
    on("PUT", "/{session}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const std::optional<QJsonObject> session = sessionOfRequest(store, r);
        if (!session)
            return DevContext::notFound();
        QJsonObject changes;
        const QJsonObject body = r.json().toObject();
        // Tests for the key and not for a value, so a client can clear a text by sending null or
        // an empty one. Fields outside this list, such as the status, cannot be changed this way.
        for (const char* key : { "title", "summary", "transcript" })
            if (body.contains(key))
                changes.insert(key, body.value(key));
        return sessionReply(store.update(transcriptionSessionsKey, sessionIdText(*session), changes));
    });
    on("POST", "/{session}/transcribe",
        [&store](const RecordedRequest& r, const QJsonObject&) { return transcribeSession(store, r); });
    on("POST", "/{session}/duplicate",
        [&store](const RecordedRequest& r, const QJsonObject&) { return duplicateSession(store, r); });
    on("POST", "/{session}/trim",
        [&store](const RecordedRequest& r, const QJsonObject&) { return trimSession(store, r); });
    on("POST", "/{session}/split",
        [&store](const RecordedRequest& r, const QJsonObject&) { return splitSession(store, r); });
    on("POST", "/{session}/merge",
        [&store](const RecordedRequest& r, const QJsonObject&) { return mergeSessions(store, r); });
    on("POST", "/{session}/transfer",
        [&store](const RecordedRequest& r, const QJsonObject&) { return transferSession(store, r); });
    on("POST", "/{session}/archive", [&store](const RecordedRequest& r, const QJsonObject&) {
        const std::optional<QJsonObject> session = sessionOfRequest(store, r);
        if (!session)
            return DevContext::notFound();
        // One route serves both directions. A missing or non-boolean "archived" reads as false and
        // so takes the recording out of the archive.
        const bool archive = r.json().toObject().value("archived").toBool();
        return sessionReply(store.update(transcriptionSessionsKey, sessionIdText(*session),
            QJsonObject { { "archived_at", archive ? QJsonValue(store.clock().nowText()) : QJsonValue() } }));
    });
    on("POST", "/{session}/deletion-requests",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return requestSessionDeletion(store, r, user); });
    on("POST", "/{session}/restore", [&store](const RecordedRequest& r, const QJsonObject&) {
        const std::optional<QJsonObject> session = sessionOfRequest(store, r);
        if (!session)
            return DevContext::notFound();
        // Works because sessionOfRequest also finds trashed recordings. The null makes
        // isTrashedSession false again, while status and texts stay as they were before the
        // deletion.
        return sessionReply(store.update(
            transcriptionSessionsKey, sessionIdText(*session), QJsonObject { { "deleted_at", QJsonValue() } }));
    });
}

// A dictated note: the text of the demo's dictation, or a refusal when no audio came.
FakeAnswer transcribeVoiceNote(const RecordedRequest& r)
{
    // Only a part named "file" with content counts; an empty upload is passed over and ends in the
    // refusal. The audio itself is not examined.
    for (const auto& part : r.parts) {
        if (part.name == u"file" && !part.body.isEmpty())
            return FakeAnswer::json(
                QJsonObject { { "text", QStringLiteral("Paciente relata melhora da dor lombar.") } });
    }
    return DevContext::unprocessable(QStringLiteral("Envie o áudio para transcrever."));
}

} // namespace

// The single entry point for these routes: it also registers the operations on stored recordings
// and the AI routes, so a caller needs no further registration for them.
void registerTranscriptionRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("transcription"));
    DemoStore& store = context.store();
    context.onAuthed("GET", sessionBase(), [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "sessions", sessionsOf(store, r) } });
    });
    context.onAuthed("POST", sessionBase() + "/start", [&store](const RecordedRequest& r, const QJsonObject& user) {
        // The patient id is stored as the text from the path, while transferSession stores a
        // number. Comparisons therefore go through idText, and comparing the raw JSON values would
        // miss matches.
        const QJsonObject session = store.create(transcriptionSessionsKey,
            QJsonObject { { "patient_id", r.params.value("id") }, { "status", "recording" },
                { "started_at", store.clock().nowText() }, { "created_at", store.clock().nowText() },
                { "created_by", user.value("id") }, { "author", QJsonObject { { "name", user.value("name") } } },
                { "language_code", r.json().toObject().value("language_code") } });
        return FakeAnswer::json(QJsonObject { { "session", session } }, 201);
    });
    context.onAuthed(
        "POST", sessionBase() + "/{session}/cancel", [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> session = sessionOfRequest(store, r);
            if (!session)
                return DevContext::notFound();
            // The record is kept and only marked. From then on the list hides it and
            // finalizeSession refuses it, since its status is no longer recording.
            store.update(transcriptionSessionsKey, sessionIdText(*session), QJsonObject { { "status", "cancelled" } });
            return FakeAnswer::empty();
        });
    context.onAuthed("POST", sessionBase() + "/{session}/finalize",
        [&store](const RecordedRequest& r, const QJsonObject&) { return finalizeSession(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/voice-notes/transcribe"),
        [](const RecordedRequest& r, const QJsonObject&) { return transcribeVoiceNote(r); });
    registerSessionOperations(context);
    registerTranscriptionAiRoutes(context);
}

} // namespace oravela::dev
