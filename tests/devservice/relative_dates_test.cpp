// Dates of the demo data written relative to the day the data is loaded.

#include "demo_clock.h"
#include "relative_dates.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using oravela::dev::DemoClock;
using oravela::dev::RelativeDates;

namespace {

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

RelativeDates demoDatesAt(const char* now) { return RelativeDates(utc(now), DemoClock::clinicOffsetSeconds); }

} // namespace

TEST(RelativeDates, MarkedTextsBecomeDatesAndOtherTextsStay)
{
    const struct
    {
        const char* now;
        const char* written;
        const char* resolved;
    } cases[] = {
        { "2026-12-17T08:06:34Z", "@now", "2026-12-17T08:06:34Z" },
        { "2026-12-17T08:06:34Z", "@now-9d", "2026-12-08T08:06:34Z" },
        { "2026-12-17T08:06:34Z", "@now+2h", "2026-12-17T10:06:34Z" },
        { "2026-12-17T08:06:34Z", "@now-45m", "2026-12-17T07:21:34Z" },
        { "2026-12-31T23:30:00Z", "@now+1d", "2027-01-01T23:30:00Z" },
        { "2026-12-17T08:06:34Z", "@today", "2026-12-17" },
        { "2026-12-17T08:06:34Z", "@today-40d", "2026-11-07" },
        { "2026-12-31T23:30:00Z", "@today+1d", "2027-01-01" },
        { "2026-12-17T08:06:34Z", "@today-2w", "@today-2w" },
        { "2026-12-17T08:06:34Z", "@1992-MM-21", "1992-12-21" },
        { "2026-12-17T08:06:34Z", "@1965-MM-DD", "1965-12-17" },
        { "2028-02-29T10:00:00Z", "@1965-MM-DD", "1965-02-28" },
        { "2026-12-17T08:06:34Z", "@1971-MM-DD+2d", "1971-12-19" },
        { "2026-12-30T08:06:34Z", "@1988-MM-DD+4d", "1988-01-03" },
        { "2026-12-01T08:06:34Z", "@1999-MM-DD-1d", "1999-11-30" },
        { "2026-12-17T08:06:34Z", "@1999-MM-DD+1w", "@1999-MM-DD+1w" },
        { "2026-12-17T08:06:34Z", "1958-03-14", "1958-03-14" },
        { "2026-12-17T08:06:34Z", "@clinica_demo", "@clinica_demo" },
        { "2026-12-17T08:06:34Z", "@now-9w", "@now-9w" },
        { "2026-12-17T08:06:34Z", "@1992-XX-21", "@1992-XX-21" },
        // Thursday 17 December: its week starts on Sunday the 13th.
        { "2026-12-17T08:06:34Z", "@week+1dT08:30-03:00", "2026-12-14T08:30:00-03:00" },
        { "2026-12-17T08:06:34Z", "@week+6dT12:00-03:00", "2026-12-19T12:00:00-03:00" },
        // 01:00 UTC on Sunday the 20th is still Saturday evening in the clinic: the same week.
        { "2026-12-20T01:00:00Z", "@week+0dT09:00-03:00", "2026-12-13T09:00:00-03:00" },
        { "2026-12-17T08:06:34Z", "@week+1dT25:00-03:00", "@week+1dT25:00-03:00" },
        { "2026-12-17T08:06:34Z", "@week+1d", "2026-12-14" },
        { "2026-12-17T08:06:34Z", "@week+1w", "@week+1w" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const RelativeDates dates = demoDatesAt(c.now);
        EXPECT_EQ(dates.resolve(QString::fromLatin1(c.written)).toString(), QLatin1String(c.resolved));
    }
}

TEST(RelativeDates, ResolvesInsideRecordsAtAnyDepth)
{
    const RelativeDates dates = demoDatesAt("2026-12-17T08:06:34Z");
    const QJsonArray records { QJsonObject { { "id", 1 }, { "created_at", "@now-1d" },
        { "history", QJsonArray { QJsonObject { { "at", "@now-2d" }, { "done", true } } } } } };
    const QJsonArray expected { QJsonObject { { "id", 1 }, { "created_at", "2026-12-16T08:06:34Z" },
        { "history", QJsonArray { QJsonObject { { "at", "2026-12-15T08:06:34Z" }, { "done", true } } } } } };
    EXPECT_EQ(dates.resolve(records), QJsonValue(expected));
}

// From 21:00 to midnight at the clinic (UTC−3) the UTC day is already the next one; the demo's days are the
// clinic's, so "today" turns over at the clinic's midnight, 03:00 UTC.
TEST(RelativeDates, DaysTurnOverAtTheClinicsMidnight)
{
    const struct
    {
        const char* now;
        const char* today;
        const char* monday; // @week+1d
        const char* birthday; // @1965-MM-DD
    } cases[] = {
        { "2026-12-17T20:59:59Z", "2026-12-17", "2026-12-14", "1965-12-17" },
        { "2026-12-18T00:00:00Z", "2026-12-17", "2026-12-14", "1965-12-17" },
        { "2026-12-18T02:50:00Z", "2026-12-17", "2026-12-14", "1965-12-17" },
        { "2026-12-18T02:59:59Z", "2026-12-17", "2026-12-14", "1965-12-17" },
        { "2026-12-18T03:00:00Z", "2026-12-18", "2026-12-14", "1965-12-18" },
        // Saturday night at the clinic is Sunday in UTC: still the week of Monday the 14th.
        { "2026-12-20T01:00:00Z", "2026-12-19", "2026-12-14", "1965-12-19" },
        { "2026-12-20T03:00:00Z", "2026-12-20", "2026-12-21", "1965-12-20" },
        // New Year's Eve at the clinic while UTC is in the new year.
        { "2027-01-01T02:30:00Z", "2026-12-31", "2026-12-28", "1965-12-31" },
        // 29 February ends at the clinic three hours after it ends in UTC.
        { "2028-03-01T02:00:00Z", "2028-02-29", "2028-02-28", "1965-02-28" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        const RelativeDates dates = demoDatesAt(c.now);
        EXPECT_EQ(dates.resolve(QStringLiteral("@today")).toString(), QLatin1String(c.today));
        EXPECT_EQ(dates.resolve(QStringLiteral("@week+1d")).toString(), QLatin1String(c.monday));
        EXPECT_EQ(dates.resolve(QStringLiteral("@1965-MM-DD")).toString(), QLatin1String(c.birthday));
        EXPECT_EQ(dates.resolve(QStringLiteral("@now")).toString(), QLatin1String(c.now));
    }
}
