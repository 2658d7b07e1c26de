#pragma once

#include <QStringList>

namespace oravela {

// The sidebar keys a user may reorder or hide, in catalogue order.
const QStringList& customizableSidebarKeys();

} // namespace oravela
