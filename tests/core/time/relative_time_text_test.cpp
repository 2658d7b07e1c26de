/*
 * Checks the words relativeOrDateText picks for an instant, with the clock fixed at 11:30 in the
 * clinic.
 */
#include "core/time/clinic_clock.h"
#include "core/time/relative_time_text.h"

#include <gtest/gtest.h>

using namespace oravela;

TEST(RelativeTimeText, SaysHowLongAgoOnTheClinicsClock)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // 16/12/2026 11:30 in the clinic.
    clock.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); });
    // The rows sit on the edges. 59 min 59 s ago is still "há 59 min", and a full hour turns into
    // a time of day. "ontem" covers what is before today but less than 48 hours old, so 47 h 59
    // min ago still gets it. A time slightly ahead reads as just now, and a text that is no date
    // comes back unchanged.
    const struct
    {
        const char* instant;
        const char* text;
    } cases[] = {
        { "2026-12-16T14:29:30Z", "agora há pouco" },
        { "2026-12-16T15:00:00Z", "agora há pouco" },
        { "2026-12-16T14:28:00Z", "há 2 min" },
        { "2026-12-16T13:30:01Z", "há 59 min" },
        { "2026-12-16T13:30:00Z", "hoje 10:30" },
        { "2026-12-16T03:00:00Z", "hoje 00:00" },
        { "2026-12-16T02:59:00Z", "ontem 23:59" },
        { "2026-12-15T17:05:00Z", "ontem 14:05" },
        { "2026-12-14T14:31:00Z", "ontem 11:31" },
        { "2026-12-14T14:30:00Z", "14/12/2026 11:30" },
        { "não é data", "não é data" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instant);
        EXPECT_EQ(relativeOrDateText(QJsonValue(QString::fromUtf8(c.instant)), clock), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(relativeOrDateText(QJsonValue(), clock), QString());
}
