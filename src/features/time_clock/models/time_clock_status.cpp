/*
 * Reads the punch status record and its entries and derives the member's state, minutes worked and
 * time at lunch. The entries are taken as oldest first: the last one gives the state, and one pass
 * in order pairs opening with closing punches. The current time is passed in, so these functions
 * read no clock themselves. The id set and the search for a new entry work as a pair, before and
 * after a send.
 */
#include "features/time_clock/models/time_clock_status.h"

#include "core/time/service_instant.h"
#include "features/time_clock/models/time_clock_records.h"

namespace oravela {

namespace {

std::optional<QDateTime> timeClockPunchedAt(const QJsonObject& entry)
{
    return parseServiceInstant(entry.value(u"punched_at"));
}

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

bool timeClockFlag(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    // A text "true" or a number 1 reads false, so a requirement is never switched on by a value of
    // another type.
    return value.isBool() && value.toBool();
}

JsonList timeClockEntriesToday(const QJsonObject& status) { return readList(status, u"entries_today"); }

std::optional<QDateTime> timeClockServerTime(const QJsonObject& status)
{
    return parseServiceInstant(status.value(u"server_time"));
}

int timeClockExpectedMinutes(const QJsonObject& status)
{
    const std::optional<qint64> minutes = jsonWholePart(status.value(u"expected_minutes_today"));
    // A day has at most 1440 minutes; anything past that is not a journey.
    return minutes && *minutes > 0 && *minutes <= 1440 ? int(*minutes) : 0;
}

bool timeClockNeedsFaceEnrollment(const QJsonObject& status)
{
    return timeClockFlag(status, u"require_face_recognition") && !timeClockFlag(status, u"face_enrolled");
}

PunchState timeClockPunchState(const JsonList& entries)
{
    // Must come before last(), which needs a list with at least one entry.
    if (entries.isEmpty())
        return PunchState::out;
    const QString last = entries.last().value(u"type").toString();
    if (timeClockOpensSession(last))
        return PunchState::working;
    return last == u"lunch_out" ? PunchState::lunch : PunchState::out;
}

int timeClockWorkedMinutes(const JsonList& entries, const QDateTime& now)
{
    qint64 minutes = 0;
    std::optional<QDateTime> open;
    for (const QJsonObject& entry : entries) {
        const std::optional<QDateTime> at = timeClockPunchedAt(entry);
        if (timeClockOpensSession(entry.value(u"type").toString())) {
            // Stored even when the time is unreadable: the earlier opening is dropped and the
            // stretch is not counted.
            open = at;
            continue;
        }
        // Each stretch is cut to whole minutes on its own, so two stretches of 90 seconds give 2
        // minutes, not 3.
        if (open && at)
            minutes += open->secsTo(*at) / 60;
        // Closes the stretch even when this punch has no readable time, so a second exit in a row
        // adds nothing.
        open.reset();
    }
    if (open)
        minutes += open->secsTo(now) / 60;
    // A punch later than `now`, as when the clocks differ, can make the sum negative; it then
    // reads 0.
    return int(std::max<qint64>(0, minutes));
}

std::optional<qint64> timeClockLunchSeconds(const JsonList& entries, const QDateTime& now)
{
    if (timeClockPunchState(entries) != PunchState::lunch)
        return std::nullopt;
    const std::optional<QDateTime> at = timeClockPunchedAt(entries.last());
    if (!at)
        return std::nullopt;
    return std::max<qint64>(0, at->secsTo(now));
}

QString timeClockHoursText(int minutes)
{
    const int whole = std::max(0, minutes);
    // Two digits are the least width, not a limit: 6000 minutes give "100h00".
    return twoDigits(whole / 60) + u'h' + twoDigits(whole % 60);
}

QString timeClockLunchText(qint64 seconds)
{
    const qint64 whole = std::max<qint64>(0, seconds);
    // 3599 seconds still read "59:59"; from 3600 the seconds are dropped and the text is "1h00m".
    if (whole < 3600)
        return twoDigits(whole / 60) + u':' + twoDigits(whole % 60);
    return QString::number(whole / 3600) + u'h' + twoDigits((whole % 3600) / 60) + u'm';
}

QString timeClockRequirementsLine(bool selfie, bool location)
{
    QStringList parts;
    if (selfie)
        parts.append(QStringLiteral("selfie"));
    if (location)
        parts.append(QStringLiteral("localização"));
    if (parts.isEmpty())
        return {};
    return parts.join(QStringLiteral(" + ")) + QStringLiteral(" obrigatória ao bater o ponto");
}

QSet<QString> timeClockEntryIds(const JsonList& entries)
{
    QSet<QString> ids;
    for (const QJsonObject& entry : entries) {
        // An entry without a readable id is not remembered, and the search below ignores such
        // entries too.
        if (const std::optional<QString> id = jsonIdAsString(entry.value(u"id")))
            ids.insert(*id);
    }
    return ids;
}

bool timeClockHasEntrySince(const JsonList& entries, const QSet<QString>& known, const QDateTime& since)
{
    for (const QJsonObject& entry : entries) {
        const std::optional<QString> id = jsonIdAsString(entry.value(u"id"));
        const std::optional<QDateTime> at = timeClockPunchedAt(entry);
        // The id shows that the entry is new and the time that it belongs to this attempt; an
        // entry lacking either one proves nothing. A punch at exactly `since` counts.
        if (id && !known.contains(*id) && at && *at >= since)
            return true;
    }
    return false;
}

} // namespace oravela
