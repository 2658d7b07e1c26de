#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

// Enters the clinic `tenantId` as its user `userId` for support (no question asked): the staff member's
// session is set aside until this one logs out, and the entered user's home opens. Reports its own failures;
// nothing happens after `context` is gone. True when the support session started. A `sheet` it was entered
// from is closed before the home opens.
QCoro::Task<bool> impersonatePlatformUser(
    QPointer<QWidget> context, QString tenantId, QString userId, QPointer<QDialog> sheet = nullptr);

} // namespace oravela
