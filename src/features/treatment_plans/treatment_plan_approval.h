#pragma once

#include "core/json/json_read.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// How a plan is approved, for the patient's plans tab and for other modules (the post-visit's quotes).

inline const QString planLinkAttendanceDialogKey = QStringLiteral("plan_link_attendance");

// "Abater do plano o que já foi feito": the patient's unpaid attendances the plan also covers; the ticked
// ones become sessions of the plan. Answers the ticked appointment ids in the order they were ticked
// (possibly none), or nothing when the approval was given up.
QCoro::Task<std::optional<QStringList>> showPlanLinkAttendanceDialog(QWidget* context, JsonList rows);

// The one way a plan is approved: the service is asked; when it answers that the plan has no payment split,
// the plan payments dialog asks for one, it is stored and the approval is asked again. True once approved;
// false when the user gave up the payments or `context` closed meanwhile. Any other refusal, and any failure
// of the payment step, is thrown to the caller.
QCoro::Task<bool> approvePlanFillingPayments(QWidget* context, QString planId, QStringList linkAppointmentIds);

} // namespace oravela
