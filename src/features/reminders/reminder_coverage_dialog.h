#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

// "Relatório de envios": the reminder coverage of `day` and the days the user moves to, without sending.
QCoro::Task<> showReminderCoverageDialog(QPointer<QWidget> context, QDate day);

} // namespace oravela
