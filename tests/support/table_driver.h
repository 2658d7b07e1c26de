#pragma once

#include <QString>

namespace oravela {
class DataTable;
} // namespace oravela

namespace oravela::tests {

// Clicks the icon button `key` in the actions cell (column "actions") of the row of `recordId`, as a user
// would; false when the row shows no such button.
bool clickTableAction(DataTable& table, const QString& recordId, const QString& key);

} // namespace oravela::tests
