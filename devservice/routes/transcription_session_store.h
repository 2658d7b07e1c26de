#pragma once

#include "demo_store.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {
struct RecordedRequest;
}

namespace oravela::dev {

inline const QString transcriptionSessionsKey = QStringLiteral("transcription_sessions");
inline const QString recordingOutputsKey = QStringLiteral("recording_outputs");

// The session of the request's {session} when it belongs to its patient {id}.
std::optional<QJsonObject> sessionOfRequest(const DemoStore& store, const RecordedRequest& r);
QString sessionIdText(const QJsonObject& session);
bool isArchivedSession(const QJsonObject& session);
bool isTrashedSession(const QJsonObject& session);
// Asks the demo AI for a summary of the session; it is written over the next reads of its outputs.
void startSummaryOutput(DemoStore& store, const QJsonObject& session, const std::optional<QString>& promptId);
QString demoTranscript();

} // namespace oravela::dev
