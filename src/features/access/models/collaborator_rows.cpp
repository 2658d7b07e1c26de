/*
 * Supplies the sort values and cell texts of the collaborator table from the service's JSON rows.
 * sortedCollaborators hands collaboratorSortKey to the shared table sort, and the count columns
 * find their JSON field through collaboratorCountKey.
 */
#include "features/access/models/collaborator_rows.h"

#include "core/time/service_instant.h"
#include "core/utils/table_sort.h"

#include <QDateTime>

namespace oravela {

namespace {

QStringView collaboratorCountKey(CollaboratorColumn column)
{
    switch (column) {
    case CollaboratorColumn::sessions:
        return u"session_count";
    case CollaboratorColumn::activities:
        return u"audit_count_30d";
    case CollaboratorColumn::openTasks:
        return u"tasks_open";
    case CollaboratorColumn::overdueTasks:
        return u"tasks_overdue";
    case CollaboratorColumn::doneTasks:
        return u"tasks_done";
    // Name, status and last activity are not counts; collaboratorSortKey handles them before it
    // asks for a count key.
    default:
        return {};
    }
}

QVariant collaboratorPresent(const QJsonValue& value)
{
    // An invalid QVariant marks the value as absent, which keeps a missing count apart from a real
    // 0 when sorting.
    if (value.isUndefined() || value.isNull())
        return {};
    return value.toVariant();
}

} // namespace

QVariant collaboratorSortKey(CollaboratorColumn column, const QJsonObject& row)
{
    switch (column) {
    case CollaboratorColumn::name:
        return collaboratorPresent(row.value(u"name"));
    case CollaboratorColumn::status:
        // Online is 0 and offline 1, so ascending order puts those online first. A missing flag
        // counts as offline.
        return row.value(u"is_online").toBool() ? 0 : 1;
    case CollaboratorColumn::lastActive:
        return collaboratorPresent(row.value(u"last_active_at"));
    default:
        return collaboratorPresent(row.value(collaboratorCountKey(column)));
    }
}

JsonList sortedCollaborators(const JsonList& rows, CollaboratorColumn column, bool ascending)
{
    return sortedMaps(
        rows, [column](const QJsonObject& row) { return collaboratorSortKey(column, row); }, ascending);
}

qint64 collaboratorCount(const QJsonObject& row, QStringView key) { return jsonWholePart(row.value(key)).value_or(0); }

// Separates no activity from an unreadable date: null or missing gives "nunca", while a value
// serviceClinicTime cannot turn into an instant gives the dash.
QString collaboratorLastActive(const QJsonValue& value, const ClinicClock& clock)
{
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("nunca");
    const std::optional<QDateTime> at = serviceClinicTime(value, clock);
    return at ? at->toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("—");
}

} // namespace oravela
