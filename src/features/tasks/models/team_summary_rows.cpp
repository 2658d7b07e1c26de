/*
 * Maps a column index of the team summary to the row key behind it and sorts the rows by that
 * key's value, while two small readers turn a row's count and member id into integers.
 */
#include "features/tasks/models/team_summary_rows.h"

#include "core/utils/table_sort.h"

namespace oravela {

QString teamSummarySortKey(int column)
{
    switch (column) {
    case 1:
        return QStringLiteral("open_count");
    case 2:
        return QStringLiteral("overdue_count");
    case 3:
        return QStringLiteral("done_count");
    // Column 0 lands here, and so does an index outside the table.
    default:
        return QStringLiteral("name");
    }
}

JsonList sortTeamSummary(const JsonList& rows, std::optional<int> column, bool ascending)
{
    if (!column)
        return rows;
    const QString key = teamSummarySortKey(*column);
    return sortedMaps(
        rows, [key](const QJsonObject& row) { return row.value(key).toVariant(); }, ascending);
}

qint64 teamSummaryCount(const QJsonObject& row, QStringView key) { return jsonWholePart(row.value(key)).value_or(0); }

std::optional<qint64> teamSummaryUserId(const QJsonObject& row) { return jsonIdAsInt(row.value(u"user_id")); }

} // namespace oravela
