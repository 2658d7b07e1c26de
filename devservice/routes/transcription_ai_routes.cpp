// What the demo AI does with a recording: its outputs (summaries and self-analyses) move from pending to
// running to completed over three reads; the chat answers; the post-visit is prepared over two reads; the
// user's analyses settings; the owner's decisions on deletion requests; the record assistant, which cites a
// demo record. The post-visit's prescriptions are ordinary prescriptions of the patient.

#include "dev_context.h"
#include "routes/routes.h"
#include "routes/transcription_session_store.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Answers the AI requests of a recording from fixed texts, with no timer and no model behind them:
// a job advances because a client reads it. A POST stores a record as pending, and later GETs
// count their reads on that record and change its status. The shared state is the DemoStore, where
// outputs point to their session by session_id while a post-visit is stored under the id of the
// session itself. Session handlers first resolve the recording with sessionOfRequest, and a
// finished summary is written back into the session. The session helpers at the end also serve the
// routes that manage the recordings.
const QString postVisitsKey = QStringLiteral("post_visits");
// Holds one settings record per user, matched by its user_id field and not by its own id.
const QString analysesSettingsKey = QStringLiteral("recording_analyses_settings");

// The placeholder names matter: sessionOfRequest reads the patient from "id" and the recording
// from "session", so renaming either one here would make its lookups fail.
QString sessionBase() { return QStringLiteral("/v1/patients/{id}/transcription-sessions/{session}"); }

// Builds the Markdown text of a finished summary. A title is added as a last paragraph in italics,
// so "Retorno" ends the text with "_Retorno_"; without a title that paragraph is left out, which
// avoids a stray pair of underscores.
QString demoSummary(const QJsonObject& session)
{
    return QStringLiteral("## Resumo da consulta\n\n- **Queixa principal:** dor lombar.\n- **Conduta:** fisioterapia e "
                          "alongamentos.\n\n**Retorno** em 30 dias.")
        + (session.value("title").toString().isEmpty()
                ? QString()
                : QStringLiteral("\n\n_") + session.value("title").toString() + u'_');
}

// One read of an output moves it on: pending, running, then completed with its text.
QJsonObject advanceOutput(DemoStore& store, QJsonObject output, const QJsonObject& session)
{
    // Any status other than pending or running is final here: the output is returned as stored,
    // without counting the read, so a completed text is never generated twice.
    const QString status = output.value("status").toString();
    if (status != u"pending" && status != u"running")
        return output;
    // A new output has no "reads" field, which counts as 0. The first read stores 1 and leaves the
    // status pending, the second stores 2 and sets running, the third stores 3 and sets completed.
    const int reads = output.value("reads").toInt() + 1;
    QJsonObject changes { { "reads", reads } };
    if (reads == 2)
        changes.insert("status", "running");
    if (reads >= 3) {
        const bool summary = output.value("kind").toString() == u"summary";
        const QString content = summary ? demoSummary(session)
                                        : QStringLiteral("Análise da consulta: **pontos fortes** na escuta; "
                                                         "registre sempre o consentimento do paciente.");
        changes.insert("status", "completed");
        changes.insert("content", content);
        changes.insert("completed_at", store.clock().nowText());
        // Only a summary changes the session. This is also the step that takes a finalized
        // recording from processing to completed; an analysis keeps its text in its own output.
        if (summary) {
            QJsonObject sessionChanges { { "summary", content }, { "status", "completed" } };
            // A transcript that already has text is kept, so one the user edited survives the
            // summary. A missing, null or blank one gets the demo text, so that a completed
            // session has something to show.
            if (session.value("transcript").toString().trimmed().isEmpty())
                sessionChanges.insert("transcript", demoTranscript());
            store.update(transcriptionSessionsKey, sessionIdText(session), sessionChanges);
        }
    }
    // Returns the record as stored after the change, so the caller shows the new status in the
    // same reply. The dereference relies on the output still being in the store under this id.
    return *store.update(recordingOutputsKey, DemoStore::idText(output.value("id")), changes);
}

// Lists the outputs of one recording and advances each unfinished one by a step, so this GET has
// side effects: how often a client polls decides how soon the text appears. Several outputs of the
// same recording progress side by side in a single request.
FakeAnswer sessionOutputs(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    QJsonArray outputs;
    for (const QJsonValue& value : store.all(recordingOutputsKey)) {
        const QJsonObject output = value.toObject();
        if (DemoStore::idText(output.value("session_id")) == sessionIdText(*session))
            outputs.append(advanceOutput(store, output, *session));
    }
    // The session is looked up again because advanceOutput may just have stored a summary, a
    // transcript and a new status in it. The copy fetched at the start would still show the old
    // values next to a completed output.
    return FakeAnswer::json(QJsonObject { { "outputs", outputs }, { "can_analyze", true },
        { "session", *store.find(transcriptionSessionsKey, sessionIdText(*session)) } });
}

// Creates one pending output for each requested kind, which sessionOutputs then advances. The
// kinds come from the request body, and the user's saved analyses settings are not consulted here.
FakeAnswer runAnalyses(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    QJsonArray kinds = r.json().toObject().value("kinds").toArray();
    // A missing, empty or non-array "kinds" asks for the full set of three.
    if (kinds.isEmpty())
        kinds = { "analysis_commercial", "analysis_medical", "analysis_legal" };
    // Display names by kind. A kind outside this table is still accepted and shows its own key as
    // label, because the lookup below uses the kind as its default.
    static const QHash<QString, QString> labels { { "analysis_commercial", "Comercial" },
        { "analysis_medical", "Conduta médica" }, { "analysis_legal", "Jurídica (CFM)" } };
    QJsonArray created;
    for (const QJsonValue& kind : kinds) {
        // A new run replaces the earlier output of its kind.
        for (const QJsonValue& value : store.all(recordingOutputsKey)) {
            // Both the session and the kind must match, so the summary and the analyses of other
            // kinds stay, as do the same kinds on other recordings.
            const QJsonObject output = value.toObject();
            if (DemoStore::idText(output.value("session_id")) == sessionIdText(*session)
                && output.value("kind") == kind)
                store.remove(recordingOutputsKey, DemoStore::idText(output.value("id")));
        }
        created.append(store.create(recordingOutputsKey,
            QJsonObject { { "session_id", session->value("id") }, { "kind", kind }, { "status", "pending" },
                { "label", labels.value(kind.toString(), kind.toString()) }, { "created_at", store.clock().nowText() },
                { "requested_by", QJsonObject { { "name", user.value("name") } } } }));
    }
    return FakeAnswer::json(QJsonObject { { "outputs", created } });
}

// Adds a question and its canned answer to the conversation stored in the session. The reply is
// immediate, unlike the outputs, and no output record is created. A request to redo the summary
// only yields chat text; the session's summary field is left alone.
FakeAnswer sessionChat(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    const QString message = r.json().toObject().value("message").toString().trimmed();
    if (message.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Escreva o pedido."));
    // The match is on the exact opening words, with case and accent, after the message was
    // trimmed. Other wordings get the suggested evolution note.
    const QString reply = message.startsWith(u"Refaça o resumo")
        ? QStringLiteral(
            "## Resumo (refeito)\n\n- Dor lombar há 2 semanas\n- Fisioterapia 2x por semana\n- Retorno em 30 dias")
        : QStringLiteral(
            "Evolução sugerida:\n\n**Queixa:** dor lombar.\n**Conduta:** fisioterapia e retorno em 30 dias.");
    // The whole history is rebuilt and stored as one array, the user's entry before the
    // assistant's. A first message starts from an empty array, so it leaves two entries.
    QJsonArray chat = session->value("ai_chat").toArray();
    chat.append(QJsonObject { { "role", "user" }, { "content", message } });
    chat.append(QJsonObject { { "role", "assistant" }, { "content", reply } });
    QJsonObject changes { { "ai_chat", chat } };
    // Chatting about a recording that has no text yet also gives it the demo transcript, while
    // existing text is kept.
    if (session->value("transcript").toString().trimmed().isEmpty())
        changes.insert("transcript", demoTranscript());
    const std::optional<QJsonObject> updated = store.update(transcriptionSessionsKey, sessionIdText(*session), changes);
    return FakeAnswer::json(QJsonObject { { "ai_chat", chat }, { "reply", reply }, { "session", *updated } });
}

// The session id is the key here because preparePostVisit stores the post-visit under that same
// id, which allows at most one per recording.
std::optional<QJsonObject> postVisitOf(const DemoStore& store, const QJsonObject& session)
{
    return store.find(postVisitsKey, sessionIdText(session));
}

// The prescriptions the demo AI drafted for a post-visit: ordinary prescriptions of the patient, named by
// the post-visit, as the panel reads them (signed once their signature is).
QJsonArray postVisitPrescriptions(const DemoStore& store, const QJsonObject& postVisit)
{
    QJsonArray found;
    for (const QJsonValue& id : postVisit.value("prescription_ids").toArray()) {
        const std::optional<QJsonObject> prescription
            = store.find(QStringLiteral("prescriptions"), DemoStore::idText(id));
        // An id whose prescription is gone is skipped instead of failing the reply. The presence
        // of a deleted_at key is enough to hide a prescription, whatever its value.
        if (!prescription || prescription->contains("deleted_at"))
            continue;
        found.append(QJsonObject { { "id", DemoStore::idText(prescription->value("id")) },
            { "title", prescription->value("title") }, { "type", prescription->value("type") },
            { "signed", prescription->value("signature_status").toString() == u"signed" },
            { "items", prescription->value("medications") } });
    }
    return found;
}

// Reduces the linked contract to what the post-visit shows, or gives nothing when it cannot be
// found. A stored "sent" is reported as "pending"; other statuses pass unchanged, and
// patientPostVisits depends on that to recognise "draft".
std::optional<QJsonObject> postVisitContract(const DemoStore& store, const QJsonObject& postVisit)
{
    const std::optional<QJsonObject> contract
        = store.find(QStringLiteral("patient_contracts"), DemoStore::idText(postVisit.value("contract_id")));
    if (!contract)
        return std::nullopt;
    QString status = contract->value("status").toString();
    if (status == u"sent")
        status = QStringLiteral("pending");
    return QJsonObject { { "id", DemoStore::idText(contract->value("id")) }, { "status", status },
        { "template_name", QStringLiteral("Contrato de tratamento") } };
}

// Reports the post-visit in stages: only can_prepare when none was started, then also the status
// while it is in progress, and the full content once it is completed. Clients must therefore treat
// the content fields as optional.
FakeAnswer postVisitReply(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    std::optional<QJsonObject> postVisit = postVisitOf(store, *session);
    QJsonObject reply { { "can_prepare", true } };
    if (!postVisit)
        return FakeAnswer::json(reply);
    // A preparation in progress finishes after two reads.
    const QString status = postVisit->value("status").toString();
    if (status == u"pending" || status == u"running") {
        // Starting from reads 0, the first GET stores 1 and answers running; the second stores 2,
        // becomes completed and already carries the content in that same reply. The local copy is
        // replaced by the updated record so that the checks below see the new status.
        const int reads = postVisit->value("reads").toInt() + 1;
        postVisit = store.update(postVisitsKey, sessionIdText(*session),
            QJsonObject { { "reads", reads }, { "status", reads >= 2 ? "completed" : "running" } });
    }
    reply.insert("output", QJsonObject { { "status", postVisit->value("status") } });
    if (postVisit->value("status").toString() != u"completed")
        return FakeAnswer::json(reply);
    const QJsonArray prescriptions = postVisitPrescriptions(store, *postVisit);
    reply.insert("prescriptions", prescriptions);
    if (postVisit->value("plan").isObject())
        reply.insert("plan", postVisit->value("plan"));
    if (const std::optional<QJsonObject> contract = postVisitContract(store, *postVisit))
        reply.insert("contract", *contract);
    if (postVisit->contains("payment"))
        reply.insert("payment", postVisit->value("payment"));
    // Looks at prescriptions and plan only, so it can be true while a contract or a payment is
    // present in the reply.
    reply.insert("nothing", prescriptions.isEmpty() && !postVisit->value("plan").isObject());
    return FakeAnswer::json(reply);
}

// Starts a preparation, or restarts an existing one. It only marks the record; the progress
// happens in postVisitReply.
FakeAnswer preparePostVisit(DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = sessionOfRequest(store, r);
    if (!session)
        return DevContext::notFound();
    const QString id = sessionIdText(*session);
    // Resetting the reads together with the status matters on a restart: a record left at 2 reads
    // would complete on the very next GET. The plan, prescriptions and contract are not among the
    // changes.
    const QJsonObject preparing { { "status", "pending" }, { "reads", 0 } };
    if (store.find(postVisitsKey, id))
        store.update(postVisitsKey, id, preparing);
    else
        store.load(postVisitsKey,
            { QJsonObject { { "id", session->value("id") }, { "patient_id", session->value("patient_id") },
                { "session_id", session->value("id") }, { "recorded_at", session->value("started_at") },
                { "status", "pending" }, { "reads", 0 } } });
    return FakeAnswer::json(QJsonObject { { "status", "pending" } });
}

// The patient's post-visits with something waiting (prescriptions to sign, a quote, a contract draft).
FakeAnswer patientPostVisits(const DemoStore& store, const RecordedRequest& r)
{
    QJsonArray waiting;
    for (const QJsonValue& value : store.all(postVisitsKey)) {
        const QJsonObject postVisit = value.toObject();
        if (DemoStore::idText(postVisit.value("patient_id")) != r.params.value("id")
            || postVisit.value("status").toString() != u"completed")
            continue;
        const QString sessionId = DemoStore::idText(postVisit.value("session_id"));
        const std::optional<QJsonObject> session = store.find(transcriptionSessionsKey, sessionId);
        // The session is checked as well as the post-visit because transferSession changes the
        // patient on the session alone. Without this check the former patient would still see the
        // post-visit of a recording that was moved, or of one in the trash.
        if (!session || isTrashedSession(*session)
            || DemoStore::idText(session->value("patient_id")) != r.params.value("id"))
            continue;
        // Counts the prescriptions still without a signature: of three with one signed, the result
        // is 2. Deleted ones were already dropped by postVisitPrescriptions.
        int unsignedCount = 0;
        for (const QJsonValue& prescription : postVisitPrescriptions(store, postVisit))
            unsignedCount += prescription.toObject().value("signed").toBool() ? 0 : 1;
        const bool quote = postVisit.value("plan").toObject().value("is_quote").toBool();
        const std::optional<QJsonObject> contract = postVisitContract(store, postVisit);
        const bool draft = contract && contract->value("status").toString() == u"draft";
        // One of the three reasons is enough to list the post-visit. A contract that was sent
        // shows as pending, not draft, and no longer counts.
        if (unsignedCount == 0 && !quote && !draft)
            continue;
        waiting.append(QJsonObject { { "session_id", sessionId }, { "unsigned_prescriptions", unsignedCount },
            { "quote", quote }, { "contract_draft", draft }, { "recorded_at", postVisit.value("recorded_at") } });
    }
    return FakeAnswer::json(QJsonObject { { "post_visits", waiting } });
}

// Finds the user's settings or creates them on first use, so even the GET route can write to the
// store. Callers can rely on the result having a stored record behind it.
QJsonObject analysesSettingsOf(DemoStore& store, const QJsonObject& user)
{
    const QString userId = DemoStore::idText(user.value("id"));
    for (const QJsonValue& value : store.all(analysesSettingsKey))
        if (DemoStore::idText(value.toObject().value("user_id")) == userId)
            return value.toObject();
    // A user without settings starts from the first one's defaults, all switched off.
    QJsonObject fresh = store.all(analysesSettingsKey).first().toObject();
    // The template's id must not travel with the copy, since this becomes a separate record. The
    // analyses list is copied as it stands, with its prompts and enabled flags; only auto and
    // post_visit are forced to false.
    fresh.remove("id");
    fresh.insert("user_id", userId);
    fresh.insert("auto", false);
    fresh.insert("post_visit", false);
    return store.create(analysesSettingsKey, fresh);
}

// Applies a partial update: what the body leaves out, or sends with the wrong type for the two
// switches or the list, stays as stored.
FakeAnswer saveAnalysesSettings(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    QJsonObject settings = analysesSettingsOf(store, user);
    const QJsonObject body = r.json().toObject();
    QJsonObject changes;
    for (const char* key : { "auto", "post_visit" })
        if (body.value(key).isBool())
            changes.insert(key, body.value(key));
    if (body.value("analyses").isArray()) {
        QJsonArray analyses = settings.value("analyses").toArray();
        // Walks the stored analyses, not the sent ones, so a request cannot add or remove kinds.
        // An unknown kind is ignored, and if one kind is sent twice the last entry wins.
        for (qsizetype i = 0; i < analyses.size(); ++i) {
            QJsonObject analysis = analyses[i].toObject();
            for (const QJsonValue& sent : body.value("analyses").toArray()) {
                if (sent.toObject().value("kind") != analysis.value("kind"))
                    continue;
                // Within a matched entry nothing is partial: a missing "enabled" becomes false and
                // a missing "prompt" becomes an empty text.
                analysis.insert("enabled", sent.toObject().value("enabled").toBool());
                const QString prompt = sent.toObject().value("prompt").toString();
                analysis.insert("prompt", prompt);
                // Derived from comparing with the default prompt, so sending the default text back
                // clears the mark again.
                analysis.insert("customized", prompt != analysis.value("default_prompt").toString());
            }
            analyses[i] = analysis;
        }
        changes.insert("analyses", analyses);
    }
    return FakeAnswer::json(*store.update(analysesSettingsKey, DemoStore::idText(settings.value("id")), changes));
}

// A deletion request has no record of its own; it lives inside the session's pending_deletion,
// hence the scan over all sessions. Once decided, that field is null, so a second decision on the
// same request finds nothing.
std::optional<QJsonObject> sessionWithDeletionRequest(const DemoStore& store, const QString& requestId)
{
    for (const QJsonValue& value : store.all(transcriptionSessionsKey)) {
        const QJsonObject session = value.toObject();
        if (DemoStore::idText(session.value("pending_deletion").toObject().value("id")) == requestId)
            return session;
    }
    return std::nullopt;
}

} // namespace

void registerTranscriptionAiRoutes(DevContext& context)
{
    // The handlers capture this reference and run long after this function returns, so the store
    // has to outlive the registered routes.
    DemoStore& store = context.store();
    context.onAuthed("GET", sessionBase() + "/outputs",
        [&store](const RecordedRequest& r, const QJsonObject&) { return sessionOutputs(store, r); });
    context.onAuthed("POST", sessionBase() + "/summarize", [&store](const RecordedRequest& r, const QJsonObject&) {
        const std::optional<QJsonObject> session = sessionOfRequest(store, r);
        if (!session)
            return DevContext::notFound();
        // The prompt id affects only the label of the output. Earlier summaries are not removed,
        // unlike in runAnalyses, so repeated calls add further outputs to the list.
        startSummaryOutput(store, *session, DemoStore::idText(r.json().toObject().value("prompt_id")));
        return FakeAnswer::json(QJsonObject { { "status", "pending" } });
    });
    context.onAuthed("POST", sessionBase() + "/analyses",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return runAnalyses(store, r, user); });
    context.onAuthed("POST", sessionBase() + "/ai-chat",
        [&store](const RecordedRequest& r, const QJsonObject&) { return sessionChat(store, r); });
    context.onAuthed("GET", sessionBase() + "/post-visit",
        [&store](const RecordedRequest& r, const QJsonObject&) { return postVisitReply(store, r); });
    context.onAuthed("POST", sessionBase() + "/post-visit",
        [&store](const RecordedRequest& r, const QJsonObject&) { return preparePostVisit(store, r); });
    context.onAuthed("GET", "/v1/patients/{id}/post-visits",
        [&store](const RecordedRequest& r, const QJsonObject&) { return patientPostVisits(store, r); });
    context.onAuthed(
        "GET", "/v1/profile/recording-analyses", [&store](const RecordedRequest&, const QJsonObject& user) {
            return FakeAnswer::json(analysesSettingsOf(store, user));
        });
    context.onAuthed("PUT", "/v1/profile/recording-analyses",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return saveAnalysesSettings(store, r, user); });
    // Registers both decisions with one handler. The flag is captured by value, so each route
    // keeps its own decision after the loop has ended.
    for (const bool approve : { true, false })
        context.onAuthed("POST",
            approve ? "/v1/recording-deletion-requests/{id}/approve" : "/v1/recording-deletion-requests/{id}/deny",
            [&store, approve](const RecordedRequest& r, const QJsonObject&) {
                const std::optional<QJsonObject> session = sessionWithDeletionRequest(store, r.params.value("id"));
                if (!session)
                    return DevContext::notFound();
                // Either decision clears the request. Approval also sets deleted_at, which is what
                // isTrashedSession tests, so the recording moves to the trash and its record
                // remains.
                QJsonObject changes { { "pending_deletion", QJsonValue() } };
                if (approve)
                    changes.insert("deleted_at", store.clock().nowText());
                store.update(transcriptionSessionsKey, sessionIdText(*session), changes);
                return FakeAnswer::empty();
            });
    context.onAuthed(
        "POST", "/v1/patients/{id}/consultation-ai/chat", [](const RecordedRequest& r, const QJsonObject&) {
            // The answer is the same for every question and patient, and the store is not read.
            // The bracketed marks are the citations inside the text.
            const QString message = r.json().toObject().value("message").toString();
            if (message.trimmed().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Escreva a pergunta."));
            return FakeAnswer::json(QJsonObject { { "reply",
                QStringLiteral(
                    "Pelo prontuário, a queixa principal foi dor lombar [EVOLUCAO-1]; o retorno [EVOLUCAO-2] "
                    "registrou melhora. A receita pós-extração [RECEITA-1] trouxe amoxicilina e dipirona.") } });
        });
}

// Returns the recording only if it belongs to the patient in the path, so a valid session id under
// another patient counts as not found. Status, archive and trash are not checked: restoring
// depends on trashed recordings being found, and handlers that care must test for themselves.
std::optional<QJsonObject> sessionOfRequest(const DemoStore& store, const RecordedRequest& r)
{
    const std::optional<QJsonObject> session = store.find(transcriptionSessionsKey, r.params.value("session"));
    if (!session || DemoStore::idText(session->value("patient_id")) != r.params.value("id"))
        return std::nullopt;
    return session;
}

QString sessionIdText(const QJsonObject& session) { return DemoStore::idText(session.value("id")); }

// Null, missing and empty all mean not archived. Unarchiving works by writing null, so testing
// only for the key would keep the recording archived.
bool isArchivedSession(const QJsonObject& session)
{
    const QJsonValue at = session.value("archived_at");
    return at.isString() && !at.toString().isEmpty();
}

// Same rule as for the archive: restoring writes null into deleted_at and keeps the key.
bool isTrashedSession(const QJsonObject& session)
{
    const QJsonValue at = session.value("deleted_at");
    return at.isString() && !at.toString().isEmpty();
}

// Queues a summary for sessionOutputs to advance. No "reads" field is set, so the count starts at
// 0. A missing prompt id and an empty one are treated alike and give the default label.
void startSummaryOutput(DemoStore& store, const QJsonObject& session, const std::optional<QString>& promptId)
{
    store.create(recordingOutputsKey,
        QJsonObject { { "session_id", session.value("id") }, { "kind", "summary" }, { "status", "pending" },
            { "label",
                promptId && !promptId->isEmpty() ? QStringLiteral("Resumo (estilo salvo)")
                                                 : QStringLiteral("Resumo (anamnese)") },
            { "created_at", store.clock().nowText() } });
}

// Shared by the transcription, the chat and the finished summary, so a recording gets the same
// text whichever of them fills it first.
QString demoTranscript()
{
    return QStringLiteral(
        "Paciente relata dor lombar há duas semanas, pior ao sentar. Nega trauma. Ao exame, dor "
        "paravertebral à direita. Combinamos fisioterapia duas vezes por semana e retorno em 30 dias.");
}

} // namespace oravela::dev
