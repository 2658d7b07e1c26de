#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace oravela {

// The sidebar keys a user may reorder or hide.
const QStringList& customizableSidebarKeys();
// The visible entries the customiser offers, in their order.
QList<AppNavItem> menuCustomizerCandidates(const QList<AppNavItem>& visible);
// The sidebar footer's "Ajustar": the sheet that lists the entries the user may arrange. Saving an
// arrangement comes with the sidebar preferences; until then it only shows them.
void showMenuCustomizer(QWidget* context, const QList<AppNavItem>& visible);

} // namespace oravela
