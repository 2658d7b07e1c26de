#pragma once

#include "core/navigation/app_nav_item.h"

namespace oravela {

// Whether a chip of a module sub-navigation is the active one for the current path.
bool isSubNavItemSelected(const AppNavItem& item, const QString& location);

} // namespace oravela
