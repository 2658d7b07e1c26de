/*
 * Turns a preset key and a day into the first and last dates of a period. The month presets share
 * one helper that counts back from a closing month, so they differ only in that month and in how
 * many months they span.
 */
#include "core/time/period_selection.h"

namespace oravela {

namespace {

QDate firstDayOfMonthsBefore(QDate today, int monthsBack)
{
    // Going back from day 1 avoids any clamping to a shorter month, and years roll over:
    // 2026-02-10 with 5 months back gives 2025-09-01.
    return QDate(today.year(), today.month(), 1).addMonths(-monthsBack);
}

QDate lastDayOfMonth(QDate day) { return QDate(day.year(), day.month(), day.daysInMonth()); }

// The count includes the closing month, hence count - 1: 3 months ending in March 2026 run from
// 2026-01-01 to 2026-03-31.
PeriodSelection monthsEndingWith(const QString& preset, QDate lastMonth, int count)
{
    return { preset, firstDayOfMonthsBefore(lastMonth, count - 1), lastDayOfMonth(lastMonth) };
}

} // namespace

const QList<PeriodPreset>& periodPresets()
{
    static const QList<PeriodPreset> presets {
        { QStringLiteral("all"), QStringLiteral("Todos os períodos") },
        { QStringLiteral("current_month"), QStringLiteral("Mês atual") },
        { QStringLiteral("last_month"), QStringLiteral("Mês passado") },
        { QStringLiteral("last_3m"), QStringLiteral("Últimos 3 meses") },
        { QStringLiteral("last_6m"), QStringLiteral("Últimos 6 meses") },
        { QStringLiteral("last_12m"), QStringLiteral("Últimos 12 meses") },
        { QStringLiteral("this_year"), QStringLiteral("Este ano") },
        { QStringLiteral("custom"), QStringLiteral("Personalizado") },
    };
    return presets;
}

PeriodSelection resolvePeriod(const QString& preset, QDate today)
{
    if (preset == u"current_month")
        return monthsEndingWith(preset, today, 1);
    // From March 31 this lands on the last day of February, which is enough: only the year and
    // month are used.
    if (preset == u"last_month")
        return monthsEndingWith(preset, today.addMonths(-1), 1);
    if (preset == u"last_3m")
        return monthsEndingWith(preset, today, 3);
    if (preset == u"last_6m")
        return monthsEndingWith(preset, today, 6);
    if (preset == u"last_12m")
        return monthsEndingWith(preset, today, 12);
    if (preset == u"this_year")
        return { preset, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31) };
    if (preset == u"custom")
        return { preset, {}, {} };
    return { QStringLiteral("all"), {}, {} };
}

} // namespace oravela
