/*
 * Turns a task's due date into a short label and an urgency, by the whole calendar days between
 * `today` and the due day. taskDueStatus() leaves the reading of the date to taskDueDay() and
 * takes `done` from its caller; isDoneTaskColumn() can judge that from a column's name.
 */
#include "features/tasks/models/task_due_status.h"

#include "core/time/service_instant.h"

#include <QRegularExpression>

namespace oravela {

std::optional<QDate> taskDueDay(const QJsonValue& dueDate, const ClinicClock& clock)
{
    if (!dueDate.isString() || dueDate.toString().trimmed().isEmpty())
        return std::nullopt;
    return serviceClinicDay(QJsonValue(dueDate.toString().trimmed()), clock);
}

std::optional<TaskDueStatus> taskDueStatus(const QJsonValue& dueDate, bool done, QDate today, const ClinicClock& clock)
{
    const std::optional<QDate> day = taskDueDay(dueDate, clock);
    if (!day)
        return std::nullopt;
    const QString shortDate = day->toString(QStringLiteral("dd/MM"));
    if (done)
        return TaskDueStatus { shortDate, TaskDueUrgency::later };
    // Negative means late. With today 10 March, 8 March is -2 and gives "Atrasada 2 dias", 13
    // March is 3 and gives "Em 3 dias", 14 March is 4 and gives "14/03".
    const qint64 days = today.daysTo(*day);
    if (days == -1)
        return TaskDueStatus { QStringLiteral("Atrasada 1 dia"), TaskDueUrgency::overdue };
    if (days < -1)
        return TaskDueStatus { QStringLiteral("Atrasada %1 dias").arg(-days), TaskDueUrgency::overdue };
    if (days == 0)
        return TaskDueStatus { QStringLiteral("Hoje"), TaskDueUrgency::today };
    if (days == 1)
        return TaskDueStatus { QStringLiteral("Amanhã"), TaskDueUrgency::today };
    if (days <= 3)
        return TaskDueStatus { QStringLiteral("Em %1 dias").arg(days), TaskDueUrgency::soon };
    return TaskDueStatus { shortDate, TaskDueUrgency::later };
}

bool isDoneTaskColumn(const QString& name)
{
    // The word boundary belongs to the "feit" branch alone; the other stems match with any ending.
    // Unicode properties make accented letters count as word characters for that boundary.
    static const QRegularExpression done(QStringLiteral("conclu|finaliz|feit[oa]s?\\b|realizad|encerrad|done"),
        QRegularExpression::UseUnicodePropertiesOption);
    return done.match(name.toLower()).hasMatch();
}

} // namespace oravela
