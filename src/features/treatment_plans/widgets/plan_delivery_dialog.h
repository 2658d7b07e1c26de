#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

inline const QString planDeliveryDialogKey = QStringLiteral("plan_delivery");

// "Entregar produtos": the plan's products still owed, each ticked with all it owes and from its default lot;
// one confirmation records the delivery and takes the units out of stock. Answers the plan's refreshed
// dashboard (empty when the service sent none), or nothing when closed without delivering.
QCoro::Task<std::optional<QJsonObject>> showPlanDeliveryDialog(QWidget* context, JsonList items, QString planId);

} // namespace oravela
