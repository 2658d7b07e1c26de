#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// A member's week as stored: a map from the day's digit (Sunday is "0") to its working stretches, each
// {start, end} in "HH:mm", sorted, with a gap of a minute or more between two and none past midnight. Days
// without work are left out, and a week without any is null.

// "08:00" (one-digit hours and blanks around are read too) as minutes since midnight. None for anything
// else, and for a time past the end of the day: minutes from 60 on, hours past 24, 24 with minutes.
std::optional<int> timeToMinutes(const std::optional<QString>& text);
// Minutes as "HH:mm" (hours past 99 keep their digits).
QString jornadaHmText(int minutes);

struct JornadaWeekday
{
    QString key;
    QString label;
};

// Monday first: "1" "Segunda-feira" … "6" "Sábado", "0" "Domingo".
const QList<JornadaWeekday>& jornadaWeekdays();
// The key of a date's weekday ("0" on Sundays).
QString jornadaWeekdayKey(const QDate& date);

// One line of the editor's outline of a day: the work span, or a break inside it.
struct JornadaDayEntry
{
    QString start;
    QString end;
    bool isBreak = false;
    bool operator==(const JornadaDayEntry&) const = default;
};

// The outline of one stored day: the span from the first start to the latest end, then the gaps between
// the segments once overlapping or touching ones are merged, as breaks. Elements that are not objects,
// whose times do not read or do not run forwards are skipped; nothing kept (or a value that is not a list)
// is a day off, an empty outline.
QList<JornadaDayEntry> jornadaDayFromSegments(const QJsonValue& storedDay);

struct JornadaSegments
{
    QJsonArray segments;
    // Set when the outline cannot be stored; the segments are then empty.
    std::optional<QString> error;
};

// The stored segments of an outline: the span cut by its breaks (clamped to the span, overlapping ones
// merged). `label` names the day in the errors.
JornadaSegments jornadaSegmentsFromDay(const QList<JornadaDayEntry>& outline, const QString& label);

// The whole minutes of every segment of the week.
int jornadaWeeklyMinutes(const QJsonValue& schedule);

} // namespace oravela
