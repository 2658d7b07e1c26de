/*
 * Converts an interrupted recording's snapshot to a JSON object and back, and provides the store
 * that holds it. The store saves through toJson and loads through fromJson, so the two must agree
 * on the key names.
 */
#include "core/state/recording_session_snapshot.h"

#include "core/json/json_read.h"

#include <cmath>

namespace oravela {

QJsonObject RecordingSessionSnapshot::toJson() const
{
    return QJsonObject { { "sessionId", sessionId }, { "patientId", patientId }, { "patientName", patientName },
        { "elapsedBase", elapsedBase },
        { "lastPartFileId", lastPartFileId ? QJsonValue(*lastPartFileId) : QJsonValue(QJsonValue::Null) },
        { "pausedByUser", pausedByUser } };
}

std::optional<RecordingSessionSnapshot> RecordingSessionSnapshot::fromJson(const std::optional<QJsonObject>& json)
{
    if (!json)
        return std::nullopt;
    const QJsonValue sessionId = json->value(u"sessionId");
    const QJsonValue patientId = json->value(u"patientId");
    const QJsonValue patientName = json->value(u"patientName");
    if (!sessionId.isString() || sessionId.toString().isEmpty() || !patientId.isString()
        || patientId.toString().isEmpty() || !patientName.isString())
        return std::nullopt;
    RecordingSessionSnapshot snapshot;
    snapshot.sessionId = sessionId.toString();
    snapshot.patientId = patientId.toString();
    snapshot.patientName = patientName.toString();
    const QJsonValue elapsed = json->value(u"elapsedBase");
    // When no whole number comes out, elapsedBase keeps its default of 0 and the snapshot is still
    // accepted.
    if (const std::optional<qint64> whole = jsonWholePart(elapsed))
        snapshot.elapsedBase = *whole;
    // toJson writes null when there is no last part; null, like a missing key, is not a string and
    // leaves lastPartFileId empty.
    if (const QJsonValue last = json->value(u"lastPartFileId"); last.isString())
        snapshot.lastPartFileId = last.toString();
    // A strict comparison: a missing key, the number 1 or the text "true" all give false.
    snapshot.pausedByUser = json->value(u"pausedByUser") == QJsonValue(true);
    return snapshot;
}

const Provider<RecordingSessionStore> recordingSessionStoreProvider { "recordingSessionStoreProvider",
    [](ProviderScope&) { return std::make_unique<RecordingSessionStore>(); } };

} // namespace oravela
