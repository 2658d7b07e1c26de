#pragma once

#include "core/json/json_read.h"

#include <QVariant>

#include <functional>

namespace oravela {

// Orders two table cells: absent cells after present ones; then by kind, numbers (or texts that read as
// decimal numbers) before dates (or ISO-8601 texts) before other texts; within a kind numerically,
// chronologically or by lower-cased text. Ranking the kind first keeps a column that mixes them a strict
// weak order, which sorting needs.
int compareTableCells(const QVariant& a, const QVariant& b);

// A sorted copy of the rows by the cell `key` picks; descending order also puts absent cells first.
JsonList sortedMaps(const JsonList& rows, const std::function<QVariant(const QJsonObject&)>& key, bool ascending);

} // namespace oravela
