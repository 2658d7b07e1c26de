#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Books the rest of a plan's weekly protocol, week by week, for screens outside the appointment form (the
// patient's plans tab). True once appointments were created.
QCoro::Task<bool> showSchedulePlanDialog(
    QWidget* context, QString patientId, QString planId, std::optional<QString> planTitle);

} // namespace oravela
