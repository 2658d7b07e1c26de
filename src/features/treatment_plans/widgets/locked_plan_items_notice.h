#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

inline const QString lockedPlanItemsDialogKey = QStringLiteral("plan_locked_items");

// After an update that kept `count` sessions the user removed (already used, or with an active
// appointment): says so and waits for "Entendi".
QCoro::Task<> showLockedPlanItemsNotice(QWidget* context, int count);
QString lockedPlanItemsText(int count);

} // namespace oravela
