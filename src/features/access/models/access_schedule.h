#pragma once

#include "core/utils/weekday_hours.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

struct AccessBreak
{
    QString start;
    QString end;

    bool operator==(const AccessBreak&) const = default;
};

// One allowed period of a weekday, less its breaks (kept in the order they were added).
struct AccessDay
{
    QString start;
    QString end;
    QList<AccessBreak> breaks;

    bool operator==(const AccessDay&) const = default;
};

// Day key ("0" Sunday … "6" Saturday) to the allowed period; a missing key is a day without access.
using AccessSchedule = QMap<QString, AccessDay>;

// Nothing for a null or missing value (no time limit); an array is read by position, an object by key;
// anything else is a schedule without days. Only the fields this client writes are kept.
std::optional<AccessSchedule> parseAccessSchedule(const QJsonValue& raw);
// Monday to Friday, 08:00–18:00, no breaks.
AccessSchedule defaultAccessSchedule();
QJsonObject accessScheduleJson(const AccessSchedule& schedule);

// The seven rows of the hours editor, Monday first; the day's period is tagged "work", each break by its
// position.
QList<WeekdayHoursDay> accessScheduleDays(const AccessSchedule& schedule);
inline const QString accessWorkTag = QStringLiteral("work");

// `source`'s period and breaks copied onto each of `targets`.
AccessSchedule duplicateAccessDay(AccessSchedule schedule, const QString& source, const QStringList& targets);

} // namespace oravela
