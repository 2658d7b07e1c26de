/*
 * Checks the clinic's wall clock, the period presets and the readers of typed times, mostly with
 * tables of inputs and expected results. A loop runs each table and puts the row into the failure
 * trace, so a failing row can be told from its neighbours. Nothing depends on the current date:
 * ClinicClock is given an instant or an instant source, and resolvePeriod takes the day as an
 * argument.
 */
#include "core/time/clinic_clock.h"
#include "core/time/period_selection.h"
#include "core/time/time_of_day.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

TEST(ClinicClockTest, ConvertsBetweenInstantsAndClinicWallClock)
{
    struct Case
    {
        int offset;
        QDateTime instant;
        QDate wallDate;
        QTime wallTime;
    };
    // All rows but the one with offset zero carry the wall date into another day, and some into
    // another month, leap day or year. At 330 minutes, 20:00 UTC on 31 December plus 5 h 30 min is
    // 01:30 on 1 January.
    const Case cases[] = {
        { -180, utc(2027, 1, 10, 2, 30), QDate(2027, 1, 9), QTime(23, 30) },
        { -180, utc(2027, 3, 1, 2, 59), QDate(2027, 2, 28), QTime(23, 59) },
        { -60, utc(2028, 3, 1, 0, 30), QDate(2028, 2, 29), QTime(23, 30) },
        { 0, utc(2027, 6, 15, 12, 0), QDate(2027, 6, 15), QTime(12, 0) },
        { 330, utc(2027, 12, 31, 20, 0), QDate(2028, 1, 1), QTime(1, 30) },
        { 840, utc(2026, 12, 31, 10, 0), QDate(2027, 1, 1), QTime(0, 0) },
        { -720, utc(2027, 1, 1, 11, 59), QDate(2026, 12, 31), QTime(23, 59) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.instant.toString(Qt::ISODate).toStdString());
        ClinicClock clock;
        clock.setOffsetMinutes(c.offset);
        const QDateTime wall = clock.at(c.instant);
        EXPECT_EQ(wall.date(), c.wallDate);
        EXPECT_EQ(wall.time(), c.wallTime);
        // The way back must undo at() exactly, also where the date changed.
        EXPECT_EQ(clock.toUtc(wall), c.instant);
        // The source holds the row by reference, which works because the row outlives the clock
        // made in this pass of the loop.
        clock.setInstantSource([&c] { return c.instant; });
        EXPECT_EQ(clock.today(), c.wallDate);
        EXPECT_EQ(clock.now(), wall);
    }
}

TEST(ClinicClockTest, ToUtcDropsMillisecondsAndReadsLocalValuesWithoutAnOffset)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // The argument is labelled UTC, yet toUtc takes its date and time as clinic wall time:
    // 23:30:15 plus 180 minutes is 02:30:15 the next day. The 999 ms are cut, not rounded up to
    // 02:30:16.
    EXPECT_EQ(clock.toUtc(utc(2027, 1, 9, 23, 30, 15, 999)), utc(2027, 1, 10, 2, 30, 15));

    // With no offset the clock falls back to the computer's zone. The expected values come from
    // toLocalTime, so the test holds in whatever zone it runs.
    clock.setOffsetMinutes(std::nullopt);
    const QDateTime instant = utc(2027, 5, 4, 10, 0);
    EXPECT_EQ(clock.at(instant), instant.toLocalTime());
    // QDateTime equality compares instants, so the check above would also pass for a UTC value;
    // the time spec needs a check of its own.
    EXPECT_EQ(clock.at(instant).timeSpec(), Qt::LocalTime);
    EXPECT_EQ(clock.toUtc(instant.toLocalTime()), instant);
}

TEST(ClinicClockTest, NotifiesOnlyWhenTheOffsetChanges)
{
    ClinicClock clock;
    QSignalSpy changed(&clock, &Notifier::changed);
    clock.setOffsetMinutes(-180);
    clock.setOffsetMinutes(-180);
    clock.setOffsetMinutes(0);
    clock.setOffsetMinutes(std::nullopt);
    // Four calls give three signals: the repeated -180 is silent, while going from 0 to no offset
    // counts as a change, because UTC and "unknown" are different states.
    EXPECT_EQ(changed.count(), 3);
}

TEST(ClinicClockTest, ReadsTheOffsetFromTheUserMap)
{
    struct Case
    {
        const char* name;
        QJsonObject user;
        std::optional<int> expected;
    };
    const auto withOffset = [](QJsonValue value) {
        return QJsonObject { { "tenant", QJsonObject { { "timezone_offset_minutes", value } } } };
    };
    // A missing or unusable offset must stay apart from 0, which is a real one. Fractions are cut
    // toward zero, so -180.9 gives -180 and not -181. A number that does not fit an int, such as
    // 1e300, counts as no offset.
    const Case cases[] = {
        { "zero is UTC, not absent", withOffset(0), 0 },
        { "negative", withOffset(-180), -180 },
        { "truncated", withOffset(-180.9), -180 },
        { "text is no number", withOffset("-180"), std::nullopt },
        { "tenant without offset", QJsonObject { { "tenant", QJsonObject {} } }, std::nullopt },
        { "no tenant", QJsonObject { { "name", "Ana" } }, std::nullopt },
        { "tenant not a map", QJsonObject { { "tenant", 3 } }, std::nullopt },
        { "beyond any int", withOffset(1e300), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clinicOffsetFromUser(c.user), c.expected);
    }
}

TEST(PeriodSelectionTest, ResolvesPresetsToWholeMonthsAcrossMonthAndYearEnds)
{
    struct Case
    {
        const char* preset;
        QDate today;
        QDate start;
        QDate end;
    };
    // The month of `today` counts as one of the preset's months and runs to its last day: last_3m
    // on 15 March is 1 January to 31 March. Days that the target month lacks must not spill over,
    // so last_month on 31 March is 1 to 28 February.
    const Case cases[] = {
        { "current_month", QDate(2028, 2, 10), QDate(2028, 2, 1), QDate(2028, 2, 29) },
        { "current_month", QDate(2027, 12, 31), QDate(2027, 12, 1), QDate(2027, 12, 31) },
        { "last_month", QDate(2027, 1, 15), QDate(2026, 12, 1), QDate(2026, 12, 31) },
        { "last_month", QDate(2027, 3, 31), QDate(2027, 2, 1), QDate(2027, 2, 28) },
        { "last_3m", QDate(2027, 3, 15), QDate(2027, 1, 1), QDate(2027, 3, 31) },
        { "last_3m", QDate(2027, 1, 31), QDate(2026, 11, 1), QDate(2027, 1, 31) },
        { "last_6m", QDate(2027, 2, 28), QDate(2026, 9, 1), QDate(2027, 2, 28) },
        { "last_12m", QDate(2027, 3, 15), QDate(2026, 4, 1), QDate(2027, 3, 31) },
        { "this_year", QDate(2027, 12, 31), QDate(2027, 1, 1), QDate(2027, 12, 31) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " on " + c.today.toString(Qt::ISODate).toStdString());
        const PeriodSelection selection = resolvePeriod(QString::fromLatin1(c.preset), c.today);
        EXPECT_EQ(selection.preset, QString::fromLatin1(c.preset));
        EXPECT_EQ(selection.start, c.start);
        EXPECT_EQ(selection.end, c.end);
    }
}

TEST(PeriodSelectionTest, CustomHasNoDatesAndUnknownKeysMeanAll)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(resolvePeriod(QStringLiteral("custom"), QDate(2027, 5, 5)), (PeriodSelection { "custom", {}, {} }));
    EXPECT_EQ(resolvePeriod(QStringLiteral("all"), QDate(2027, 5, 5)), (PeriodSelection { "all", {}, {} }));
    // An unknown key is not kept: the returned preset reads "all", so it can differ from the one
    // passed in.
    EXPECT_EQ(resolvePeriod(QStringLiteral("last_week"), QDate(2027, 5, 5)), (PeriodSelection { "all", {}, {} }));
}

TEST(TimeOfDayTest, ParsesAndFormatsTwentyFourHourTimes)
{
    struct Case
    {
        const char* text;
        std::optional<QTime> expected;
    };
    // The hour may have one digit, the minutes need two, and blanks around the text are ignored.
    // 24:00 is refused here, unlike in schedule times.
    const Case cases[] = {
        { "7:05", QTime(7, 5) },
        { "07:05", QTime(7, 5) },
        { " 23:59 ", QTime(23, 59) },
        { "00:00", QTime(0, 0) },
        { "24:00", std::nullopt },
        { "12:60", std::nullopt },
        { "12:5", std::nullopt },
        { "1205", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTimeOfDay(QString::fromLatin1(c.text)), c.expected);
        EXPECT_EQ(isValidTimeOfDay(QString::fromLatin1(c.text)), c.expected.has_value());
    }
    // Formatting pads the hour, so a typed "7:05" comes back as "07:05".
    EXPECT_EQ(formatTimeOfDay(QTime(7, 5)), QStringLiteral("07:05"));
}

TEST(TimeOfDayTest, ScheduleTimesMayCarrySecondsAndCloseAtMidnight)
{
    struct Case
    {
        const char* text;
        std::optional<int> minutes;
        std::optional<QTime> formTime; // the same text typed in a form
    };
    // Schedule times count minutes from midnight: 17:45:59 is 17 * 60 + 45 = 1065, its seconds
    // checked but not counted. 24:00 gives 1440, one past 23:59, a closing time that QTime cannot
    // hold. Anything later, even 24:01, is refused.
    const Case cases[] = {
        { "08:00", 480, QTime(8, 0) },
        { "8:30", 510, QTime(8, 30) },
        { "08:00:00", 480, std::nullopt },
        { " 17:45:59 ", 1065, std::nullopt },
        { "00:00", 0, QTime(0, 0) },
        { "23:59", 1439, QTime(23, 59) },
        { "24:00", 1440, std::nullopt },
        { "24:00:00", 1440, std::nullopt },
        { "24:01", std::nullopt, std::nullopt },
        { "25:00", std::nullopt, std::nullopt },
        { "12:60", std::nullopt, std::nullopt },
        { "12:30:60", std::nullopt, std::nullopt },
        { "12:5", std::nullopt, std::nullopt },
        { "+8:00", std::nullopt, std::nullopt },
        { "08h00", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMinuteOfDay(QString::fromLatin1(c.text)), c.minutes);
        EXPECT_EQ(parseTimeOfDay(QString::fromLatin1(c.text)), c.formTime);
    }
}
