#pragma once

#include "core/json/json_read.h"
#include "core/time/period_selection.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace oravela {

// A member's minutes over the report's period: worked on days with expected minutes, worked on days
// without (weekends, days off) and expected.
struct TimeClockReportTotals
{
    qint64 scheduledWorked = 0;
    qint64 extraWorked = 0;
    qint64 expected = 0;

    bool operator==(const TimeClockReportTotals&) const = default;
};

// What the page reads of one member: the totals, and whether the member's last punch of today opens a
// work session.
struct TimeClockReportMember
{
    TimeClockReportTotals totals;
    bool insideNow = false;
};

// A number of the report cut to a whole number; missing or unreadable is 0.
qint64 timeClockReportNumber(const QJsonObject& record, QStringView key);

// The member's totals (the service's when they hold `scheduled_worked_minutes`, else the sums of the days not
// excused) and whether inside on `today`, from one walk over the member's days.
TimeClockReportMember readTimeClockReportMember(const QJsonObject& user, const QString& today);
QList<TimeClockReportMember> readTimeClockReportMembers(const JsonList& users, const QString& today);
TimeClockReportTotals sumTimeClockReportTotals(const QList<TimeClockReportMember>& members);
// How many of the members are inside now.
int timeClockInsideNow(const QList<TimeClockReportMember>& members);

// "08h05": hours of at least two digits, minutes of two.
QString timeClockReportHours(qint64 minutes);
// The card's summary line ("… em dias úteis de … esperadas · +… fora da jornada"); empty when nothing to say.
QString timeClockReportSummary(const TimeClockReportTotals& totals);
// The day's hours under its date: worked, then "/ expected" on a counted day with a schedule.
QString timeClockReportDayHours(const QJsonObject& day);
// A day that shows "Fora da jornada": marked so, or worked without expected minutes and not excused.
bool timeClockReportDayOutside(const QJsonObject& day);

// The places of the users whose folded name holds the folded search text; all when the text is blank.
QList<qsizetype> filterTimeClockReport(const JsonList& users, const QString& search);
// The sum of one of the service's totals over the users.
qint64 timeClockReportSum(const JsonList& users, QStringView key);

// The period's first and last days ("yyyy-MM-dd"); a period without dates asks for the month of `today`.
std::pair<QString, QString> timeClockReportRange(const PeriodSelection& period, QDate today);
// "ponto_<from>_<to>" (the saved file's name without its extension).
QString timeClockReportFileName(const std::pair<QString, QString>& range);

} // namespace oravela
