/*
 * Works out the first and last day of a chosen analytics period with its Portuguese button text,
 * and lists the months and years a dialog can offer. The factories settle both days and the label,
 * then hand them to the private constructor, which only stores them. No clock is read here: each
 * "today" is an argument, so one date gives one result.
 */
#include "features/financial/models/analytics_period.h"

#include <array>

namespace oravela {

// Stores both ends as they come; custom() passes its caller's days straight through, so their
// order is the caller's to keep.
AnalyticsPeriod::AnalyticsPeriod(QDate first, QDate last, QString shortLabel)
    : m_first(first)
    , m_last(last)
    , m_shortLabel(std::move(shortLabel))
{
}

// Today is one of the `n` days, hence n - 1: 7 days on 10 March run from 4 to 10 March.
AnalyticsPeriod AnalyticsPeriod::days(int n, QDate today)
{
    // Calendar days, so a change of summer time never moves the first day.
    return AnalyticsPeriod(today.addDays(-(n - 1)), today, QString::number(n) + QStringLiteral(" dias"));
}

AnalyticsPeriod AnalyticsPeriod::month(QDate day)
{
    const QDate first(day.year(), day.month(), 1);
    // One day back from the next month's first day gives the right length in any month: February
    // 2024 goes to 1 March and back to the 29th.
    return AnalyticsPeriod(first, first.addMonths(1).addDays(-1), monthLabel(first));
}

AnalyticsPeriod AnalyticsPeriod::year(int year)
{
    return AnalyticsPeriod(QDate(year, 1, 1), QDate(year, 12, 31), QStringLiteral("Ano de ") + QString::number(year));
}

AnalyticsPeriod AnalyticsPeriod::custom(QDate first, QDate last)
{
    const QString format = QStringLiteral("dd/MM/yy");
    // A single day shows once here, while longLabel() repeats it. The label takes part in ==, so a
    // custom 1 to 31 March is not equal to month() of March, though their daysKey() is the same.
    const QString label = first == last ? first.toString(format)
                                        : first.toString(format) + QStringLiteral(" a ") + last.toString(format);
    return AnalyticsPeriod(first, last, label);
}

QString AnalyticsPeriod::longLabel() const
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return m_first.toString(format) + QStringLiteral(" a ") + m_last.toString(format);
}

// ISO dates hold no "|", so analyticsLoadGroups can cut the key at the first bar. A default period
// gives just "|".
QString AnalyticsPeriod::daysKey() const { return m_first.toString(Qt::ISODate) + u'|' + m_last.toString(Qt::ISODate); }

QString AnalyticsPeriod::monthLabel(QDate day)
{
    static constexpr std::array<const char16_t*, 12> names { u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio",
        u"Junho", u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro" };
    // Must come before the lookup: an invalid date has month 0, which would turn into an index far
    // outside the twelve names.
    if (!day.isValid())
        return {};
    return QString::fromUtf16(names.at(std::size_t(day.month() - 1))) + QStringLiteral(" de ")
        + QString::number(day.year());
}

QList<QDate> analyticsPeriodMonths(QDate today)
{
    // Counting back from a first day keeps each entry a first day; March 2025 leads down to April
    // 2023.
    const QDate first(today.year(), today.month(), 1);
    QList<QDate> months;
    for (int i = 0; i < 24; ++i)
        months.append(first.addMonths(-i));
    return months;
}

QList<int> analyticsPeriodYears(QDate today)
{
    QList<int> years;
    for (int i = 0; i < 6; ++i)
        years.append(today.year() - i);
    return years;
}

} // namespace oravela
