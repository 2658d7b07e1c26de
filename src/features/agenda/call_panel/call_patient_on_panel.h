#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

// Puts the appointment's patient on the waiting room's panel and says so on `context`; "Abrir painel"
// opens the panel in a window of its own (to drag to the TV). Failures other than the service's or the
// connection's pass to the caller.
QCoro::Task<> callPatientOnPanel(QPointer<QWidget> context, QJsonObject appointment);

} // namespace oravela
