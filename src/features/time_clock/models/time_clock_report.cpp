/*
 * Turns the report's user records into the figures and texts of the report page. Each user is read
 * once into totals and an inside-now flag, and the sums and the count then work on those small
 * records instead of the JSON. Totals come from the service when it sent them and are otherwise
 * added up from the days. The remaining functions format hours, filter users by name and name the
 * period and the saved file.
 */
#include "features/time_clock/models/time_clock_report.h"

#include "core/utils/search_fold.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/models/time_clock_status.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace oravela {

qint64 timeClockReportNumber(const QJsonObject& record, QStringView key)
{
    return jsonWholePart(record.value(key)).value_or(0);
}

namespace {

void addDay(TimeClockReportTotals& sums, const QJsonObject& day)
{
    // An excused day adds nothing at all, neither its expected minutes nor the minutes worked on
    // it.
    if (day.value(u"excused").toBool())
        return;
    const qint64 worked = timeClockReportNumber(day, u"worked_minutes");
    const qint64 expected = timeClockReportNumber(day, u"expected_minutes");
    sums.expected += expected;
    // The whole day goes to one side: 480 worked with 440 expected adds 480 to `scheduledWorked`,
    // overtime included, while 240 worked with 0 expected adds 240 to `extraWorked`.
    if (expected > 0)
        sums.scheduledWorked += worked;
    else if (worked > 0)
        sums.extraWorked += worked;
}

bool opensToday(const QJsonObject& day)
{
    const JsonList punches = readList(day, u"punches");
    // Only the last item counts, so the result depends on the punches being listed in order of
    // time.
    return !punches.isEmpty() && timeClockOpensSession(readText(punches.last(), u"type"));
}

} // namespace

TimeClockReportMember readTimeClockReportMember(const QJsonObject& user, const QString& today)
{
    TimeClockReportMember member;
    const QJsonObject totals = readMap(user, u"totals");
    const QJsonValue scheduled = totals.value(u"scheduled_worked_minutes");
    // This one key decides for all three totals. A sent 0 counts as sent, and the days are then
    // not added up.
    const bool sent = !scheduled.isUndefined() && !scheduled.isNull();
    if (sent)
        member.totals = { timeClockReportNumber(totals, u"scheduled_worked_minutes"),
            timeClockReportNumber(totals, u"extra_worked_minutes"),
            timeClockReportNumber(totals, u"expected_minutes") };
    // With the totals known and no day to look for, the walk over the days can be skipped.
    if (sent && today.isEmpty())
        return member;
    // The array itself, not a list of its days: a month of a large team is thousands of days.
    const QJsonArray days = user.value(u"days").toArray();
    for (const QJsonValue& value : days) {
        if (!value.isObject())
            continue;
        const QJsonObject day = value.toObject();
        if (!sent)
            addDay(member.totals, day);
        // The walk does not stop at today's day, because without sent totals the later days must
        // still be added.
        if (!today.isEmpty() && !member.insideNow && day.value(u"date").toString() == today)
            member.insideNow = opensToday(day);
    }
    return member;
}

QList<TimeClockReportMember> readTimeClockReportMembers(const JsonList& users, const QString& today)
{
    QList<TimeClockReportMember> members;
    // Keeps one result per user in the same order, so a place in `users` is also a place in this
    // list.
    members.reserve(users.size());
    for (const QJsonObject& user : users)
        members.append(readTimeClockReportMember(user, today));
    return members;
}

TimeClockReportTotals sumTimeClockReportTotals(const QList<TimeClockReportMember>& members)
{
    TimeClockReportTotals sums;
    for (const TimeClockReportMember& member : members) {
        sums.scheduledWorked += member.totals.scheduledWorked;
        sums.extraWorked += member.totals.extraWorked;
        sums.expected += member.totals.expected;
    }
    return sums;
}

int timeClockInsideNow(const QList<TimeClockReportMember>& members)
{
    return int(std::count_if(
        members.begin(), members.end(), [](const TimeClockReportMember& member) { return member.insideNow; }));
}

QString timeClockReportHours(qint64 minutes)
{
    // Clamped before the cut to int: a negative sum reads "00h00" and a huge one stops at the
    // largest int instead of wrapping.
    return timeClockHoursText(int(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max())));
}

QString timeClockReportSummary(const TimeClockReportTotals& totals)
{
    QStringList parts;
    // With 9600 worked of 10560 expected and 120 extra the line reads "160h00 em dias úteis de
    // 176h00 esperadas · +02h00 fora da jornada".
    if (totals.expected > 0)
        parts.append(timeClockReportHours(totals.scheduledWorked) + QStringLiteral(" em dias úteis de ")
            + timeClockReportHours(totals.expected) + QStringLiteral(" esperadas"));
    else if (totals.scheduledWorked > 0)
        parts.append(timeClockReportHours(totals.scheduledWorked) + QStringLiteral(" em dias úteis"));
    if (totals.extraWorked > 0)
        parts.append(u'+' + timeClockReportHours(totals.extraWorked) + QStringLiteral(" fora da jornada"));
    return parts.join(QStringLiteral(" · "));
}

QString timeClockReportDayHours(const QJsonObject& day)
{
    const QString worked = timeClockReportHours(timeClockReportNumber(day, u"worked_minutes"));
    const qint64 expected = timeClockReportNumber(day, u"expected_minutes");
    // An excused day shows its worked hours alone, since its expected minutes are not counted in
    // the totals either.
    if (day.value(u"excused").toBool() || expected <= 0)
        return worked;
    return worked + QStringLiteral(" / ") + timeClockReportHours(expected);
}

bool timeClockReportDayOutside(const QJsonObject& day)
{
    // The service's mark wins, even on an excused day; the minutes are looked at only without it.
    if (day.value(u"outside_schedule").toBool())
        return true;
    return !day.value(u"excused").toBool() && timeClockReportNumber(day, u"expected_minutes") == 0
        && timeClockReportNumber(day, u"worked_minutes") > 0;
}

QList<qsizetype> filterTimeClockReport(const JsonList& users, const QString& search)
{
    // Folded once here, since the same text is compared with every name.
    const QString wanted = foldSearchText(search.trimmed());
    QList<qsizetype> kept;
    // Returns places in `users`, not copies, so they hold only as long as that list is unchanged.
    for (qsizetype at = 0; at < users.size(); ++at) {
        if (wanted.isEmpty() || foldSearchText(readText(users.at(at), u"name")).contains(wanted))
            kept.append(at);
    }
    return kept;
}

qint64 timeClockReportSum(const JsonList& users, QStringView key)
{
    qint64 sum = 0;
    for (const QJsonObject& user : users)
        sum += timeClockReportNumber(readMap(user, u"totals"), key);
    return sum;
}

std::pair<QString, QString> timeClockReportRange(const PeriodSelection& period, QDate today)
{
    // Both dates must be valid; a period with just one of them falls back to the whole month.
    if (period.start.isValid() && period.end.isValid())
        return { period.start.toString(Qt::ISODate), period.end.toString(Qt::ISODate) };
    // The last day is the first plus the month's length less one: in a month of 30 days, day 1
    // plus 29.
    const QDate first(today.year(), today.month(), 1);
    return { first.toString(Qt::ISODate), first.addDays(today.daysInMonth() - 1).toString(Qt::ISODate) };
}

QString timeClockReportFileName(const std::pair<QString, QString>& range)
{
    return QStringLiteral("ponto_") + range.first + u'_' + range.second;
}

} // namespace oravela
