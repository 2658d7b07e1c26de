#pragma once

#include "core/json/json_read.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

inline const QString planLinkAttendanceDialogKey = QStringLiteral("plan_link_attendance");

// "Abater do plano o que já foi feito": the patient's unpaid attendances the plan also covers; the ticked
// ones become sessions of the plan. Answers the ticked appointment ids in the order they were ticked
// (possibly none), or nothing when the approval was given up.
QCoro::Task<std::optional<QStringList>> showPlanLinkAttendanceDialog(QWidget* context, JsonList rows);

// The line under a row's title: its day and amount, those present.
QString planLinkAttendanceSubtitle(const QJsonObject& row);
// "Pago", "Pago em parte", "Vencido", "Em aberto", "Sem cobrança" (absent), or the status itself.
QString planLinkPaymentStatusLabel(const QJsonObject& row);

} // namespace oravela
