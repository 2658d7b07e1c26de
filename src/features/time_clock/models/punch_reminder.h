#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// A reminder to punch near a boundary of the day's schedule.
struct PunchReminder
{
    // The clinic's date, "start" or "end", and the boundary: "2024-05-06:start:08:00".
    QString id;
    QString message;
    bool operator==(const PunchReminder&) const = default;
};

// How far from a boundary, either way, a reminder is due; and how far from it a punch still counts.
inline constexpr int punchReminderWindowMinutes = 10;
inline constexpr int punchReminderPunchedMinutes = 30;

// The reminder the punch status calls for now, if any: the member's reminder is on, the schedule is fixed,
// the service's time (read as an instant and put on the clinic's clock) is within ten minutes of a start
// (or, when the next punch is an exit, of an end) of today's segments, and no matching punch lies within
// thirty minutes of it.
std::optional<PunchReminder> pendingPunchReminder(const QJsonObject& status, const ClinicClock& clock);

// The preference holding the last reminder shown for an account ("<tenant>:<user>").
QString punchReminderPreferenceKey(const QString& accountKey);

} // namespace oravela
