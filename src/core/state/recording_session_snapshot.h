#pragma once

#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the consultation recording needs to pick up a recording interrupted while the program kept running.
struct RecordingSessionSnapshot
{
    QString sessionId;
    QString patientId;
    QString patientName;
    qint64 elapsedBase = 0;
    std::optional<QString> lastPartFileId;
    bool pausedByUser = false;

    QJsonObject toJson() const;
    // Nothing unless both ids are non-empty texts and the name is a text.
    static std::optional<RecordingSessionSnapshot> fromJson(const std::optional<QJsonObject>& json);
};

// One snapshot, in memory for this run only.
class RecordingSessionStore
{
public:
    void save(const RecordingSessionSnapshot& snapshot) { m_stored = snapshot.toJson(); }
    std::optional<RecordingSessionSnapshot> load() const { return RecordingSessionSnapshot::fromJson(m_stored); }
    void clear() { m_stored.reset(); }

private:
    std::optional<QJsonObject> m_stored;
};

extern const Provider<RecordingSessionStore> recordingSessionStoreProvider;

} // namespace oravela
