#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The plan's weekly schedule as the service renders it, in the shared PDF preview ("Cronograma — " + name).
// `name` is the plan's title; a blank one reads "plano".
QCoro::Task<> showPlanSchedulePdf(QWidget* context, QString planId, QString name);

} // namespace oravela
