#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The one way a plan is approved: the service is asked; when it answers that the plan has no payment split,
// the plan payments dialog asks for one, it is stored and the approval is asked again. True once approved;
// false when the user gave up the payments or `context` closed meanwhile. Any other refusal, and any failure
// of the payment step, is thrown to the caller.
QCoro::Task<bool> approvePlanFillingPayments(QWidget* context, QString planId, QStringList linkAppointmentIds);

} // namespace oravela
