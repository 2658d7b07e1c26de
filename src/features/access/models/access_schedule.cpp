/*
 * Converts the weekly access hours between the service's JSON, the AccessSchedule map and the rows
 * of the hours editor. Parsing accepts an array or an object of days, and writing gives an object
 * by day key. In every form a day that is absent has no access, which differs from having no
 * schedule at all.
 */
#include "features/access/models/access_schedule.h"

#include <QJsonArray>

namespace oravela {

namespace {

AccessDay accessDayOf(const QJsonObject& day)
{
    AccessDay read { day.value(u"start").toString(), day.value(u"end").toString(), {} };
    for (const QJsonValue& value : day.value(u"breaks").toArray()) {
        if (value.isObject()) {
            const QJsonObject pause = value.toObject();
            read.breaks.append({ pause.value(u"start").toString(), pause.value(u"end").toString() });
        }
    }
    return read;
}

} // namespace

std::optional<AccessSchedule> parseAccessSchedule(const QJsonValue& raw)
{
    // No schedule means no time limit, whereas an empty schedule allows no day, so the two must
    // stay apart.
    if (raw.isNull() || raw.isUndefined())
        return std::nullopt;
    AccessSchedule schedule;
    if (raw.isArray()) {
        const QJsonArray days = raw.toArray();
        for (qsizetype i = 0; i < days.size(); ++i) {
            // The position becomes the day key and entries that are not objects are skipped
            // without shifting the rest: [null, {…}] gives only day "1", Monday.
            if (days.at(i).isObject())
                schedule.insert(QString::number(i), accessDayOf(days.at(i).toObject()));
        }
    } else if (raw.isObject()) {
        const QJsonObject days = raw.toObject();
        for (auto it = days.begin(); it != days.end(); ++it) {
            if (it.value().isObject())
                schedule.insert(it.key(), accessDayOf(it.value().toObject()));
        }
    }
    return schedule;
}

AccessSchedule defaultAccessSchedule()
{
    AccessSchedule schedule;
    for (const char* key : { "1", "2", "3", "4", "5" })
        schedule.insert(QString::fromLatin1(key), { QStringLiteral("08:00"), QStringLiteral("18:00"), {} });
    return schedule;
}

QJsonObject accessScheduleJson(const AccessSchedule& schedule)
{
    QJsonObject json;
    for (auto it = schedule.begin(); it != schedule.end(); ++it) {
        QJsonArray breaks;
        for (const AccessBreak& pause : it->breaks)
            breaks.append(QJsonObject { { "start", pause.start }, { "end", pause.end } });
        json.insert(it.key(), QJsonObject { { "start", it->start }, { "end", it->end }, { "breaks", breaks } });
    }
    return json;
}

QList<WeekdayHoursDay> accessScheduleDays(const AccessSchedule& schedule)
{
    // The rows set the order and the labels; walking the map instead would put Sunday first,
    // because its key "0" sorts before "1".
    const std::pair<const char*, const char*> rows[]
        = { { "1", "Segunda-feira" }, { "2", "Terça-feira" }, { "3", "Quarta-feira" }, { "4", "Quinta-feira" },
              { "5", "Sexta-feira" }, { "6", "Sábado" }, { "0", "Domingo" } };
    QList<WeekdayHoursDay> days;
    for (const auto& [key, label] : rows) {
        WeekdayHoursDay day { QString::fromLatin1(key), QString::fromUtf8(label) };
        const auto found = schedule.constFind(day.key);
        if (found != schedule.constEnd()) {
            // The stored key alone makes the day active, even when its times are empty.
            day.active = true;
            // A day stored without both times shows as on without a period.
            if (!found->start.isEmpty() && !found->end.isEmpty())
                day.work.append({ found->start, found->end, std::nullopt, accessWorkTag });
            // The tag is the break's index in the stored list, so it holds only while that list
            // keeps its order.
            for (qsizetype i = 0; i < found->breaks.size(); ++i)
                day.breaks.append({ found->breaks[i].start, found->breaks[i].end, std::nullopt, int(i) });
        }
        days.append(day);
    }
    return days;
}

// Works on its own copy of the schedule, so the caller's changes only by taking the result. A
// source day without access copies nothing and leaves the targets as they were.
AccessSchedule duplicateAccessDay(AccessSchedule schedule, const QString& source, const QStringList& targets)
{
    const auto found = schedule.constFind(source);
    if (found == schedule.constEnd())
        return schedule;
    // Copied out before the first insert, since inserting can detach the map and `source` may
    // itself be among the targets.
    const AccessDay copied = *found;
    for (const QString& target : targets)
        schedule.insert(target, copied);
    return schedule;
}

} // namespace oravela
