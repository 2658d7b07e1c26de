#pragma once

#include "domain/appointments/slot_question.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Puts the slot question to the user over `context`; false when it is declined or the context is gone.
QCoro::Task<bool> askSlotQuestion(QWidget* context, SlotQuestion question);
// The asker the domain's booking steps call, showing its questions over `context`.
SlotAsker slotAskerOver(QWidget* context);

// Checks the slot before a save. Answers the payload to send (marked when the user books over the
// conflicts shown), or nothing when the user goes back. A check that could not be made is said so and
// left to the user; it never passes as free and never marks the payload.
QCoro::Task<std::optional<QJsonObject>> confirmAgendaSlot(
    QWidget* context, QJsonObject payload, std::optional<QString> ignoreAppointmentId = {});

} // namespace oravela
