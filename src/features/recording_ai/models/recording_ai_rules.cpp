/*
 * Holds the wording and the selection rules for recordings and their AI outputs, as functions that
 * keep no state between calls. Most take the service's JSON as it came and fall back to a default
 * text, zero or nothing when a field is missing. Dates go through clinicInstant(), so they all
 * read on the clinic's clock. Outputs are split into summaries and everything else by their kind,
 * and pendingIn() and announcementFor() share that split through the same summary flag.
 */
#include "features/recording_ai/models/recording_ai_rules.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/time/service_instant.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace oravela::recording_ai {

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
qint64 roundHalfAway(double value) { return qint64(std::llround(value)); }

// An empty result stands for no readable date; callers test for it to choose their fallback.
QString formatClinic(const QJsonValue& value, const QString& format)
{
    const std::optional<QDateTime> at = clinicInstant(value);
    return at ? at->toString(format) : QString();
}

int analysisKindRank(const QString& kind)
{
    static const std::array<QString, 3> known { QStringLiteral("analysis_commercial"),
        QStringLiteral("analysis_medical"), QStringLiteral("analysis_legal") };
    for (size_t i = 0; i < known.size(); ++i)
        if (known[i] == kind)
            return int(i);
    // Below every known rank, so kinds not listed here sort first in analysisOutputs().
    return -1;
}

// Where a line too long for one block is cut: after the last sentence end, else the last space, else 1500.
int blockCut(const QString& line)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?…]\\s"));
    const int limit = 1500;
    int sentence = -1;
    // Two characters past the limit are read so that a mark at index 1500 is still seen with the
    // space after it. Requiring that space keeps "3.5" in one piece.
    QRegularExpressionMatchIterator matches = sentenceEnd.globalMatch(line.left(limit + 2));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() <= limit)
            sentence = int(match.capturedStart());
    }
    // The mark stays with the block it ends. Every return here is at least 1, so the loop in
    // transcriptBlocks() always moves forward.
    if (sentence > 0)
        return sentence + 1;
    const int space = int(line.lastIndexOf(u' ', limit));
    return space > 0 ? space : limit;
}

} // namespace

QString durationText(const QJsonValue& seconds)
{
    // Missing and negative lengths both show as "0:00"; 125 gives "2:05".
    const qint64 whole = std::max<qint64>(0, jsonWholePart(seconds).value_or(0));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// For 600 seconds of audio the base is 6, so the estimate is 26 seconds with a transcript at hand
// and 6 + 48 + 35 = 89 without.
std::chrono::seconds transcriptionEstimate(qint64 durationSeconds, bool needsTranscription)
{
    const qint64 base = roundHalfAway(0.01 * double(durationSeconds));
    if (!needsTranscription)
        return std::chrono::seconds(base + 20);
    return std::chrono::seconds(base + roundHalfAway(0.08 * double(durationSeconds)) + 35);
}

qint64 sessionDurationSeconds(const QJsonObject& session)
{
    const QJsonValue value = session.value(u"duration_seconds");
    // Only a JSON number counts: 89.5 gives 90, while the text "90" gives 0.
    return value.isDouble() ? roundHalfAway(value.toDouble()) : 0;
}

double progressValue(qint64 elapsedSeconds, qint64 estimateSeconds)
{
    // Without a usable estimate the bar starts at 0.92, as if the time were just up.
    const double ratio = estimateSeconds > 0 ? double(elapsedSeconds) / double(estimateSeconds) : 1.0;
    if (ratio <= 1.0)
        return 0.92 * ratio;
    // Both formulas give 0.92 at the estimate, so the bar does not jump. At twice the estimate it
    // is at 0.955, and it stays below 0.99 however long the wait.
    return 0.92 + 0.07 * (1.0 - 1.0 / ratio);
}

QString remainingText(qint64 elapsedSeconds, qint64 estimateSeconds)
{
    const qint64 remaining = estimateSeconds - elapsedSeconds;
    if (remaining <= 15)
        return QStringLiteral("Quase lá, finalizando…");
    // Rounded up: 61 seconds left reads as 2 minutes, while 16 to 60 give 1 and so the "less than
    // 1 minute" text.
    const qint64 minutes = (remaining + 59) / 60;
    if (minutes > 1)
        return QStringLiteral("Faltam cerca de %1 minutos").arg(minutes);
    return QStringLiteral("Falta menos de 1 minuto");
}

QStringList transcriptBlocks(const QString& text)
{
    QStringList blocks;
    for (const QString& raw : text.split(u'\n')) {
        QString line = raw.trimmed();
        while (line.size() > 1500) {
            const int cut = blockCut(line);
            const QString block = line.left(cut).trimmed();
            if (!block.isEmpty())
                blocks.append(block);
            // The rest is trimmed before the next round, so the space at the cut opens no block.
            line = line.mid(cut).trimmed();
        }
        if (!line.isEmpty())
            blocks.append(line);
    }
    return blocks;
}

std::optional<QDateTime> clinicInstant(const QJsonValue& value) { return serviceClinicTime(value); }

QString clinicDateTimeText(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("—");
    const QString formatted = formatClinic(value, QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!formatted.isEmpty())
        return formatted;
    // Reached when a value is present but is no readable date: text is shown as it came, anything
    // else as a dash.
    return value.isString() ? value.toString() : QStringLiteral("—");
}

QString recordingAiLabel(const std::optional<QDateTime>& clinicStart, bool transcript)
{
    // The quotes in the format matter: without them the "s" of "às" would be replaced by the
    // seconds.
    const QString when = clinicStart ? QStringLiteral("de ") + clinicStart->toString(u"dd/MM/yyyy 'às' HH:mm")
                                     : QStringLiteral("da consulta");
    return (transcript ? QStringLiteral("Transcrição automática (IA) da gravação ")
                       : QStringLiteral("Gerado pela IA a partir da gravação "))
        + when;
}

bool isPendingOutput(const QJsonObject& output)
{
    const QString status = output.value(u"status").toString();
    return status == u"pending" || status == u"running";
}

bool pendingIn(const JsonList& outputs, bool summary)
{
    return std::ranges::any_of(outputs, [summary](const QJsonObject& output) {
        // An output with no kind counts on the side that is not a summary.
        return isPendingOutput(output) && (output.value(u"kind").toString() == u"summary") == summary;
    });
}

bool anyPending(const JsonList& outputs) { return std::ranges::any_of(outputs, isPendingOutput); }

JsonList summaryVersions(const JsonList& outputs)
{
    JsonList versions;
    for (const QJsonObject& output : outputs)
        if (output.value(u"kind").toString() == u"summary" && output.value(u"status").toString() == u"completed")
            versions.append(output);
    return versions;
}

JsonList analysisOutputs(const JsonList& outputs)
{
    JsonList firstOfKind;
    QStringList seen;
    for (const QJsonObject& output : outputs) {
        const QString kind = output.value(u"kind").toString();
        // The first output of a kind wins, whatever its status, so the order of the list decides
        // which one is shown. Outputs with no kind share the empty one and leave a single entry.
        if (kind == u"summary" || seen.contains(kind))
            continue;
        seen.append(kind);
        firstOfKind.append(output);
    }
    // Stable, so unknown kinds, which all rank -1, keep the order they came in. Legal, unknown,
    // commercial becomes unknown, commercial, legal.
    std::ranges::stable_sort(
        firstOfKind, {}, [](const QJsonObject& output) { return analysisKindRank(output.value(u"kind").toString()); });
    return firstOfKind;
}

QString outputCaption(const QJsonObject& output)
{
    QStringList parts;
    const QString label = output.value(u"label").toString();
    if (!label.isEmpty())
        parts.append(label);
    QString when = formatClinic(output.value(u"completed_at"), QStringLiteral("dd/MM HH:mm"));
    // An output that has not completed yet shows when it was created instead.
    if (when.isEmpty())
        when = formatClinic(output.value(u"created_at"), QStringLiteral("dd/MM HH:mm"));
    if (!when.isEmpty())
        parts.append(when);
    const QString by = readMap(output, u"requested_by").value(u"name").toString();
    if (!by.isEmpty())
        parts.append(by);
    return parts.join(QStringLiteral(" · "));
}

JsonList chatTurns(const QJsonValue& aiChat)
{
    JsonList turns;
    for (const QJsonValue& item : aiChat.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject turn = item.toObject();
        // Going through QVariant keeps simple values that are not text: a content of 5 becomes
        // "5", where QJsonValue::toString() would give an empty string. An object lacking either
        // field still makes a turn, with empty text there.
        turns.append(QJsonObject { { "role", turn.value(u"role").toVariant().toString() },
            { "content", turn.value(u"content").toVariant().toString() } });
    }
    return turns;
}

// Searches from the newest turn back. None means the assistant has not spoken; an empty string
// means its last turn had no text.
std::optional<QString> lastAssistantText(const JsonList& turns)
{
    for (auto it = turns.crbegin(); it != turns.crend(); ++it)
        if (it->value(u"role").toString() == u"assistant")
            return it->value(u"content").toString();
    return std::nullopt;
}

// The current summary travels inside the message, so the request can be understood without earlier
// turns.
QString refineMessage(const QString& request, const QString& summary)
{
    return QStringLiteral("Refaça o resumo da consulta seguindo este pedido: ") + request
        + QStringLiteral("\n\nResumo atual:\n") + summary.trimmed()
        + QStringLiteral("\n\nDevolva apenas o resumo final, sem comentários.");
}

QString titleHint(const QJsonObject& session)
{
    const QString start = formatClinic(session.value(u"started_at"), QStringLiteral("dd/MM/yyyy HH:mm"));
    if (start.isEmpty())
        return QStringLiteral("Dar um título a esta gravação?");
    return QStringLiteral("Gravação de ") + start + QStringLiteral(" — dar um título?");
}

QString readOnlyTitle(const QJsonObject& session)
{
    const QString title = session.value(u"title").toString();
    if (!title.isEmpty())
        return title;
    const QString start = formatClinic(session.value(u"started_at"), QStringLiteral("dd/MM/yyyy HH:mm"));
    return start.isEmpty() ? QStringLiteral("Gravação") : start;
}

QString dialogSubtitle(const QJsonObject& session)
{
    QStringList parts;
    const QString author = readMap(session, u"author").value(u"name").toString();
    if (!author.isEmpty())
        parts.append(QStringLiteral("Registrado por ") + author);
    const QString start = formatClinic(session.value(u"started_at"), QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!start.isEmpty())
        parts.append(QStringLiteral("iniciada em ") + start);
    // Added unconditionally, so the subtitle is never empty even when author and start are
    // missing.
    parts.append(QStringLiteral("duração ") + durationText(session.value(u"duration_seconds")));
    return parts.join(QStringLiteral(" · "));
}

QString deletionBannerText(const QJsonObject& pendingDeletion, bool owner)
{
    // Here the requester is read as plain text, not as an object with a name as in
    // outputCaption().
    QString by = pendingDeletion.value(u"requested_by").toString();
    if (by.isEmpty())
        by = QStringLiteral("Um membro da equipe");
    QString reason = pendingDeletion.value(u"reason").toString();
    if (reason.isEmpty())
        reason = QStringLiteral("—");
    return by + QStringLiteral(" solicitou excluir esta gravação. Motivo: ") + reason + QStringLiteral(". ")
        + (owner ? QStringLiteral("A decisão é sua.") : QStringLiteral("Aguardando o proprietário decidir."));
}

std::optional<OutputAnnouncement> announcementFor(const JsonList& outputs, bool summary)
{
    // The first output on the asked side decides alone; later ones are not looked at.
    for (const QJsonObject& output : outputs) {
        if ((output.value(u"kind").toString() == u"summary") != summary)
            continue;
        if (output.value(u"status").toString() == u"failed") {
            const QString message = output.value(u"error_message").toString();
            return OutputAnnouncement { true,
                message.isEmpty() ? QStringLiteral("A IA não terminou. Tente de novo.") : message };
        }
        // Every status but "failed" reads as ready, a pending one included, so ask only once
        // pendingIn() is false for that side.
        return OutputAnnouncement { false,
            summary ? QStringLiteral("Resumo pronto.") : QStringLiteral("Autoanálise pronta.") };
    }
    return std::nullopt;
}

QString failureText(std::exception_ptr error, const QString& fallback, const QString& prefix)
{
    // A write whose answer was lost may have been done: that is no refusal to word.
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    // Rethrowing is the way to learn the type held by the pointer. It must hold an exception, as
    // rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, fallback);
    } catch (...) {
        return errorNotice(prefix, error);
    }
}

} // namespace oravela::recording_ai
