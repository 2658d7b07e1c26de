#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace oravela {

// Orders two table cells: absent cells after present ones; then by kind, numbers (or texts that read as
// decimal numbers) before dates (or ISO-8601 texts) before other texts; within a kind numerically,
// chronologically or by lower-cased text. Ranking the kind first keeps a column that mixes them a strict
// weak order, which sorting needs.
int compareTableCells(const QVariant& a, const QVariant& b);

// A cell read once for sorting, in the order above: a sort of thousands of rows compares each cell many
// times and should not parse its date or number every time.
class TableSortKey
{
public:
    explicit TableSortKey(const QVariant& value);
    int compare(const TableSortKey& other) const;

private:
    // Empty for an absent cell; the order of the kinds is the order of the alternatives.
    std::optional<std::variant<double, QDateTime, QString>> m_cell;
};

// A sorted copy of the rows by the cell `key` picks; descending order also puts absent cells first.
JsonList sortedMaps(const JsonList& rows, const std::function<QVariant(const QJsonObject&)>& key, bool ascending);
// The same with each row's key already read (one per row, in the rows' order).
JsonList sortedByKeys(const JsonList& rows, const std::vector<TableSortKey>& keys, bool ascending);
// The row numbers from `from` on, one per key (`keys[i]` is row `from + i`), in a stable sort by their keys.
std::vector<qsizetype> sortedRowNumbers(const std::vector<TableSortKey>& keys, qsizetype from, bool ascending);
// Runs of row numbers, each sorted as above and given in the rows' order, merged into the order one stable sort of
// all the rows gives; `keys` holds every row's key.
std::vector<qsizetype> mergedSortedRuns(
    std::vector<std::vector<qsizetype>> runs, const std::vector<TableSortKey>& keys, bool ascending);
JsonList rowsInOrder(const JsonList& rows, const std::vector<qsizetype>& order);

} // namespace oravela
