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

TimeClockReportTotals rollupTimeClockUserTotals(const QJsonObject& user)
{
    const QJsonObject totals = readMap(user, u"totals");
    const QJsonValue scheduled = totals.value(u"scheduled_worked_minutes");
    if (!scheduled.isUndefined() && !scheduled.isNull())
        return { timeClockReportNumber(totals, u"scheduled_worked_minutes"),
            timeClockReportNumber(totals, u"extra_worked_minutes"),
            timeClockReportNumber(totals, u"expected_minutes") };
    TimeClockReportTotals sums;
    for (const QJsonObject& day : readList(user, u"days")) {
        if (day.value(u"excused").toBool())
            continue;
        const qint64 worked = timeClockReportNumber(day, u"worked_minutes");
        const qint64 expected = timeClockReportNumber(day, u"expected_minutes");
        sums.expected += expected;
        if (expected > 0)
            sums.scheduledWorked += worked;
        else if (worked > 0)
            sums.extraWorked += worked;
    }
    return sums;
}

TimeClockReportTotals rollupTimeClockUsersTotals(const JsonList& users)
{
    TimeClockReportTotals sums;
    for (const QJsonObject& user : users) {
        const TimeClockReportTotals one = rollupTimeClockUserTotals(user);
        sums.scheduledWorked += one.scheduledWorked;
        sums.extraWorked += one.extraWorked;
        sums.expected += one.expected;
    }
    return sums;
}

QString timeClockReportHours(qint64 minutes)
{
    return timeClockHoursText(int(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max())));
}

QString timeClockReportSummary(const TimeClockReportTotals& totals)
{
    QStringList parts;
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
    if (day.value(u"excused").toBool() || expected <= 0)
        return worked;
    return worked + QStringLiteral(" / ") + timeClockReportHours(expected);
}

bool timeClockReportDayOutside(const QJsonObject& day)
{
    if (day.value(u"outside_schedule").toBool())
        return true;
    return !day.value(u"excused").toBool() && timeClockReportNumber(day, u"expected_minutes") == 0
        && timeClockReportNumber(day, u"worked_minutes") > 0;
}

JsonList filterTimeClockReport(const JsonList& users, const QString& search)
{
    const QString wanted = foldSearchText(search.trimmed());
    if (wanted.isEmpty())
        return users;
    JsonList kept;
    std::copy_if(users.begin(), users.end(), std::back_inserter(kept),
        [&wanted](const QJsonObject& user) { return foldSearchText(readText(user, u"name")).contains(wanted); });
    return kept;
}

qint64 timeClockReportSum(const JsonList& users, QStringView key)
{
    qint64 sum = 0;
    for (const QJsonObject& user : users)
        sum += timeClockReportNumber(readMap(user, u"totals"), key);
    return sum;
}

int timeClockInsideNow(const JsonList& users, const QString& today)
{
    int inside = 0;
    for (const QJsonObject& user : users) {
        for (const QJsonObject& day : readList(user, u"days")) {
            // Only today's punches are read: a month of a large team is thousands of days.
            if (readText(day, u"date") != today)
                continue;
            const JsonList punches = readList(day, u"punches");
            if (!punches.isEmpty() && timeClockOpensSession(readText(punches.last(), u"type")))
                ++inside;
        }
    }
    return inside;
}

std::pair<QString, QString> timeClockReportRange(const PeriodSelection& period, QDate today)
{
    if (period.start.isValid() && period.end.isValid())
        return { period.start.toString(Qt::ISODate), period.end.toString(Qt::ISODate) };
    const QDate first(today.year(), today.month(), 1);
    return { first.toString(Qt::ISODate), first.addDays(today.daysInMonth() - 1).toString(Qt::ISODate) };
}

QString timeClockReportFileName(const std::pair<QString, QString>& range)
{
    return QStringLiteral("ponto_") + range.first + u'_' + range.second;
}

} // namespace oravela
