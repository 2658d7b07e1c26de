// Whether a patient already has something booked after a moment: the rule the return offers share.

#include "domain/appointments/upcoming_appointment.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Tests one yes-or-no rule over small hand-made records: an appointment counts if its status is
// live, its start is strictly after the given moment and its id is not the one left out. Each case
// passes a list of one, so the answer depends on that record alone.
QJsonObject appointmentOf(int id, const char* status, const char* startsAt)
{
    return { { "id", id }, { "status", QString::fromLatin1(status) }, { "starts_at", QString::fromLatin1(startsAt) } };
}

} // namespace

TEST(UpcomingAppointmentTest, OnlyALiveAppointmentStrictlyLaterCounts)
{
    const QDateTime after = QDateTime::fromString(QStringLiteral("2026-03-10T13:00:00Z"), Qt::ISODate);
    struct Case
    {
        const char* name;
        QJsonObject appointment;
        bool upcoming;
    };
    // All rows but the last have id 2, so they are decided by status and start. The last would
    // count by both and is refused only for its id.
    const Case cases[] = {
        { "same instant", appointmentOf(2, "scheduled", "2026-03-10T13:00:00Z"), false },
        { "a minute later, confirmed", appointmentOf(2, "confirmed", "2026-03-10T13:01:00Z"), true },
        // 10:01 in São Paulo is 13:01 UTC: compared as instants, not as wall-clock texts.
        { "later in another zone", appointmentOf(2, "waiting", "2026-03-10T10:01:00-03:00"), true },
        { "earlier in another zone", appointmentOf(2, "scheduled", "2026-03-10T09:59:00-03:00"), false },
        { "cancelled later", appointmentOf(2, "cancelled", "2026-04-01T13:00:00Z"), false },
        { "no-show later", appointmentOf(2, "no_show", "2026-04-01T13:00:00Z"), false },
        { "completed later", appointmentOf(2, "completed", "2026-04-01T13:00:00Z"), false },
        { "unreadable start", appointmentOf(2, "scheduled", "amanhã"), false },
        { "the appointment being finished", appointmentOf(1, "in_progress", "2026-03-10T14:00:00Z"), false },
    };
    // The id to leave out is text while the records hold a number, so "1" must match 1.
    for (const Case& c : cases)
        EXPECT_EQ(hasUpcomingAppointment({ c.appointment }, after, QStringLiteral("1")), c.upcoming) << c.name;
}

TEST(UpcomingAppointmentTest, WithoutAnIdToLeaveOutEveryAppointmentCounts)
{
    const QDateTime after = QDateTime::fromString(QStringLiteral("2026-03-10T13:00:00Z"), Qt::ISODate);
    // The same record that was refused above counts once no id is given.
    EXPECT_TRUE(hasUpcomingAppointment({ appointmentOf(1, "in_progress", "2026-03-10T14:00:00Z") }, after));
    EXPECT_FALSE(hasUpcomingAppointment({}, after));
}
