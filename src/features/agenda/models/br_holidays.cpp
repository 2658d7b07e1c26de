/*
 * Looks up the Brazilian national holiday on a calendar day. A lookup takes the date's year,
 * fetches or builds that year's table and searches it by exact date. Tables live in one
 * process-wide cache behind a mutex; fixed days come from a list, the movable ones are counted
 * from the computed Easter Sunday.
 */
#include "features/agenda/models/br_holidays.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace oravela {

namespace {

using BrHolidayTable = QHash<QDate, QString>;

// Floor division, so the formula holds for any year.
int holidayFloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
// The result takes the divisor's sign: holidayMod(-1, 19) is 18, where % would give -1.
int holidayMod(int a, int b) { return a - b * holidayFloorDiv(a, b); }

BrHolidayTable buildBrHolidayTable(int year)
{
    BrHolidayTable table;
    const std::pair<int, int> fixedDays[]
        = { { 1, 1 }, { 4, 21 }, { 5, 1 }, { 9, 7 }, { 10, 12 }, { 11, 2 }, { 11, 15 }, { 11, 20 }, { 12, 25 } };
    const char* fixedNames[]
        = { "Confraternização Universal", "Tiradentes", "Dia do Trabalho", "Independência do Brasil",
              "Nossa Senhora Aparecida", "Finados", "Proclamação da República", "Consciência Negra", "Natal" };
    for (std::size_t i = 0; i < std::size(fixedDays); ++i)
        table.insert(QDate(year, fixedDays[i].first, fixedDays[i].second), QString::fromUtf8(fixedNames[i]));
    // In 2024 Easter is March 31, so -47 gives February 13 and 60 gives May 30.
    const QDate easter = easterSunday(year);
    const std::pair<int, const char*> movable[] = { { -48, "Carnaval (segunda)" }, { -47, "Carnaval (terça)" },
        { -2, "Sexta-feira Santa" }, { 0, "Páscoa" }, { 60, "Corpus Christi" } };
    // Inserted after the fixed days: a movable holiday wins a shared day.
    for (const auto& [offset, name] : movable)
        table.insert(easter.addDays(offset), QString::fromUtf8(name));
    return table;
}

// Entries stay for the whole run; the shared pointers let a caller read a table after the lock is
// released.
struct BrHolidayCache
{
    QMutex mutex;
    QHash<int, std::shared_ptr<const BrHolidayTable>> years;
};

BrHolidayCache& brHolidayCache()
{
    static BrHolidayCache cache;
    return cache;
}

std::shared_ptr<const BrHolidayTable> brHolidayTableOf(int year)
{
    BrHolidayCache& cache = brHolidayCache();
    const QMutexLocker lock(&cache.mutex);
    // Indexing creates an empty slot, filled under the same lock, so no other thread sees it null.
    auto& slot = cache.years[year];
    if (!slot)
        slot = std::make_shared<const BrHolidayTable>(buildBrHolidayTable(year));
    return slot;
}

} // namespace

// For 2024: a=10, b=20, c=24, h=4, l=5, m=0, n=123; 123/31 is month 3 and 123%31+1 is day 31.
QDate easterSunday(int year)
{
    const int a = holidayMod(year, 19);
    const int b = holidayFloorDiv(year, 100);
    const int c = holidayMod(year, 100);
    const int h = holidayMod(
        19 * a + b - holidayFloorDiv(year, 400) - holidayFloorDiv(b - holidayFloorDiv(b + 8, 25) + 1, 3) + 15, 30);
    const int l = holidayMod(2 * holidayMod(b, 4) + 2 * holidayFloorDiv(c, 4) - h - holidayMod(c, 4) + 32, 7);
    const int m = holidayFloorDiv(a + 11 * h + 22 * l, 451);
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

std::optional<QString> brHolidayName(const QDate& date)
{
    // An invalid date reports year 0, which would otherwise add a useless table to the cache.
    if (!date.isValid())
        return std::nullopt;
    const auto table = brHolidayTableOf(date.year());
    const auto found = table->constFind(date);
    if (found == table->cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> brHolidayName(const QDateTime& date) { return brHolidayName(date.date()); }

int brHolidayYearsBuilt()
{
    BrHolidayCache& cache = brHolidayCache();
    const QMutexLocker lock(&cache.mutex);
    return int(cache.years.size());
}

} // namespace oravela
