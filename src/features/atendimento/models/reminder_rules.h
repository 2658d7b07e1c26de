#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace oravela {

// Not ticked off and due before `now`; a missing or unreadable `due_at` is never overdue.
bool reminderIsOverdue(const QJsonObject& reminder, const QDateTime& now);
// By the instant `due_at` names (not its text); those without one last, ties in the given order.
JsonList sortedReminders(JsonList reminders);
// The clinic's wall-clock date and time as an instant, given the clinic's offset from UTC in minutes (none:
// the computer's zone).
QDateTime reminderDueInstant(QDate date, QTime time, std::optional<int> clinicOffsetMinutes);

} // namespace oravela
