#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace oravela {

// The service's refusal because the appointment was executed already (422 "já foi executado").
bool isAlreadyExecutedError(std::exception_ptr error);

// Moves the appointment to "in_progress" (with `statusExtra`) unless it is there or completed, then posts
// the execution. Answers the service's reply.
QCoro::Task<QJsonObject> postExecution(
    QString appointmentId, QString status, QJsonObject body, QJsonObject statusExtra);

// The materials another appointment's composition plans, as execute entries; none when there are none or
// the composition cannot be read.
QCoro::Task<std::optional<QJsonArray>> compositionSupplies(QString appointmentId);

// Executes, one after the other, the services added during the visit of `mainService`. Answers one notice
// per service that was not concluded, saying where it stands now.
QCoro::Task<QStringList> executeVisitExtras(
    JsonList extras, QString mainService, QJsonObject professional, std::optional<qint64> performer);

} // namespace oravela
