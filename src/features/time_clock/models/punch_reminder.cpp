/*
 * Decides whether a member should be reminded now to punch in or out. The service's time is put on
 * the clinic's clock to choose the weekday's segments and measure the minutes to each boundary;
 * the boundary then goes back to UTC to be compared with the day's punches. The first segment that
 * is near enough and not yet punched gives the reminder.
 */
#include "features/time_clock/models/punch_reminder.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "features/time_clock/models/jornada_schedule_shape.h"
#include "features/time_clock/models/time_clock_status.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

// `field` is both the segment's key in the schedule and a part of the reminder's id; `types` are
// the punches that settle such a boundary; `message` takes the boundary at %1.
struct ReminderDirection
{
    QString field;
    QStringList types;
    QString message;
};

// Anything but "out", a missing `next_type` included, counts as an entry.
ReminderDirection reminderDirection(const QJsonObject& status)
{
    if (status.value(u"next_type").toString() == u"out")
        return { QStringLiteral("end"), { QStringLiteral("out"), QStringLiteral("lunch_out") },
            QStringLiteral("Está perto da sua saída (%1).") };
    return { QStringLiteral("start"), { QStringLiteral("in"), QStringLiteral("lunch_in") },
        QStringLiteral("Está perto da sua entrada (%1).") };
}

// A boundary written exactly "HH:mm" within the day.
std::optional<QTime> reminderBoundary(const QJsonValue& value)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{2}:\\d{2}$"));
    if (!value.isString() || !shape.match(value.toString()).hasMatch())
        return std::nullopt;
    const QTime time = QTime::fromString(value.toString(), QStringLiteral("HH:mm"));
    // The pattern lets "24:00" or "12:75" through, so the parsed time decides.
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// Entries that are no objects, have another type or an unreadable instant are passed over.
bool boundaryPunched(const QJsonValue& entries, const QStringList& types, const QDateTime& boundary)
{
    for (const QJsonValue& value : entries.toArray()) {
        const QJsonObject entry = value.toObject();
        if (!value.isObject() || !types.contains(entry.value(u"type").toString()))
            continue;
        const std::optional<QDateTime> at = parseServiceInstant(entry.value(u"punched_at"));
        // The division drops the odd seconds: for a boundary at 08:00 a punch at 08:30:59 is 30
        // minutes away and counts, one at 08:31:00 does not.
        if (at && std::abs(boundary.secsTo(*at) / 60) <= punchReminderPunchedMinutes)
            return true;
    }
    return false;
}

} // namespace

std::optional<PunchReminder> pendingPunchReminder(const QJsonObject& status, const ClinicClock& clock)
{
    if (!timeClockFlag(status, u"enabled") || !timeClockFlag(status, u"show_punch_reminder")
        || status.value(u"schedule_type").toString() == u"bank" || !status.value(u"schedule").isObject())
        return std::nullopt;
    // The written hour of an instant in UTC is not the clinic's: the boundary is taken on the clinic clock.
    const std::optional<QDateTime> server = timeClockServerTime(status);
    if (!server)
        return std::nullopt;
    const QDateTime wall = clock.at(*server);
    const QJsonValue day = status.value(u"schedule").toObject().value(jornadaWeekdayKey(wall.date()));
    if (!day.isArray())
        return std::nullopt;
    const ReminderDirection direction = reminderDirection(status);
    // Seconds are dropped, so the window works in whole minutes. At 07:50 (470) the boundary 08:00
    // (480) gives 10 and is due; it stays due through 08:10:59.
    const int nowMinutes = wall.time().hour() * 60 + wall.time().minute();
    for (const QJsonValue& item : day.toArray()) {
        const std::optional<QTime> boundary = reminderBoundary(item.toObject().value(direction.field));
        if (!item.isObject() || !boundary)
            continue;
        const int diff = boundary->hour() * 60 + boundary->minute() - nowMinutes;
        if (diff < -punchReminderWindowMinutes || diff > punchReminderWindowMinutes)
            continue;
        const QDateTime boundaryInstant = clock.toUtc(QDateTime(wall.date(), *boundary, wall.timeSpec()));
        const QJsonValue entries = status.value(u"entries_today");
        // A punched boundary does not end the search, as another segment may be due. Without an
        // array of entries nothing counts as punched.
        if (entries.isArray() && boundaryPunched(entries, direction.types, boundaryInstant))
            continue;
        const QString boundaryText = boundary->toString(QStringLiteral("HH:mm"));
        // The id stays the same for as long as the boundary is due, so a caller can tell a
        // reminder it has already shown.
        return PunchReminder { wall.date().toString(Qt::ISODate) + u':' + direction.field + u':' + boundaryText,
            direction.message.arg(boundaryText) };
    }
    return std::nullopt;
}

QString punchReminderPreferenceKey(const QString& accountKey) { return QStringLiteral("punch-reminder:") + accountKey; }

} // namespace oravela
