#pragma once

#include "core/json/json_read.h"
#include "features/treatment_plans/treatment_plan_approval.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// showPlanLinkAttendanceDialog is declared with the approval (treatment_plan_approval.h).

// The line under a row's title: its day and amount, those present.
QString planLinkAttendanceSubtitle(const QJsonObject& row);
// "Pago", "Pago em parte", "Vencido", "Em aberto", "Sem cobrança" (absent), or the status itself.
QString planLinkPaymentStatusLabel(const QJsonObject& row);

} // namespace oravela
