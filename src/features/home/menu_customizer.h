#pragma once

#include "core/navigation/app_nav_item.h"
#include "core/navigation/customizable_sidebar_keys.h"

#include <QList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The visible entries the customiser offers, in their order.
QList<AppNavItem> menuCustomizerCandidates(const QList<AppNavItem>& visible);
// The sidebar footer's "Ajustar": opens the customiser over the user's saved menu and saves its answer,
// telling the user when the service did not take it.
QCoro::Task<> showMenuCustomizer(QWidget* context, QList<AppNavItem> visible);

} // namespace oravela
