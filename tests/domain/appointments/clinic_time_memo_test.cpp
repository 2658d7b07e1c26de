// Instant texts read once per view: the same answers as the plain reader, and a change of the clinic's offset
// is not answered from what was read before it.

#include "core/time/clinic_clock.h"
#include "domain/appointments/clinic_time_memo.h"
#include "domain/appointments/service_instants.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

TEST(ClinicTimeMemo, AnswersAsThePlainReaderAndFollowsTheOffset)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    ClinicTimeMemo memo(clock);
    const QJsonObject records[] = {
        { { "starts_at", "2026-12-16T14:30:00Z" } },
        { { "starts_at", "2026-12-16T14:30:00" } }, // no zone: UTC
        { { "starts_at", "2026-12-16T14:30:00.250-03:00" } },
        { { "starts_at", "2026-12-16" } }, // a day is not an instant
        { { "starts_at", "ontem" } },
        { { "starts_at", 1766000000 } },
        {},
    };
    for (const std::optional<int> offset : { std::optional(-180), std::optional(-120), std::optional(-180) }) {
        clock.setOffsetMinutes(offset);
        for (int round = 0; round < 2; ++round) {
            for (const QJsonObject& record : records) {
                SCOPED_TRACE(QJsonDocument(record).toJson().toStdString());
                EXPECT_EQ(memo.timeOf(record, u"starts_at"), clinicTimeOf(clock, record, u"starts_at"));
            }
        }
    }
    EXPECT_EQ(memo.timeOf(records[0], u"starts_at"), QDateTime(QDate(2026, 12, 16), QTime(11, 30), Qt::UTC));
}

} // namespace
