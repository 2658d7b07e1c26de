/*
 * Works out the date ranges, counter texts and percentage changes of the member activity
 * dashboard. The period keys listed here are the ones memberAuditRange tells apart.
 */
#include "features/access/models/member_audit_rules.h"

#include <cmath>

namespace oravela {

const QList<QPair<QString, QString>>& memberAuditPeriods()
{
    static const QList<QPair<QString, QString>> periods {
        { QStringLiteral("this_month"), QStringLiteral("Mês atual") },
        { QStringLiteral("last_month"), QStringLiteral("Mês anterior") },
        { QStringLiteral("last_7"), QStringLiteral("Últimos 7 dias") },
        { QStringLiteral("last_30"), QStringLiteral("Últimos 30 dias") },
    };
    return periods;
}

QPair<QDate, QDate> memberAuditRange(const QString& period, const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Both ends come from the first of this month: for 15 March 2024 the range is 1 to 29
    // February.
    if (period == u"last_month")
        return { monthStart.addMonths(-1), monthStart.addDays(-1) };
    // Both ends are included, so seven days go back only six; the 30-day period likewise goes back
    // 29.
    if (period == u"last_7")
        return { today.addDays(-6), today };
    if (period == u"last_30")
        return { today.addDays(-29), today };
    // Serves "this_month" and also any key not matched above.
    return { monthStart, today };
}

QString memberAuditValue(const QString& unit, double value)
{
    // std::llround rounds halves away from zero.
    const long long rounded = std::llround(value);
    if (unit != u"minutes")
        return QString::number(rounded);
    // Rounded before it is split, so 134.6 minutes become 135 and read "2h 15min".
    const long long hours = rounded / 60;
    const long long rest = ((rounded % 60) + 60) % 60;
    return hours < 1 ? QStringLiteral("%1min").arg(rest) : QStringLiteral("%1h %2min").arg(hours).arg(rest);
}

std::optional<MemberAuditDelta> memberAuditDelta(double current, double previous)
{
    if (current == 0 && previous == 0)
        return std::nullopt;
    // From 40 to 50 is +25%. Without a positive earlier value there is nothing to divide by, so
    // the change counts as 100.
    const double change = previous > 0 ? (current - previous) / previous * 100 : 100;
    const QString number = QString::number(change, 'f', 0);
    // Only the plus is added by hand; a negative number already carries its minus.
    return MemberAuditDelta { (change >= 0 ? QStringLiteral("+") : QString()) + number + QStringLiteral("%"),
        change >= 0 };
}

} // namespace oravela
