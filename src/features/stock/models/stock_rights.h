#pragma once

#include <QString>

namespace oravela {

// The stock rights of the signed-in user, read from the session at each call.
bool stockCanWrite();
// The update right on "stock" or on "stock." + `resource` ("items", "lots").
bool stockCanEditResource(const QString& resource);
bool stockCanEditCost();
// Marking items as ordered ("Pedido feito") and taking the mark off.
bool stockCanMarkRequested();
// Deciding a deletion at once instead of asking for it.
bool stockCanDelete();

} // namespace oravela
