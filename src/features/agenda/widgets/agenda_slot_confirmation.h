#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

struct ConfirmOptions;

// The question asked when a slot's availability could not be checked (`reason` says why).
ConfirmOptions agendaUncheckedQuestion(const QString& reason);

// Checks the slot before a save. Answers the payload to send (marked when the user books over the
// conflicts shown), or nothing when the user goes back. A check that could not be made is said so and
// left to the user; it never passes as free and never marks the payload.
QCoro::Task<std::optional<QJsonObject>> confirmAgendaSlot(
    QWidget* context, QJsonObject payload, std::optional<QString> ignoreAppointmentId = {});

} // namespace oravela
