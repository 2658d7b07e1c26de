#pragma once

#include "core/json/json_read.h"

#include <optional>

namespace oravela {

// The columns of the team summary by index: 0 "Colaborador" (`name`), 1 "Abertas" (`open_count`),
// 2 "Em atraso" (`overdue_count`), 3 "Concluídas" (`done_count`).
QString teamSummarySortKey(int column);
// The rows in the service's order without a sort column; else a sorted copy (numbers as numbers, names
// letter case aside, rows without the value last when ascending and first when descending).
JsonList sortTeamSummary(const JsonList& rows, std::optional<int> column, bool ascending);
// A count of a row; 0 when absent or not a number.
qint64 teamSummaryCount(const QJsonObject& row, QStringView key);
// The id to call the member's attention with; none when the row has none that reads as an integer.
std::optional<qint64> teamSummaryUserId(const QJsonObject& row);

} // namespace oravela
