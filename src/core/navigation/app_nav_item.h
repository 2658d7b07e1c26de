#pragma once

#include "core/navigation/nav_icon.h"

#include <QString>

namespace oravela {

// One navigation entry: a sidebar entry of the catalogue or a chip of a module sub-navigation (whose
// section is empty).
struct AppNavItem
{
    QString path {};
    NavIcon icon = NavIcon::none;
    QString label {};
    QString section {};
    // Base route that locations are matched against; the path when empty.
    QString matchPrefix {};
    // A module the user must be able to open; none when empty.
    QString moduleKey {};
    // A rollout flag that must be on; none when empty.
    QString featureFlag {};
    bool platformAdminOnly = false;

    const QString& base() const { return matchPrefix.isEmpty() ? path : matchPrefix; }
    bool operator==(const AppNavItem&) const = default;
};

} // namespace oravela
