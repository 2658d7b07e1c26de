/*
 * Builds the requests for a patient's recording sessions, and for the voice notes and consultation
 * chat that need no session. Most session calls go through sessionPost, which fixes the path and
 * leaves the method to add a body or call options. Starting a recording comes first, as the later
 * calls need a session id; finalizing then hands over the uploaded audio. Two calls reduce the
 * answer to a text with a small reader function, while the others return objects, a list or
 * nothing. No session state is kept here, so both ids are passed on every session call.
 */
#include "core/api/transcription/transcription_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// Ends in an action in every case, so the calls on the session itself or on the whole collection
// build their paths on their own. With u"trim" the segments are "patients", the patient id,
// "transcription-sessions", the session id and "trim".
QString sessionPath(const QString& patientId, const QString& sessionId, QStringView action)
{
    return apiPath({ u"patients", patientId, u"transcription-sessions", sessionId, action });
}

// Returns a request without a body or options, which the caller may send as it is, as cancel and
// restore do, or extend first.
ApiRequest sessionPost(const QString& patientId, const QString& sessionId, QStringView action)
{
    return ApiRequest::post(sessionPath(patientId, sessionId, action));
}

} // namespace

// The header's extern declaration gives this const object external linkage; without it, a const at
// namespace scope would be private to this source file.
const Provider<TranscriptionApi> transcriptionApiProvider { "transcriptionApiProvider",
    areaOnHttpClient<TranscriptionApi> };

TranscriptionApi::TranscriptionApi(HttpClient& http)
    : m_api(http)
{
}

// Gets 90 seconds through receiveOnly, since the answer waits for the transcription. A missing
// "text" falls back to an empty string, so silence in the recording is not treated as a failure.
QCoro::Task<QString> TranscriptionApi::transcribeVoiceNote(const PickedFile& audio) const
{
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"voice-notes", u"transcribe" }))
            .withForm(MultipartForm().file({ QStringLiteral("file"), audio.bytes, audio.fileName, {} }))
            .withOptions(CallOptions::receiveOnly(std::chrono::seconds(90))),
        [](const QJsonValue& body) { return textUnder(body, QStringLiteral("text"), QString()); });
}

// The reply is required, in contrast to the voice note's text: an answer without "reply" fails
// instead of passing for an empty reply.
QCoro::Task<QString> TranscriptionApi::chatConsultationAi(
    const QString& patientId, const JsonList& history, const QString& message) const
{
    JsonBody body;
    body.put(QStringLiteral("message"), message);
    // On the first turn there is no history, and the key is left out rather than sent as an empty
    // array.
    if (!history.isEmpty())
        body.put(QStringLiteral("history"), toJsonArray(history));
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"patients", patientId, u"consultation-ai", u"chat" })).withBody(body.toObject()),
        [](const QJsonValue& body) { return requireTextUnder(body, QStringLiteral("reply")); });
}

// `trashed` is passed on as text, not as a flag, so its wording matters; nullopt asks for no trash
// filter.
QCoro::Task<JsonList> TranscriptionApi::getPatientTranscriptionSessions(
    const QString& patientId, bool includeArchived, const std::optional<QString>& trashed) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"transcription-sessions" }))
                               .withQuery(ApiQuery()
                                              .flag(QStringLiteral("include_archived"), includeArchived)
                                              .opt(QStringLiteral("trashed"), trashed)),
        QStringLiteral("sessions"));
}

// There is no session id yet, so the path ends in "start" directly after the collection and cannot
// come from sessionPost. The language is fixed to "pt-BR" for every recording.
QCoro::Task<QJsonObject> TranscriptionApi::startPatientTranscriptionRecording(const QString& patientId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"transcription-sessions", u"start" }))
            .withBody(JsonBody().put(QStringLiteral("language_code"), QStringLiteral("pt-BR")).toObject()));
}

QCoro::Task<void> TranscriptionApi::cancelPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchNothing(sessionPost(patientId, sessionId, u"cancel"));
}

// `finalize` is sent as the whole body without a look at its keys, so the audio must be uploaded
// and its entries filled in before this call.
QCoro::Task<QJsonObject> TranscriptionApi::finalizePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QJsonObject& finalize) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"finalize").withBody(finalize));
}

// Addresses the session itself with PUT and no action segment. Only what the caller put in
// `changes` is sent.
QCoro::Task<QJsonObject> TranscriptionApi::updatePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QJsonObject& changes) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"transcription-sessions", sessionId })).withBody(changes));
}

// Takes the transcription call options, as do duplicate, trim and the session's AI chat. A new
// call that makes the service work on audio before answering probably belongs with them.
QCoro::Task<QJsonObject> TranscriptionApi::transcribePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchObject(
        sessionPost(patientId, sessionId, u"transcribe").withOptions(CallOptions::transcription()));
}

QCoro::Task<QJsonObject> TranscriptionApi::duplicatePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"duplicate").withOptions(CallOptions::transcription()));
}

// The start position is sent even when it is 0.0, while the other three entries depend on their
// optionals. A trim with startSeconds 12.5 and nothing else sends just "start_seconds": 12.5,
// leaving the end uncut; setting endSeconds to 90.0 adds "end_seconds": 90.0.
QCoro::Task<QJsonObject> TranscriptionApi::trimPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const TranscriptionTrim& trim) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"trim")
                                 .withBody(JsonBody()
                                               .opt(QStringLiteral("start_stored_file_id"), trim.startStoredFileId)
                                               .put(QStringLiteral("start_seconds"), trim.startSeconds)
                                               .opt(QStringLiteral("end_stored_file_id"), trim.endStoredFileId)
                                               .opt(QStringLiteral("end_seconds"), trim.endSeconds)
                                               .toObject())
                                 .withOptions(CallOptions::transcription()));
}

// The cut is named by a stored file id alone, with no offset in seconds, so it falls on a piece
// and not inside one; trim is the call that takes seconds.
QCoro::Task<QJsonObject> TranscriptionApi::splitPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QString& storedFileId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"split")
                                 .withBody(JsonBody().put(QStringLiteral("stored_file_id"), storedFileId).toObject()));
}

// The two ids have different roles: `sessionId` is in the path and receives the request, while
// `otherSessionId` goes in the body as "session_id". Swapping them changes the request.
QCoro::Task<QJsonObject> TranscriptionApi::mergePatientTranscriptionSessions(
    const QString& patientId, const QString& sessionId, const QString& otherSessionId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"merge")
                                 .withBody(JsonBody().put(QStringLiteral("session_id"), otherSessionId).toObject()));
}

// The path needs the patient who holds the session now; the new patient goes in the body. After a
// transfer, later calls have to use the target patient's id in their paths.
QCoro::Task<QJsonObject> TranscriptionApi::transferPatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, const QString& targetPatientId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"transfer")
                                 .withBody(JsonBody().put(QStringLiteral("patient_id"), targetPatientId).toObject()));
}

// One call serves both directions: true archives and false brings the session back. Restore is a
// separate action with its own path and no flag.
QCoro::Task<QJsonObject> TranscriptionApi::archivePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId, bool archived) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"archive")
                                 .withBody(JsonBody().put(QStringLiteral("archived"), archived).toObject()));
}

// Posts a request with its reason and does not issue a DELETE, so a successful answer must not be
// read as proof that the recording is gone.
QCoro::Task<QJsonObject> TranscriptionApi::createRecordingDeletionRequest(
    const QString& patientId, const QString& sessionId, const QString& reason) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"deletion-requests")
                                 .withBody(JsonBody().put(QStringLiteral("reason"), reason).toObject()));
}

QCoro::Task<QJsonObject> TranscriptionApi::restorePatientTranscriptionSession(
    const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"restore"));
}

QCoro::Task<QJsonObject> TranscriptionApi::getRecordingOutputs(const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchObject(ApiRequest::get(sessionPath(patientId, sessionId, u"outputs")));
}

// A missing `kinds` and an empty one differ: nullopt sends an empty object and leaves the choice
// to the service, while an empty list sends "kinds": [].
QCoro::Task<QJsonObject> TranscriptionApi::runRecordingAnalyses(
    const QString& patientId, const QString& sessionId, const std::optional<QStringList>& kinds) const
{
    JsonBody body;
    if (kinds)
        body.put(QStringLiteral("kinds"), QJsonArray::fromStringList(*kinds));
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"analyses").withBody(body.toObject()));
}

// "background" is fixed to true, which is why this call needs no long transcription options. A
// missing prompt id leaves "prompt_id" out.
QCoro::Task<QJsonObject> TranscriptionApi::summarizePatientTranscriptionSessionInBackground(
    const QString& patientId, const QString& sessionId, const std::optional<QString>& promptId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"summarize")
                                 .withBody(JsonBody()
                                               .opt(QStringLiteral("prompt_id"), promptId)
                                               .put(QStringLiteral("background"), true)
                                               .toObject()));
}

// Sends just the new message; unlike chatConsultationAi it takes no history and returns the whole
// answer object instead of the reply text.
QCoro::Task<QJsonObject> TranscriptionApi::chatTranscriptionSessionAi(
    const QString& patientId, const QString& sessionId, const QString& message) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"ai-chat")
                                 .withBody(JsonBody().put(QStringLiteral("message"), message).toObject())
                                 .withOptions(CallOptions::transcription()));
}

QCoro::Task<QJsonObject> TranscriptionApi::getPostVisit(const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchObject(ApiRequest::get(sessionPath(patientId, sessionId, u"post-visit")));
}

// Shares its path with getPostVisit, and the HTTP method alone tells them apart: POST starts the
// preparation and GET reads what is there.
QCoro::Task<QJsonObject> TranscriptionApi::preparePostVisit(const QString& patientId, const QString& sessionId) const
{
    return m_api.fetchObject(sessionPost(patientId, sessionId, u"post-visit"));
}

} // namespace oravela
