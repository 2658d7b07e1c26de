#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// What the service said about a slot. A check that failed, or an answer without "available", is
// `unchecked`: never read as free.
enum class AgendaSlotState { free, busy, unchecked };

struct AgendaSlotCheck
{
    AgendaSlotState state = AgendaSlotState::unchecked;
    // Appointments first, then blocks, in the service's order.
    QStringList conflictLines {};
    // Why the slot could not be checked.
    QString failure {};
};

AgendaSlotCheck readAgendaSlotAnswer(const QJsonObject& reply);
// Asks about the payload's start, end, professional and room; never throws.
QCoro::Task<AgendaSlotCheck> checkAgendaSlot(QJsonObject payload, std::optional<QString> ignoreAppointmentId);
// The payload marked as booked over the conflicts the user saw.
QJsonObject withConfirmedConflicts(QJsonObject payload, const QStringList& lines);

} // namespace oravela
