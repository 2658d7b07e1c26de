#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela::transcription_sessions {

// The filters of the recordings tab; each none or a value ("with"/"without", an author's name, a clinical
// record id or "__none__").
struct SessionFilters
{
    std::optional<QString> summary;
    std::optional<QString> audio;
    std::optional<QString> recordLink;
    std::optional<QString> transcript;
    std::optional<QString> finalized;
    std::optional<QString> author;
    std::optional<QString> record;
    QString search;
    bool longestFirst = false;
    bool showArchived = false;

    // A filter or a search is set (the order and the archived switch do not count).
    bool active() const;
    // Clears what `active` counts, keeping the order and the archived switch.
    void clear();
};

bool isArchived(const QJsonObject& session);
bool sessionHasAudio(const QJsonObject& session);
// The stored file that holds the whole audio, or none.
std::optional<QString> sessionAudioFileId(const QJsonObject& session);
// The recorded parts with a stored file id, in recording order.
JsonList audioParts(const QJsonObject& session);
QString status(const QJsonObject& session);
bool hasTranscript(const QJsonObject& session);
bool hasSummary(const QJsonObject& session);

bool passes(const QJsonObject& session, const SessionFilters& filters);
// The sessions that pass, newest first (or longest first).
JsonList filtered(const JsonList& sessions, const SessionFilters& filters);
// Every author's name, unrepeated and sorted.
QStringList authorNames(const JsonList& sessions);
bool anyRecording(const JsonList& sessions);

// What one user may do with one session now: the card's buttons and its menu read the same answers.
struct SessionContext
{
    bool canWrite = false;
    // The session this program is recording now (the controller's).
    QString ownRecordingId;
    bool transcribing = false;
    bool trimming = false;
    // Other sessions the session could be joined with.
    int mergeCandidates = 0;
};
struct SessionActions
{
    bool recover = false;
    bool copyAudioUrl = false;
    bool transcribe = false;
    bool transcribeEnabled = false;
    bool trim = false;
    bool trimEnabled = false;
    bool duplicate = false;
    bool merge = false;
    bool transfer = false;
    bool archive = false;
    bool remove = false;
    // A recording of several parts can be cut in two at any part but its first.
    bool split = false;
    // The audio tools under the parts (cut start and end, duplicate).
    bool audioTools = false;
    bool aiAssistant = false;
};
SessionActions actionsFor(const QJsonObject& session, const SessionContext& context);

// The status pill.
struct StatusChip
{
    QString text;
    BadgeTone tone;
};
StatusChip statusChip(const QJsonValue& status);
QString failureMessage(const QJsonValue& reason);
QString shortAuthor(const QString& name);
// A part's time ("HH:mm" on the clinic's clock), empty when unreadable.
QString partTime(const QJsonValue& createdAt);
// The card's title: the title, else the start's date and time.
QString cardTitle(const QJsonObject& session);

// The day of a session on the clinic's clock (its start, else its creation); none when unreadable.
std::optional<QDate> sessionDay(const QJsonObject& session);
// Sessions of the same day that the session could be joined with: not itself, not archived, not recording.
JsonList mergeCandidates(const QJsonObject& session, const JsonList& sessions);

// The question before cutting at part `k` (from 0, at least 1) of `n`.
QString splitTitle(int k);
QString splitText(int k, int n);

} // namespace oravela::transcription_sessions
