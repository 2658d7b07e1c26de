/*
 * Reads recording sessions straight from the service's JSON and decides how they are listed,
 * labelled and acted on. `filtered` runs the sessions through `passes` and sorts what is left;
 * `actionsFor` turns a session and the user's situation into button states, using the same small
 * readers for status, audio and archiving. Absent or odd fields fall back to a default instead of
 * failing, and no state is kept between calls beyond constant lookup tables.
 */
#include "features/recording_ai/models/transcription_sessions.h"

#include "core/time/service_instant.h"
#include "features/recording_ai/models/recording_ai_rules.h"

#include <QHash>

#include <algorithm>

namespace oravela::transcription_sessions {

namespace {

// Zero, false and an empty object count as present; only a missing key, null or an empty string
// does not.
bool present(const QJsonObject& session, QStringView key)
{
    const QJsonValue value = session.value(key);
    return !value.isUndefined() && !value.isNull() && !(value.isString() && value.toString().isEmpty());
}

bool withOrWithout(const std::optional<QString>& filter, bool has)
{
    if (!filter)
        return true;
    // Any set value other than "with" acts as "without", so a misspelt filter keeps the sessions
    // that lack the thing.
    return *filter == u"with" ? has : !has;
}

// Fields that are not strings add nothing. The text is lowercased here and the search in `passes`;
// the match ignores case only while both are. Joined by spaces, neighbouring fields can match one
// search together.
QString searchableText(const QJsonObject& session)
{
    QStringList parts;
    for (const QJsonValue& value : { session.value(u"title"), session.value(u"transcript"), session.value(u"summary"),
             readMap(session, u"author").value(u"name"), readMap(session, u"medical_record").value(u"title") })
        if (value.isString())
            parts.append(value.toString());
    return parts.join(u' ').toLower();
}

// An unreadable start counts as the beginning of 1970, which puts the session last when the newest
// come first.
qint64 startKey(const QJsonObject& session)
{
    const std::optional<QDateTime> start = parseServiceInstant(session.value(u"started_at"));
    return start ? start->toMSecsSinceEpoch() : 0;
}

} // namespace

bool SessionFilters::active() const
{
    return !search.isEmpty() || summary || audio || recordLink || transcript || finalized || author || record;
}

void SessionFilters::clear()
{
    summary.reset();
    audio.reset();
    recordLink.reset();
    transcript.reset();
    finalized.reset();
    author.reset();
    record.reset();
    search.clear();
}

bool isArchived(const QJsonObject& session) { return present(session, u"archived_at"); }

std::optional<QString> sessionAudioFileId(const QJsonObject& session)
{
    // The direct id wins; the nested file is asked only when that id is missing or empty. The
    // result is never an empty string.
    std::optional<QString> id = jsonIdAsString(session.value(u"stored_file_id"));
    if (!id || id->isEmpty())
        id = jsonIdAsString(readMap(session, u"stored_file").value(u"id"));
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

bool sessionHasAudio(const QJsonObject& session) { return sessionAudioFileId(session).has_value(); }

JsonList audioParts(const QJsonObject& session)
{
    JsonList parts;
    for (const QJsonObject& part : readList(session, u"audio_parts")) {
        const std::optional<QString> id = jsonIdAsString(part.value(u"id"));
        // Parts dropped here do not count towards the two that `actionsFor` needs for a split: two
        // parts, one without an id, give no split.
        if (id && !id->isEmpty())
            parts.append(part);
    }
    return parts;
}

QString status(const QJsonObject& session)
{
    const QString value = session.value(u"status").toString();
    // A status that is missing or not a string reads as completed, so `actionsFor` treats the
    // session as finished.
    return value.isEmpty() ? QStringLiteral("completed") : value;
}

bool hasTranscript(const QJsonObject& session) { return !session.value(u"transcript").toString().trimmed().isEmpty(); }

bool hasSummary(const QJsonObject& session) { return !session.value(u"summary").toString().trimmed().isEmpty(); }

bool passes(const QJsonObject& session, const SessionFilters& filters)
{
    if (isArchived(session) != filters.showArchived)
        return false;
    const std::optional<QString> record = jsonIdAsString(session.value(u"medical_record_id"));
    // "__none__" keeps sessions without a record id. Otherwise the two optionals are compared, so
    // filter "7" keeps "7" and refuses both "8" and a session with no record.
    if (filters.record && (*filters.record == u"__none__" ? record.has_value() : record != filters.record))
        return false;
    if (!withOrWithout(filters.summary, hasSummary(session)) || !withOrWithout(filters.audio, sessionHasAudio(session))
        || !withOrWithout(filters.recordLink, record.has_value())
        || !withOrWithout(filters.transcript, hasTranscript(session))
        || !withOrWithout(filters.finalized, present(session, u"finalized_at")))
        return false;
    // The name must match exactly, case and outer spaces included, as `authorNames` hands it out.
    if (filters.author && readMap(session, u"author").value(u"name").toString() != *filters.author)
        return false;
    return filters.search.isEmpty() || searchableText(session).contains(filters.search.toLower());
}

JsonList filtered(const JsonList& sessions, const SessionFilters& filters)
{
    JsonList kept;
    for (const QJsonObject& session : sessions)
        if (passes(session, filters))
            kept.append(session);
    // The sort is descending and stable, so sessions with equal keys keep the order they came in.
    // One without a readable duration counts as 0 and goes behind the longer ones.
    if (filters.longestFirst)
        std::ranges::stable_sort(kept, std::greater<> {},
            [](const QJsonObject& session) { return jsonWholePart(session.value(u"duration_seconds")).value_or(0); });
    else
        std::ranges::stable_sort(kept, std::greater<> {}, startKey);
    return kept;
}

QStringList authorNames(const JsonList& sessions)
{
    QStringList names;
    for (const QJsonObject& session : sessions) {
        const QJsonValue name = readMap(session, u"author").value(u"name");
        // Blank names are left out, but a kept name stays untrimmed: trimmed, it would no longer
        // equal the session's text in `passes`.
        if (name.isString() && !name.toString().trimmed().isEmpty() && !names.contains(name.toString()))
            names.append(name.toString());
    }
    std::ranges::sort(names);
    return names;
}

bool anyRecording(const JsonList& sessions)
{
    return std::ranges::any_of(
        sessions, [](const QJsonObject& session) { return session.value(u"status").toString() == u"recording"; });
}

SessionActions actionsFor(const QJsonObject& session, const SessionContext& context)
{
    const QString state = status(session);
    const bool recording = state == u"recording";
    const bool audio = sessionHasAudio(session);
    const QString id = jsonIdAsString(session.value(u"id")).value_or(QString());
    SessionActions actions;
    // Recovery is for a recording other than this program's own. A missing id becomes an empty
    // string, which equals an empty `ownRecordingId`, so such a session is not recoverable then.
    actions.recover = recording && id != context.ownRecordingId && context.canWrite;
    actions.copyAudioUrl = audio;
    // Offering the action and enabling it are separate answers: a failed session with audio still
    // gets `transcribe` while a transcription runs, but with `transcribeEnabled` false.
    actions.transcribe = context.canWrite && (state == u"processing" || state == u"failed") && audio;
    actions.transcribeEnabled = !context.transcribing;
    // `duplicate` and `audioTools` copy this answer further down, so it has to be set before them.
    actions.trim = context.canWrite && audio && !recording && !context.transcribing;
    actions.trimEnabled = !context.trimming;
    actions.duplicate = actions.trim;
    actions.merge = context.canWrite && !isArchived(session) && context.mergeCandidates > 0;
    actions.transfer = context.canWrite && !recording;
    actions.archive = context.canWrite;
    actions.remove = context.canWrite;
    actions.split = context.canWrite && !recording && !context.transcribing && audioParts(session).size() >= 2;
    actions.audioTools = actions.trim;
    actions.aiAssistant = context.canWrite;
    return actions;
}

StatusChip statusChip(const QJsonValue& status)
{
    static const QHash<QString, StatusChip> known {
        { QStringLiteral("completed"), { QStringLiteral("Concluída"), BadgeTone::success } },
        { QStringLiteral("recording"), { QStringLiteral("Gravando"), BadgeTone::info } },
        { QStringLiteral("processing"), { QStringLiteral("Áudio salvo"), BadgeTone::info } },
        { QStringLiteral("failed"), { QStringLiteral("Falhou"), BadgeTone::danger } },
    };
    // Unlike `status`, this does not read a missing value as completed but gives a dash. An
    // unknown status, say "queued", is shown as it is in the neutral tone.
    if (!status.isString())
        return { QStringLiteral("—"), BadgeTone::neutral };
    return known.value(status.toString(), { status.toString(), BadgeTone::neutral });
}

QString failureMessage(const QJsonValue& reason)
{
    static const QHash<QString, QString> known {
        { QStringLiteral("transcription_audio_not_configured"),
            QStringLiteral("Transcrição automática não está configurada nesta clínica.") },
        { QStringLiteral("transcription_audio_missing"), QStringLiteral("Áudio indisponível para transcrição.") },
        { QStringLiteral("transcription_audio_invalid_url"), QStringLiteral("Áudio indisponível para transcrição.") },
        { QStringLiteral("transcription_audio_download_failed"),
            QStringLiteral("Não foi possível baixar o áudio para transcrever.") },
        { QStringLiteral("transcription_audio_empty_file"), QStringLiteral("O arquivo de áudio está vazio.") },
        { QStringLiteral("transcription_audio_rate_limited"),
            QStringLiteral("Limite de uso do provedor de transcrição atingido — verifique os créditos/cota da conta e "
                           "tente novamente.") },
        { QStringLiteral("transcription_audio_provider_failed"),
            QStringLiteral("O provedor de transcrição recusou a requisição (verifique créditos e a chave da API).") },
        { QStringLiteral("transcription_audio_empty_response"),
            QStringLiteral("Não encontrei fala nessa gravação. Confira se o microfone certo está selecionado no "
                           "navegador e grave de novo.") },
        { QStringLiteral("recording_interrupted"),
            QStringLiteral("A gravação foi interrompida (o navegador fechou antes de finalizar). O áudio gravado até "
                           "ali está salvo: use Transcrever para gerar o texto.") },
        { QStringLiteral("recording_lost"),
            QStringLiteral("A gravação foi interrompida antes do primeiro trecho ser salvo (a aba fechou nos "
                           "primeiros minutos). Não há áudio para recuperar.") },
    };
    // A reason that is not a string reads as empty and gets the general sentence. An unknown code
    // is shown inside the message.
    const QString code = reason.toString();
    if (code.isEmpty())
        return QStringLiteral("A transcrição automática do áudio falhou.");
    return known.value(code, QStringLiteral("A transcrição falhou (") + code + QStringLiteral(")."));
}

QString shortAuthor(const QString& name)
{
    const QString trimmed = name.trimmed();
    // The limit of 22 includes the ellipsis: 22 characters stay whole, 23 become the first 21 plus
    // "…".
    return trimmed.size() > 22 ? trimmed.left(21) + u'…' : trimmed;
}

QString partTime(const QJsonValue& createdAt)
{
    const std::optional<QDateTime> at = recording_ai::clinicInstant(createdAt);
    return at ? at->toString(u"HH:mm") : QString();
}

QString cardTitle(const QJsonObject& session)
{
    const QString title = session.value(u"title").toString().trimmed();
    return title.isEmpty() ? recording_ai::clinicDateTimeText(session.value(u"started_at")) : title;
}

std::optional<QDate> sessionDay(const QJsonObject& session)
{
    const QJsonValue start = session.value(u"started_at");
    // The creation time stands in only when the start is missing or empty. A start whose text
    // cannot be read gives no day, even with a good `created_at`.
    const QJsonValue when = start.isString() && !start.toString().isEmpty() ? start : session.value(u"created_at");
    const std::optional<QDateTime> at = recording_ai::clinicInstant(when);
    if (!at)
        return std::nullopt;
    return at->date();
}

JsonList mergeCandidates(const QJsonObject& session, const JsonList& sessions)
{
    const std::optional<QDate> day = sessionDay(session);
    // Without this return, a session with no day would match others with no day, because two empty
    // optionals compare equal.
    if (!day)
        return {};
    const std::optional<QString> id = jsonIdAsString(session.value(u"id"));
    JsonList candidates;
    for (const QJsonObject& other : sessions)
        if (jsonIdAsString(other.value(u"id")) != id && !isArchived(other)
            && other.value(u"status").toString() != u"recording" && sessionDay(other) == day)
            candidates.append(other);
    return candidates;
}

QString splitTitle(int k) { return QStringLiteral("Cortar a gravação no trecho %1").arg(k + 1); }

QString splitText(int k, int n)
{
    // `k` is also the number of parts that stay. With k = 2 and n = 5, parts 3 to 5 leave and 1 to
    // 2 stay; k = 4 sends off part 5 alone, and k = 1 keeps part 1 alone. The ranges make sense
    // only for 1 <= k < n.
    const QString leaving = k + 1 == n ? QStringLiteral("O trecho %1 sai").arg(n)
                                       : QStringLiteral("Os trechos %1 a %2 saem").arg(k + 1).arg(n);
    const QString staying
        = k == 1 ? QStringLiteral("Fica aqui o trecho 1") : QStringLiteral("Ficam aqui os trechos 1 a %1").arg(k);
    return leaving
        + QStringLiteral(" desta gravação e viram uma gravação separada, na mesma lista. Nada é apagado: se aquela "
                         "parte não for da consulta, exclua a gravação separada.\n\n")
        + staying + QStringLiteral(", e a IA passa a ler só ")
        + (k == 1 ? QStringLiteral("ele") : QStringLiteral("eles"))
        + QStringLiteral(". Depois é só transcrever de novo esta gravação.");
}

} // namespace oravela::transcription_sessions
