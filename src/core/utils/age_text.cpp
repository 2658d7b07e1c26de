/*
 * Turns a birth date into an age in calendar years, months and days, and words it in Portuguese.
 * ageParts does the arithmetic; formatAge words its largest non-zero units, at most two, and
 * formatAgeToken hands ages under one year to formatAge. Both text functions give an empty text
 * when ageParts gives nothing.
 */
#include "core/utils/age_text.h"

#include "core/time/service_instant.h"
#include "core/utils/plural_text.h"

#include <QDateTime>

namespace oravela {

namespace {

QString monthsText(int months) { return countedText(months, QStringLiteral("mês"), QStringLiteral("meses")); }

QString daysText(int days) { return countedText(days, QStringLiteral("dia"), QStringLiteral("dias")); }

} // namespace

std::optional<AgeParts> ageParts(const QString& birthDate, QDate today)
{
    // A birth date is a day: a time stored after it never moves it.
    const auto birth = parseServiceDate(birthDate);
    if (!birth)
        return std::nullopt;
    int days = today.day() - birth->day();
    int months = today.month() - birth->month();
    if (days < 0) {
        --months;
        days += today.addMonths(-1).daysInMonth();
    }
    // Taken after the day step, which may have lowered the months: a month count of 0 can become
    // -1 there and must still borrow from the years.
    int years = today.year() - birth->year();
    if (months < 0) {
        --years;
        months += 12;
    }
    // A birth date after today ends here: born on the 20th and read on the 10th of the same month,
    // months fall to -1 and then years to -1.
    if (years < 0)
        return std::nullopt;
    return AgeParts { years, months, days };
}

QString formatAge(const QString& birthDate, QDate today)
{
    const auto parts = ageParts(birthDate, today);
    if (!parts)
        return {};
    // From two years on the months are left out.
    if (parts->years >= 2)
        return countedText(parts->years, QStringLiteral("ano"), QStringLiteral("anos"));
    if (parts->years == 1)
        return parts->months >= 1 ? QStringLiteral("1 ano e ") + monthsText(parts->months) : QStringLiteral("1 ano");
    if (parts->months >= 1)
        return parts->days >= 1 ? monthsText(parts->months) + QStringLiteral(" e ") + daysText(parts->days)
                                : monthsText(parts->months);
    if (parts->days >= 1)
        return daysText(parts->days);
    return QStringLiteral("recém-nascido");
}

QString formatAgeToken(const QString& birthDate, QDate today)
{
    const auto parts = ageParts(birthDate, today);
    if (!parts)
        return {};
    if (parts->years < 1)
        return formatAge(birthDate, today);
    return QString::number(parts->years);
}

} // namespace oravela
