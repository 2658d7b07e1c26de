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

} // namespace oravela
