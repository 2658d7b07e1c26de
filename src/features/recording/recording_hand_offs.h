#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <deque>
#include <map>
#include <optional>

namespace oravela {

// A finished recording waiting for a screen of its patient.
struct FinalizedRecording
{
    QString patientId;
    QString sessionId;
};

// A finished recording whose AI outputs are done, to be opened again.
using FinishedConversion = FinalizedRecording;

// Text from the assistant that the professional picked for the note, kept until the record screen opens.
struct StashedAiText
{
    QString label;
    std::optional<QDateTime> recordedAt;
    QString text;
};

// What finished recordings hand to the screens of their patients. It belongs to one signed-in session: the
// controller empties it whenever the session ends, so nothing reaches another user or clinic.
class RecordingHandOffs
{
public:
    void attachViewer(const QString& patientId) { m_viewers.insert(patientId); }
    void detachViewer(const QString& patientId) { m_viewers.remove(patientId); }
    bool hasViewer(const QString& patientId) const { return m_viewers.contains(patientId); }

    void addPending(FinalizedRecording recording) { m_pending.push_back(std::move(recording)); }
    std::optional<FinalizedRecording> takePendingFor(const QString& patientId);
    // The oldest recording whose patient has no record screen open.
    std::optional<FinalizedRecording> takeOrphanPending();

    void stash(const QString& patientId, StashedAiText text) { m_stashed[patientId] = std::move(text); }
    std::optional<StashedAiText> takeStashed(const QString& patientId);

    void clear();

private:
    QSet<QString> m_viewers;
    std::deque<FinalizedRecording> m_pending;
    std::map<QString, StashedAiText> m_stashed;
};

} // namespace oravela
