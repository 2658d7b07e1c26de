#pragma once

#include "core/json/json_read.h"
#include "core/time/period_selection.h"

#include <QDate>
#include <QJsonObject>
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

// A number of the report cut to a whole number; missing or unreadable is 0.
qint64 timeClockReportNumber(const QJsonObject& record, QStringView key);

// The service's totals when they hold `scheduled_worked_minutes`; else the sums of the days not excused.
TimeClockReportTotals rollupTimeClockUserTotals(const QJsonObject& user);
TimeClockReportTotals rollupTimeClockUsersTotals(const JsonList& users);

// "08h05": hours of at least two digits, minutes of two.
QString timeClockReportHours(qint64 minutes);
// The card's summary line ("… em dias úteis de … esperadas · +… fora da jornada"); empty when nothing to say.
QString timeClockReportSummary(const TimeClockReportTotals& totals);
// The day's hours under its date: worked, then "/ expected" on a counted day with a schedule.
QString timeClockReportDayHours(const QJsonObject& day);
// A day that shows "Fora da jornada": marked so, or worked without expected minutes and not excused.
bool timeClockReportDayOutside(const QJsonObject& day);

// The users whose folded name holds the folded search text; all when the text is blank.
JsonList filterTimeClockReport(const JsonList& users, const QString& search);
// The sum of one of the service's totals over the users.
qint64 timeClockReportSum(const JsonList& users, QStringView key);
// The users whose last punch of `today` opens a work session.
int timeClockInsideNow(const JsonList& users, const QString& today);

// The period's first and last days ("yyyy-MM-dd"); a period without dates asks for the month of `today`.
std::pair<QString, QString> timeClockReportRange(const PeriodSelection& period, QDate today);
// "ponto_<from>_<to>" (the saved file's name without its extension).
QString timeClockReportFileName(const std::pair<QString, QString>& range);

} // namespace oravela
