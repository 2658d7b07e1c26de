#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace oravela {

// One interval of a weekday: "HH:mm" texts, a break's title, and the caller's own record of it.
struct WeekdayInterval
{
    QString start;
    QString end;
    std::optional<QString> reason = {};
    QVariant source = {};

    // "08:00–12:00", or "Almoço (12:00–13:00)" when the reason holds text.
    QString chipLabel() const;
    QString range() const;
};

// A weekday as the editor shows it; the caller owns it and hands a new list after every change.
struct WeekdayHoursDay
{
    QString key;
    QString label;
    bool active = false;
    QList<WeekdayInterval> work;
    QList<WeekdayInterval> breaks;
};

// Why a break from `start` to `end` cannot be stored on `day`: it overlaps another break (the one being
// edited, `editing`, aside) or leaves the day's working window. Nothing when it fits. `noun` names a break
// ("intervalo", "bloqueio").
std::optional<QString> weekdayBreakConflict(const WeekdayHoursDay& day, const QString& start, const QString& end,
    const std::optional<WeekdayInterval>& editing, const QString& noun);

} // namespace oravela
