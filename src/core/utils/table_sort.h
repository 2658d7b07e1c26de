#pragma once

#include "core/json/json_read.h"

#include <QVariant>

#include <functional>

namespace oravela {

// Orders two table cells: absent cells after present ones; two numbers (or texts that read as decimal
// numbers) numerically; two dates (or ISO-8601 texts) chronologically; anything else by lower-cased text.
int compareTableCells(const QVariant& a, const QVariant& b);

// A sorted copy of the rows by the cell `key` picks; descending order also puts absent cells first.
JsonList sortedMaps(const JsonList& rows, const std::function<QVariant(const QJsonObject&)>& key, bool ascending);

} // namespace oravela
