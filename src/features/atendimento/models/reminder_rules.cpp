/*
 * Decides whether a reminder is overdue, orders reminders by when they fall due, and turns a
 * picked date and time into the UTC instant to store.
 */
#include "features/atendimento/models/reminder_rules.h"

#include "core/time/service_instant.h"

#include <QTimeZone>

#include <algorithm>

namespace oravela {

bool reminderIsOverdue(const QJsonObject& reminder, const QDateTime& now)
{
    if (readBool(reminder, u"completed"))
        return false;
    const std::optional<QDateTime> due = parseServiceInstant(reminder.value(u"due_at"));
    return due && *due < now;
}

JsonList sortedReminders(JsonList reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const std::optional<QDateTime> left = parseServiceInstant(a.value(u"due_at"));
        const std::optional<QDateTime> right = parseServiceInstant(b.value(u"due_at"));
        // Two undated entries compare as equal, so the stable sort keeps their given order.
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return *left < *right;
    });
    return reminders;
}

QDateTime reminderDueInstant(QDate date, QTime time, std::optional<int> clinicOffsetMinutes)
{
    // Seconds are dropped: 14:30:45 becomes 14:30:00.
    const QTime minute(time.hour(), time.minute());
    if (!clinicOffsetMinutes)
        return QDateTime(date, minute).toUTC();
    // The zone takes seconds: an offset of -180 gives -10800, so 09:00 becomes 12:00 UTC.
    return QDateTime(date, minute, QTimeZone(*clinicOffsetMinutes * 60)).toUTC();
}

} // namespace oravela
