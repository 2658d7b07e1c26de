/*
 * Orders the cards of a column by keys rather than by the records themselves: sortTasks reads one
 * TaskSortKey per card, sorts the keys and then copies the cards out by the position each key
 * kept. Only the field that the chosen order needs is read, so the other members of a key keep
 * their defaults. The manual order returns before any key is made.
 */
#include "features/tasks/models/task_sorts.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "features/tasks/models/task_due_status.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <optional>

namespace oravela {

namespace {

// What a card is ordered by, read once per card.
struct TaskSortKey
{
    // Minutes since an epoch of the due day and time, or the creation instant's milliseconds.
    std::optional<qint64> when;
    // Filled for the title order only; the two date orders leave it empty and use `when`.
    QString title;
    // The card's index in the list given to sortTasks, the way back from a sorted key to its card.
    qsizetype stored = 0;
};

// A due date alone counts from the start of its day; one with a time at that time of the clinic's day.
std::optional<qint64> taskDueMoment(const QJsonValue& dueDate, const ClinicClock& clock)
{
    // The day alone decides whether the card counts as dated; the time read below only refines it.
    const std::optional<QDate> day = taskDueDay(dueDate, clock);
    if (!day)
        return std::nullopt;
    const std::optional<QDateTime> time = serviceClinicTime(QJsonValue(dueDate.toString().trimmed()), clock);
    const int minutes = time ? time->time().hour() * 60 + time->time().minute() : 0;
    // A day has 1440 minutes, so Julian day 2460000 at 14:30 gives 2460000 * 1440 + 870 =
    // 3542400870. The Julian day is a 64-bit number, which keeps the product from overflowing an
    // int.
    return day->toJulianDay() * 1440 + minutes;
}

std::optional<qint64> taskCreatedMoment(const QJsonValue& createdAt)
{
    const std::optional<QDateTime> instant = parseServiceInstant(createdAt);
    if (!instant)
        return std::nullopt;
    // Milliseconds here and minutes in taskDueMoment never meet, because one sort fills all its
    // keys from the same field.
    return instant->toMSecsSinceEpoch();
}

QList<TaskSortKey> taskSortKeys(TaskColumnSort sort, const JsonList& tasks, const ClinicClock& clock)
{
    QList<TaskSortKey> keys;
    keys.reserve(tasks.size());
    for (qsizetype index = 0; index < tasks.size(); ++index) {
        const QJsonObject& task = tasks.at(index);
        TaskSortKey key;
        key.stored = index;
        if (sort == TaskColumnSort::dueDate)
            key.when = taskDueMoment(task.value(u"due_date"), clock);
        else if (sort == TaskColumnSort::created)
            key.when = taskCreatedMoment(task.value(u"created_at"));
        else
            key.title = readText(task, u"title");
        keys.append(key);
    }
    return keys;
}

// Dated before undated; the dates by `earlierFirst`.
bool taskMomentBefore(const TaskSortKey& a, const TaskSortKey& b, bool earlierFirst)
{
    // With just one of the two dated, that one goes first whatever `earlierFirst` says, which
    // keeps undated cards last in both directions.
    if (a.when.has_value() != b.when.has_value())
        return a.when.has_value();
    // Two undated cards are equal: answering true for both orders of the pair would break the
    // ordering std::stable_sort requires.
    if (!a.when)
        return false;
    return earlierFirst ? *a.when < *b.when : *a.when > *b.when;
}

} // namespace

// The sort menu of a column lists its entries in this order.
QList<TaskColumnSort> taskColumnSorts()
{
    return { TaskColumnSort::manual, TaskColumnSort::dueDate, TaskColumnSort::title, TaskColumnSort::created };
}

QString taskColumnSortLabel(TaskColumnSort sort)
{
    switch (sort) {
    case TaskColumnSort::manual:
        return QStringLiteral("Manual (arrastar)");
    case TaskColumnSort::dueDate:
        return QStringLiteral("Prazo");
    case TaskColumnSort::title:
        return QStringLiteral("Nome do cartão");
    case TaskColumnSort::created:
        return QStringLiteral("Mais recentes");
    }
    return {};
}

JsonList sortTasks(TaskColumnSort sort, const JsonList& tasks, const ClinicClock& clock)
{
    if (sort == TaskColumnSort::manual)
        return tasks;
    QList<TaskSortKey> keys = taskSortKeys(sort, tasks, clock);
    QCollator collator { QLocale(QLocale::Portuguese, QLocale::Brazil) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Runs of digits compare as numbers, so "Sala 2" comes before "Sala 10".
    collator.setNumericMode(true);
    // The sort has to be stable, since equal keys must leave their cards in stored order.
    std::stable_sort(keys.begin(), keys.end(), [sort, &collator](const TaskSortKey& a, const TaskSortKey& b) {
        switch (sort) {
        case TaskColumnSort::dueDate:
            return taskMomentBefore(a, b, true);
        case TaskColumnSort::created:
            return taskMomentBefore(a, b, false);
        case TaskColumnSort::title:
            return collator.compare(a.title, b.title) < 0;
        case TaskColumnSort::manual:
            break;
        }
        return false;
    });
    JsonList sorted;
    sorted.reserve(tasks.size());
    for (const TaskSortKey& key : keys)
        sorted.append(tasks.at(key.stored));
    return sorted;
}

} // namespace oravela
