/*
 * Builds the requests for voice notes, consultation chat and the life of a patient's transcription
 * sessions, from starting a recording to its outputs and post-visit material. A session is
 * addressed by patient id and session id, and most operations are a POST to an action segment made
 * by sessionPost, to which a method adds a body or options as needed. Four session operations use
 * the transcription call options; the others keep the defaults. Replies are mostly handed on as
 * JSON objects, except for the two calls that extract a text.
 */
#include "core/api/endpoints/transcription_endpoints.h"

#include "core/api/endpoints/patient_endpoints.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// The action is required here, so updatePatientTranscriptionSession, which addresses the session
// itself, spells out its own path.
QString sessionPath(const QString& patientId, const QString& sessionId, QStringView action)
{
    return apiPath({ u"patients", patientId, u"transcription-sessions", sessionId, action });
}

// Gives a POST without body or options. Cancel, restore and post-visit use it as it is; other
// methods chain withBody or withOptions onto it.
ApiRequest sessionPost(const QString& patientId, const QString& sessionId, QStringView action)
{
    return ApiRequest::post(sessionPath(patientId, sessionId, action));
}

// A missing "reply" is undefined, not a string, so it throws just like a number or null would. An
// empty string is still a string and is returned, so callers must be ready for an empty answer.
QString readChatReply(const QJsonValue& body)
{
    const QJsonValue reply = requireObject(body, QStringLiteral("resposta")).value(u"reply");
    if (!reply.isString())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"reply\" não é um texto."));
    return reply.toString();
}

} // namespace

// Sends the audio as a multipart form under the field name "file", with its own 90-second limit in
// place of the transcription options used for sessions.
QCoro::Task<QString> TranscriptionEndpoints::transcribeVoiceNote(const PickedFile& audio) const
{
    return fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"voice-notes", u"transcribe" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), audio.bytes, audio.fileName, {} }))
            .withOptions(CallOptions::receiveOnly(std::chrono::seconds(90))),
        [](const QJsonValue& body) { return textUnder(body, QStringLiteral("text"), QString()); });
}

QCoro::Task<QString> TranscriptionEndpoints::chatConsultationAi(
    const QString& patientId, const JsonList& history, const QString& message) const
{
    JsonBody body;
    body.put(QStringLiteral("message"), message);
    // The key is left out when there is no history, so a first message sends {"message": "..."}
    // alone. The current message always travels separately and should not be repeated in the
    // history.
    if (!history.isEmpty())
        body.put(QStringLiteral("history"), toJsonArray(history));
    return fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"consultation-ai", u"chat" })).withBody(body.toObject()),
        readChatReply);
}

// Archived and trashed sessions are controlled by two separate filters, so including one kind does
// not ask for the other.
QCoro::Task<JsonList> TranscriptionEndpoints::getPatientTranscriptionSessions(
    const QString& patientId, bool includeArchived, const std::optional<QString>& trashed) const
{
    return fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"transcription-sessions" }))
                         .withQuery(ApiQuery()
                                        .flag(QStringLiteral("include_archived"), includeArchived)
                                        .opt(QStringLiteral("trashed"), trashed)),
        QStringLiteral("sessions"));
}

// The language is fixed to Brazilian Portuguese; a recording in another language would need a new
// parameter here.
QCoro::Task<QJsonObject> TranscriptionEndpoints::startPatientTranscriptionRecording(const QString& patientId) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"transcription-sessions", u"start" }))
            .withBody(JsonBody().put(QStringLiteral("language_code"), QStringLiteral("pt-BR")).toObject()));
}

// Returns no session data, so a caller that shows the session must update its own view after this
// succeeds.
QCoro::Task<void> TranscriptionEndpoints::cancelPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return fetchNothing(sessionPost(patientId, sessionId, u"cancel"));
}

// The body is passed on exactly as the caller built it, and the call keeps the default options,
// unlike the transcribe step below.
QCoro::Task<QJsonObject> TranscriptionEndpoints::finalizePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QJsonObject& finalize) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"finalize").withBody(finalize));
}

// Uses PUT on the session itself with no action segment.
QCoro::Task<QJsonObject> TranscriptionEndpoints::updatePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QJsonObject& changes) const
{
    return fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"transcription-sessions", sessionId })).withBody(changes));
}

// The transcription options matter here: without them the call would run under the default limits.
// Duplicate, trim and the session chat use the same set.
QCoro::Task<QJsonObject> TranscriptionEndpoints::transcribePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"transcribe").withOptions(CallOptions::transcription()));
}

QCoro::Task<QJsonObject> TranscriptionEndpoints::duplicatePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"duplicate").withOptions(CallOptions::transcription()));
}

// start_seconds goes in through put and the other three fields through opt, so a trim that moves
// only the end still has to state a start. Each position is a pair of stored file and seconds.
QCoro::Task<QJsonObject> TranscriptionEndpoints::trimPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const TranscriptionTrim& trim) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"trim")
                           .withBody(JsonBody()
                                         .opt(QStringLiteral("start_stored_file_id"), trim.startStoredFileId)
                                         .put(QStringLiteral("start_seconds"), trim.startSeconds)
                                         .opt(QStringLiteral("end_stored_file_id"), trim.endStoredFileId)
                                         .opt(QStringLiteral("end_seconds"), trim.endSeconds)
                                         .toObject())
                           .withOptions(CallOptions::transcription()));
}

// The split point is named by a stored file, not by a time as in a trim.
QCoro::Task<QJsonObject> TranscriptionEndpoints::splitPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QString& storedFileId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"split")
                           .withBody(JsonBody().put(QStringLiteral("stored_file_id"), storedFileId).toObject()));
}

// The session in the path is the one acted on, and the other is named in the body as session_id,
// so swapping the arguments sends a different request. The body has no patient field, so both
// sessions are named under one patientId.
QCoro::Task<QJsonObject> TranscriptionEndpoints::mergePatientTranscriptionSessions(
    const QString& patientId, const QString& sessionId, const QString& otherSessionId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"merge")
                           .withBody(JsonBody().put(QStringLiteral("session_id"), otherSessionId).toObject()));
}

// The path holds the patient who has the session now and the body the one who is to receive it.
// Later calls built with the old patient id would still use the old path.
QCoro::Task<QJsonObject> TranscriptionEndpoints::transferPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QString& targetPatientId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"transfer")
                           .withBody(JsonBody().put(QStringLiteral("patient_id"), targetPatientId).toObject()));
}

// One route serves both directions: false is sent explicitly to take a session out of the archive.
QCoro::Task<QJsonObject> TranscriptionEndpoints::archivePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, bool archived) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"archive")
                           .withBody(JsonBody().put(QStringLiteral("archived"), archived).toObject()));
}

// Files a request with a reason; no method in this class sends a DELETE for a session.
QCoro::Task<QJsonObject> TranscriptionEndpoints::createRecordingDeletionRequest(
    const QString& patientId, const QString& sessionId, const QString& reason) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"deletion-requests")
                           .withBody(JsonBody().put(QStringLiteral("reason"), reason).toObject()));
}

QCoro::Task<QJsonObject> TranscriptionEndpoints::restorePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"restore"));
}

QCoro::Task<QJsonObject> TranscriptionEndpoints::getRecordingOutputs(
    const QString& patientId, const QString& sessionId) const
{
    return fetchObject(ApiRequest::get(sessionPath(patientId, sessionId, u"outputs")));
}

QCoro::Task<QJsonObject> TranscriptionEndpoints::runRecordingAnalyses(
    const QString& patientId, const QString& sessionId, const std::optional<QStringList>& kinds) const
{
    JsonBody body;
    // An unset value and an empty list are different requests: nullopt sends {}, an empty list
    // sends {"kinds": []}, and a list holding "x" sends {"kinds": ["x"]}. Pass nullopt, not an
    // empty list, to leave the choice to the service.
    if (kinds)
        body.put(QStringLiteral("kinds"), QJsonArray::fromStringList(*kinds));
    return fetchObject(sessionPost(patientId, sessionId, u"analyses").withBody(body.toObject()));
}

// background is always true, and the call therefore keeps the default options, so do not treat its
// reply as the finished summary.
QCoro::Task<QJsonObject> TranscriptionEndpoints::summarizePatientTranscriptionSessionInBackground(
    const QString& patientId, const QString& sessionId, const std::optional<QString>& promptId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"summarize")
                           .withBody(JsonBody()
                                         .opt(QStringLiteral("prompt_id"), promptId)
                                         .put(QStringLiteral("background"), true)
                                         .toObject()));
}

// Unlike chatConsultationAi, this takes no history and returns the reply as an object, so the
// caller picks out the answer text.
QCoro::Task<QJsonObject> TranscriptionEndpoints::chatTranscriptionSessionAi(
    const QString& patientId, const QString& sessionId, const QString& message) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"ai-chat")
                           .withBody(JsonBody().put(QStringLiteral("message"), message).toObject())
                           .withOptions(CallOptions::transcription()));
}

QCoro::Task<QJsonObject> TranscriptionEndpoints::getPostVisit(const QString& patientId, const QString& sessionId) const
{
    return fetchObject(ApiRequest::get(sessionPath(patientId, sessionId, u"post-visit")));
}

// Shares its path with getPostVisit; only the verb separates preparing the material from reading
// it.
QCoro::Task<QJsonObject> TranscriptionEndpoints::preparePostVisit(
    const QString& patientId, const QString& sessionId) const
{
    return fetchObject(sessionPost(patientId, sessionId, u"post-visit"));
}

} // namespace oravela
