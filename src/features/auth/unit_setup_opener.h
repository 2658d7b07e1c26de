#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

// Reads the clinic's units and duplication topics, opens the set-up of the session's current unit and
// refreshes the session when something was saved. A failed read is told on `context`.
QCoro::Task<void> openCurrentUnitSetup(QPointer<QWidget> context);

} // namespace oravela
