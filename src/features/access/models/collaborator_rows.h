#pragma once

#include "core/json/json_read.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace oravela {

class ClinicClock;

// The columns of the productivity table, by index.
enum class CollaboratorColumn {
    name,
    status,
    lastActive,
    sessions,
    activities,
    openTasks,
    overdueTasks,
    doneTasks,
};
inline constexpr int collaboratorColumnCount = 8;

// The value a column sorts a row by (absent values stay invalid).
QVariant collaboratorSortKey(CollaboratorColumn column, const QJsonObject& row);
// A copy ordered by the column: numbers as numbers, instants as instants, texts by their lower case; absent
// values last going up, first going down.
JsonList sortedCollaborators(const JsonList& rows, CollaboratorColumn column, bool ascending);
// A count of the row, 0 when it has none.
qint64 collaboratorCount(const QJsonObject& row, QStringView key);
// "nunca" without a date, "—" for one that does not read, else "dd/MM HH:mm" on the clinic's clock.
QString collaboratorLastActive(const QJsonValue& value, const ClinicClock& clock);

} // namespace oravela
