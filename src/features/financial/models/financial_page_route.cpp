/*
 * Reads the query values the financial page is opened with and turns them into filters, a first
 * visible day and a tab. Months and look-back windows share one calendar helper, which accepts
 * months and days outside their ranges, so callers can subtract first and let it carry. A value
 * that cannot be understood yields none, not an error, and the page opens without that filter or
 * limit.
 */
#include "features/financial/models/financial_page_route.h"

#include "core/json/json_read.h"

#include <QJsonValue>
#include <QRegularExpression>

namespace oravela {

namespace {

// A day from a year, a month and a day that may lie outside their ranges: they roll over as on a calendar
// (month 13 is January of the next year, 31 February is early March).
QDate rolledDate(int year, int month, int day)
{
    // Counts months from year 0 so that years carry by division: 2024 with month 13 is 24300,
    // which gives year 2025 and month 1.
    const int months = year * 12 + month - 1;
    // Integer division rounds toward zero, so a negative count is shifted by 11 first to round
    // down: -1 gives year -1 and month 12.
    const int wholeYears = months >= 0 ? months / 12 : (months - 11) / 12;
    // Starts on the first, a day that exists in any month, and adds the rest: day 31 of February
    // 2023 is the 1st plus 30 days, 3 March.
    return QDate(wholeYears, months - wholeYears * 12 + 1, 1).addDays(day - 1);
}

} // namespace

std::optional<PeriodSelection> financialMonthPeriod(const QString& month)
{
    // Only the shape is checked here; "2024-00" passes and rolls back to December 2023.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(month);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate first = rolledDate(match.captured(1).toInt(), match.captured(2).toInt(), 1);
    // QDate has no year 0, so "0000-05" has the right shape and still ends here.
    if (!first.isValid())
        return std::nullopt;
    // The last day is one month on and one day back, which gives 29 February for 2024-02 without a
    // table of month lengths.
    return PeriodSelection { QStringLiteral("custom"), first, first.addMonths(1).addDays(-1) };
}

FinancialRouteFilters financialRouteFilters(const FinancialPageRoute& route)
{
    FinancialRouteFilters filters { route.status, route.type, std::nullopt };
    if (route.status && !route.type)
        filters.type = QStringLiteral("income");
    // A month that cannot be read leaves the month filter empty and the other filters as they are.
    if (route.month)
        filters.month = financialMonthPeriod(*route.month);
    return filters;
}

std::optional<QDate> financialHistoryFloor(const std::optional<QJsonObject>& user, const QDateTime& now)
{
    if (!user)
        return std::nullopt;
    const QString role = user->value(u"role").toString();
    if (role == u"owner" || role == u"admin")
        return std::nullopt;
    const QJsonObject window
        = user->value(u"permissions_meta").toObject().value(QStringLiteral("financial.history")).toObject();
    // A missing or unreadable value becomes 0, which means no window. The upper bound below also
    // keeps the later casts to int exact.
    const qint64 value = jsonWholePart(window.value(u"value")).value_or(0);
    // Past about three centuries the window is as good as none.
    if (value <= 0 || value > 100000)
        return std::nullopt;
    const QString unit = window.value(u"unit").toString();
    constexpr qint64 secondsPerHour = 3600;
    // Hours are taken from the moment and not from the day, so 5 hours back from 03:00 floors at
    // the day before.
    if (unit == u"hour")
        return now.addSecs(-value * secondsPerHour).date();
    if (unit == u"day")
        return now.addSecs(-value * 24 * secondsPerHour).date();
    if (unit == u"week")
        return now.addSecs(-value * 7 * 24 * secondsPerHour).date();
    const QDate today = now.date();
    // The month may fall to 0 or below and is carried: January 2024 less 2 is month -1, November
    // 2023.
    if (unit == u"month")
        return rolledDate(today.year(), today.month() - static_cast<int>(value), today.day());
    // 29 February 2024 less one year has no such day and becomes 1 March 2023.
    if (unit == u"year")
        return rolledDate(today.year() - static_cast<int>(value), today.month(), today.day());
    return std::nullopt;
}

std::optional<FinancialPlace> financialReportPlace(const QString& relatorio)
{
    static const QList<std::pair<QString, FinancialPlace>> places = {
        { QStringLiteral("vendas"), { QStringLiteral("receitas"), QStringLiteral("relatorio") } },
        { QStringLiteral("orcamentos"), { QStringLiteral("receitas"), QStringLiteral("orcamentos") } },
        { QStringLiteral("despesas"), { QStringLiteral("despesas"), QStringLiteral("relatorio") } },
        { QStringLiteral("dre"), { QStringLiteral("dre"), QString() } },
        { QStringLiteral("conciliacao"), { QStringLiteral("conciliacao"), QString() } },
        { QStringLiteral("contas"), { QStringLiteral("configuracoes"), QStringLiteral("contas") } },
        { QStringLiteral("maquininhas"), { QStringLiteral("configuracoes"), QStringLiteral("maquininhas") } },
    };
    for (const auto& [key, place] : places) {
        // The match is exact, letter case included.
        if (key == relatorio)
            return place;
    }
    return std::nullopt;
}

} // namespace oravela
