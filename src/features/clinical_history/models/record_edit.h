#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace oravela {

// What an edit of a history record sends: the new title, text and type over the entry's whole metadata,
// so its origin, triage, appointment, dose, photos and performer survive the correction.
QJsonObject recordEditPayload(
    const QJsonObject& entry, const QString& title, const QString& body, const QJsonArray& delta, const QString& type);

// Records only change while the service says so; a missing flag counts as editable.
bool recordIsEditable(const QJsonObject& entry);
// The supplies of an execution may be corrected only while the service says so outright, and only for a
// procedure entry that an executed appointment stands behind.
bool canEditRecordSupplies(const QJsonObject& entry, bool canWrite);

} // namespace oravela
