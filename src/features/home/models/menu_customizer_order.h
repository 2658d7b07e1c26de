#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QStringList>

namespace oravela {

// The customiser's opening order: the saved order with nothing hidden, grouped by section.
QList<AppNavItem> menuCustomizerOpeningOrder(const QList<AppNavItem>& offered, const QStringList& savedOrder);
// Moves entry `from` to position `to` (counted without it); an entry dropped among another section stays in
// its own section, keeping the place the drop gave it there.
QList<AppNavItem> moveMenuCustomizerEntry(QList<AppNavItem> ordered, int from, int to);

} // namespace oravela
