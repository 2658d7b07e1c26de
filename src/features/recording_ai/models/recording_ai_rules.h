#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace oravela::recording_ai {

// Whole seconds as "m:ss", minutes never padded nor folded into hours (3605 → "60:05"); none → "0:00".
QString durationText(const QJsonValue& seconds);
// How long the service is expected to take for audio of this length; transcribing it first costs more.
std::chrono::seconds transcriptionEstimate(qint64 durationSeconds, bool needsTranscription);
// The session's length rounded to whole seconds (0 when missing).
qint64 sessionDurationSeconds(const QJsonObject& session);
// The bar of the progress: it fills against the estimate and creeps on past it, never reaching the end.
double progressValue(qint64 elapsedSeconds, qint64 estimateSeconds);
QString remainingText(qint64 elapsedSeconds, qint64 estimateSeconds);

// A long transcript read in blocks: one per non-blank line, lines past 1500 characters cut after a sentence,
// else at a space, else at 1500.
QStringList transcriptBlocks(const QString& text);
inline constexpr int longTranscriptLength = 20000;

// An instant of the service on the clinic's clock; none when missing or unreadable.
std::optional<QDateTime> clinicInstant(const QJsonValue& value);
// A service instant as "dd/MM/yyyy HH:mm" on the clinic's clock; an unreadable text unchanged, none "—".
QString clinicDateTimeText(const QJsonValue& value);
// Where a text put into the clinical note came from; the date is the clinic's.
QString recordingAiLabel(const std::optional<QDateTime>& clinicStart, bool transcript);

bool isPendingOutput(const QJsonObject& output);
// Some output pending whose kind being "summary" equals `summary`.
bool pendingIn(const JsonList& outputs, bool summary);
bool anyPending(const JsonList& outputs);
// Completed summaries, in the service's order.
JsonList summaryVersions(const JsonList& outputs);
// One output per analysis kind (the first), unknown kinds first, then commercial, medical and legal.
JsonList analysisOutputs(const JsonList& outputs);
// Label, time ("dd/MM HH:mm", clinic clock) and who asked, joined by " · ".
QString outputCaption(const QJsonObject& output);

// Conversation turns ({role, content} texts) from an `ai_chat` list; other elements are skipped.
JsonList chatTurns(const QJsonValue& aiChat);
std::optional<QString> lastAssistantText(const JsonList& turns);
QString refineMessage(const QString& request, const QString& summary);

// The header of the dialog.
QString titleHint(const QJsonObject& session);
QString readOnlyTitle(const QJsonObject& session);
QString dialogSubtitle(const QJsonObject& session);
QString deletionBannerText(const QJsonObject& pendingDeletion, bool owner);

// What the announcement of an output that stopped being pending says; none when no output of that side.
struct OutputAnnouncement
{
    bool failed = false;
    QString text;
};
std::optional<OutputAnnouncement> announcementFor(const JsonList& outputs, bool summary);

// Failure texts: a request failure reads as the service's message (else `fallback`); any other as
// `prefix`: reason.
QString failureText(std::exception_ptr error, const QString& fallback, const QString& prefix);

} // namespace oravela::recording_ai
