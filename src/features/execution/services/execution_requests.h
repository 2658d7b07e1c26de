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

// How a posted execution ended: the service's reply once stored, else the failure.
struct ExecutionPosting
{
    QJsonObject reply;
    std::exception_ptr failure;
    // The service refused the execution after the appointment was moved to "in_progress", and putting the
    // earlier status back failed too.
    bool leftInProgress = false;
    // The move to "in_progress" failed: no execution was sent.
    bool statusFailed = false;
};

// Moves the appointment to "in_progress" (with `statusExtra`) unless it is there or completed, then posts
// the execution. When the service refuses it, the appointment gets `status` back: a refused execution
// leaves no visit "in_progress" behind. An answer that never came changes nothing (it may have been stored).
QCoro::Task<ExecutionPosting> postExecution(
    QString appointmentId, QString status, QJsonObject body, QJsonObject statusExtra);

// The error line of an execution that was not stored: what the service said, and that the appointment
// stayed "in_progress" when its earlier status could not be put back.
QString executionFailureText(const ExecutionPosting& posting);

// The materials another appointment's composition plans, as execute entries; none when there are none or
// the composition cannot be read.
QCoro::Task<std::optional<QJsonArray>> compositionSupplies(QString appointmentId);

// Executes, one after the other, the services added during the visit of `mainService`. Answers one notice
// per service that was not concluded, saying where it stands now.
QCoro::Task<QStringList> executeVisitExtras(
    JsonList extras, QString mainService, QJsonObject professional, std::optional<qint64> performer);

} // namespace oravela
