// Time blocks that repeat: the days a rule falls on, the last day sent for a series that ends after some
// occurrences or never, the sentence that explains a monthly rule and a new block's default end.

#include "domain/appointments/block_series.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks the date rules of repeating blocks on plain calendar days, with no clock or service
// involved. A series holds its first day, a frequency, a set of weekdays numbered from Monday as
// 1, and whether a monthly rule follows the weekday's place in the month. dateOfOccurrence counts
// matching days from the start, and blockSeriesEndDate builds on the same series to choose the
// last day. The remaining tests cover the helpers for texts, times and weekday names, and no test
// depends on another.
BlockSeries blockSeriesOf(QDate start, const char* frequency, QSet<int> weekdays, bool sameMoment = false)
{
    return BlockSeries { start, QString::fromLatin1(frequency), std::move(weekdays), sameMoment };
}

} // namespace

// The count includes the start only if the rule matches it. From Wednesday 5 March 2025, the
// Mondays are 10, 17, 24 and 31 March, so the fourth occurrence is the 31st.
TEST(BlockSeriesTest, CountedSeriesEndOnTheirLastOccurrence)
{
    struct Case
    {
        const char* name;
        BlockSeries series;
        int count;
        QDate end;
    };
    // In the biweekly row, week 0 runs from Monday 3 March, which is before the start and does not
    // count. Wednesday 5 is the first, week 1 is skipped, and Monday 17 and Wednesday 19 are
    // second and third. Months without the day are skipped, not shortened: from 31 January come 31
    // March and 31 May.
    const Case cases[] = {
        { "weekly on Monday from a Wednesday", blockSeriesOf(QDate(2025, 3, 5), "weekly", { 1 }), 4,
            QDate(2025, 3, 31) },
        { "the start counts when it matches", blockSeriesOf(QDate(2025, 3, 5), "weekly", { 3 }), 1, QDate(2025, 3, 5) },
        // Week 0 begins on a Monday earlier than the first day.
        { "biweekly skips the odd weeks", blockSeriesOf(QDate(2025, 3, 5), "biweekly", { 1, 3 }), 3,
            QDate(2025, 3, 19) },
        { "monthly by day skips short months", blockSeriesOf(QDate(2025, 1, 31), "monthly", {}), 3,
            QDate(2025, 5, 31) },
        { "monthly on the fifth Monday", blockSeriesOf(QDate(2025, 12, 29), "monthly", {}, true), 2,
            QDate(2026, 3, 30) },
        { "monthly ignores the weekdays", blockSeriesOf(QDate(2025, 1, 15), "monthly", { 1 }), 2, QDate(2025, 2, 15) },
        // Across the end of daylight saving in Brazil's old rules and any zone: calendar days only.
        { "biweekly across a zone change", blockSeriesOf(QDate(2018, 10, 29), "biweekly", { 1 }), 3,
            QDate(2018, 11, 26) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.series.dateOfOccurrence(c.count), c.end) << c.name;
}

TEST(BlockSeriesTest, ARuleThatNeverMatchesStopsAtItsBound)
{
    const BlockSeries none = blockSeriesOf(QDate(2025, 3, 5), "weekly", {});
    // With no weekday nothing ever matches, so the search has to give up somewhere. It returns the
    // bound itself as a valid date, which a caller cannot tell from a real occurrence by looking
    // at it.
    EXPECT_EQ(none.dateOfOccurrence(1), QDate(2025, 3, 5).addDays(4392));
}

TEST(BlockSeriesTest, EndDateByHowTheSeriesEnds)
{
    const BlockSeries weekly = blockSeriesOf(QDate(2025, 3, 5), "weekly", { 1 });
    // The chosen date is returned as it stands, although 1 April 2025 is a Tuesday and the series
    // falls on Mondays. The count is ignored in this mode, as the date is in the other two.
    EXPECT_EQ(blockSeriesEndDate(weekly, "date", QDate(2025, 4, 1), 4), QDate(2025, 4, 1));
    EXPECT_EQ(blockSeriesEndDate(weekly, "count", QDate(2025, 4, 1), 4), QDate(2025, 3, 31));
    // A series without an end is still sent with a last day: the start's day three years later.
    EXPECT_EQ(blockSeriesEndDate(weekly, "never", QDate(2025, 4, 1), 4), QDate(2028, 3, 5));
    // Qt's own year arithmetic would give 28 February.
    const BlockSeries leap = blockSeriesOf(QDate(2028, 2, 29), "weekly", { 2 });
    EXPECT_EQ(blockSeriesEndDate(leap, "never", QDate(), 4), QDate(2031, 3, 1));
    // Four years on is a leap year again, so the day stays 29 February and does not roll over to 1
    // March.
    EXPECT_EQ(blockSameDayYearsLater(QDate(2028, 2, 29), 4), QDate(2032, 2, 29));
}

TEST(BlockSeriesTest, MonthlyExamples)
{
    struct Case
    {
        QDate date;
        bool sameMoment;
        const char* text;
    };
    const Case cases[] = {
        { QDate(2026, 3, 15), false, "Este bloqueio vai repetir todo dia 15 do mês." },
        { QDate(2026, 8, 10), true, "Este bloqueio vai repetir toda segunda segunda-feira do mês." },
        { QDate(2026, 8, 1), true, "Este bloqueio vai repetir todo primeiro sábado do mês." },
        { QDate(2026, 3, 8), true, "Este bloqueio vai repetir todo segundo domingo do mês." },
        { QDate(2026, 12, 31), true, "Este bloqueio vai repetir toda quinta quinta-feira do mês." },
        { QDate(2026, 5, 30), true, "Este bloqueio vai repetir todo quinto sábado do mês." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockMonthlyExample(c.date, c.sameMoment), QString::fromUtf8(c.text)) << c.text;
}

// The slot's minute when it falls later in the start's hour, else an hour after the start; never past the day.
TEST(BlockSeriesTest, DefaultEndIsTheSlotsMinuteInTheHourElseAnHourOn)
{
    struct Case
    {
        QTime start;
        int interval;
        QTime end;
    };
    // 8:10 plus 15 minutes stays within the hour and gives 8:25. 8:45 plus 30 would leave it, so
    // the end becomes 9:45, a full hour on. 23:30 plus an hour would pass midnight and is held at
    // 23:59.
    const Case cases[] = {
        { QTime(12, 0), 30, QTime(12, 30) },
        { QTime(8, 0), 30, QTime(8, 30) },
        { QTime(8, 30), 30, QTime(9, 30) },
        { QTime(8, 45), 30, QTime(9, 45) },
        { QTime(8, 0), 60, QTime(9, 0) },
        { QTime(8, 10), 15, QTime(8, 25) },
        { QTime(23, 0), 30, QTime(23, 30) },
        { QTime(23, 30), 30, QTime(23, 59) },
        { QTime(23, 45), 60, QTime(23, 59) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultBlockEndTime(c.start, c.interval), c.end) << c.start.toString().toStdString();
}

TEST(BlockSeriesTest, DefaultStartTimeReadsHourAndMinute)
{
    // Hour and minute are both required and must form a real time. Missing zeros are accepted, and
    // so are trailing seconds.
    const struct
    {
        const char* text;
        std::optional<QTime> time;
    } cases[] = {
        { "8:5", QTime(8, 5) },
        { "08:00:00", QTime(8, 0) },
        { "14:30", QTime(14, 30) },
        { "x", std::nullopt },
        { "8", std::nullopt },
        { "ab:30", std::nullopt },
        { "25:00", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseBlockStartTime(QString::fromLatin1(c.text)), c.time) << c.text;
}

TEST(BlockSeriesTest, WeekdayNamesBothWays)
{
    // A QSet has no order of its own, so the names have to be put in weekday order, whatever order
    // the set was given in.
    EXPECT_EQ(blockWeekdayNames({ 5, 1 }), (QJsonArray { "monday", "friday" }));
    // Upper and lower case are the same here, and an unknown name such as "segunda" is left out
    // without spoiling the rest.
    EXPECT_EQ(blockWeekdaysFromNames(QJsonArray { "Monday", "friday", "segunda" }), (QSet<int> { 1, 5 }));
}
