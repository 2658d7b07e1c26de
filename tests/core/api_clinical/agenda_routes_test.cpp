// The development service's demo agenda, as the program's client reads it.

#include "core/api/http_client.h"
#include "core/api/request_failure.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

constexpr int clinicOffset = -3 * 3600;

// Turns a wire timestamp into clinic time, so that date() and time() give the clinic's own day and
// hour. For example, 12:00Z becomes 09:00, and 01:30Z becomes 22:30 on the day before.
QDateTime clinicInstant(const QJsonValue& text)
{
    return QDateTime::fromString(text.toString(), Qt::ISODate).toOffsetFromUtc(clinicOffset);
}

class DemoAgendaTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        session();
    }

    HttpClient& http() { return scope().read(httpClientProvider); }

    // Blocks until the reply is in. A reply that is not a JSON object turns into an empty one, and
    // lookups in it yield empty arrays and strings. A failed request leaves as an exception, which
    // AppointmentLifecycle relies on.
    QJsonObject call(ApiRequest request) { return waitForTask(http().send(std::move(request))).json.toObject(); }

    QJsonArray appointments(const QString& view, const QDate& date, const QString& key = {}, const QString& value = {})
    {
        ApiQuery query;
        query.add("view", view).add("date", date.toString(Qt::ISODate));
        if (!key.isEmpty())
            query.add(key, value);
        return call(ApiRequest::get("/v1/appointments").withQuery(query)).value("appointments").toArray();
    }

    // Taken in clinic time, because between 00:00 and 03:00 UTC the clinic is still on the day
    // before. It must stay above sunday, since members are initialised in declaration order.
    const QDate today = wallClock().now().toOffsetFromUtc(clinicOffset).date();
    // Qt counts Monday as 1 and Sunday as 7, so the remainder is the number of days since Sunday:
    // a Wednesday goes back 3 days, a Sunday 0.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
};

} // namespace

TEST_F(DemoAgendaTest, WeekHoldsMondayToSaturdayOfficeHours)
{
    const QJsonArray week = appointments("week", today);
    // Stops the test on a short list, as the loop below would prove nothing about an empty one.
    ASSERT_GT(week.size(), 50);
    QSet<QString> statuses;
    QSet<QDate> days;
    for (const QJsonValue& item : week) {
        const QJsonObject appointment = item.toObject();
        SCOPED_TRACE(appointment.value("id").toInt());
        const QDateTime start = clinicInstant(appointment.value("starts_at"));
        const QDateTime end = clinicInstant(appointment.value("ends_at"));
        EXPECT_GE(start.date(), sunday.addDays(1));
        EXPECT_LE(start.date(), sunday.addDays(6));
        EXPECT_GE(start.time(), QTime(8, 0));
        EXPECT_LE(end.time(), QTime(18, 0));
        EXPECT_LT(start, end);
        EXPECT_GE(appointment.value("patient_id").toInt(), 1);
        EXPECT_LE(appointment.value("patient_id").toInt(), 30);
        EXPECT_GE(appointment.value("professional_user_id").toInt(), 1);
        EXPECT_LE(appointment.value("professional_user_id").toInt(), 4);
        EXPECT_GE(appointment.value("room_id").toInt(), 1);
        EXPECT_LE(appointment.value("room_id").toInt(), 3);
        EXPECT_FALSE(appointment.value("patient_name").toString().isEmpty());
        EXPECT_FALSE(appointment.value("professional_name").toString().isEmpty());
        statuses.insert(appointment.value("status").toString());
        days.insert(start.date());
    }
    const QSet<QString> known { "scheduled", "confirmed", "waiting", "in_progress", "completed", "cancelled",
        "no_show" };
    // Asks whether every status found is a known one, not the reverse; on failure the statuses
    // found are printed.
    EXPECT_TRUE(known.contains(statuses)) << statuses.values().join(", ").toStdString();
    EXPECT_GE(statuses.size(), 3);
    // With the date bounds checked above, six distinct dates mean that each day from Monday to
    // Saturday has an appointment.
    EXPECT_EQ(days.size(), 6);
}

TEST_F(DemoAgendaTest, DaysAddUpToTheWeekAndFiltersNarrowIt)
{
    const qsizetype week = appointments("week", today).size();
    qsizetype sum = 0;
    for (int offset = 1; offset <= 6; ++offset) {
        const QDate day = sunday.addDays(offset);
        const QJsonArray list = appointments("day", day);
        for (const QJsonValue& item : list)
            EXPECT_EQ(clinicInstant(item.toObject().value("starts_at")).date(), day);
        sum += list.size();
    }
    EXPECT_EQ(sum, week);
    // A week can span two months, such as 30 March to 4 April 2026, so the months of its Monday
    // and its Saturday are added. When both fall in the same month it counts twice, hence "at
    // least" and not "equal".
    EXPECT_GE(appointments("month", sunday.addDays(1)).size() + appointments("month", sunday.addDays(6)).size(), week);

    const QJsonArray bruno = appointments("week", today, "professional_name", "Dr. Bruno Lima");
    // Together these two bounds show that the filter matched something and left something out. The
    // loop then checks by user id what was asked for by name.
    EXPECT_GT(bruno.size(), 0);
    EXPECT_LT(bruno.size(), week);
    for (const QJsonValue& item : bruno)
        EXPECT_EQ(item.toObject().value("professional_user_id").toInt(), 2);
    for (const QJsonValue& item : appointments("week", today, "status", "cancelled"))
        EXPECT_EQ(item.toObject().value("status").toString(), QStringLiteral("cancelled"));
}

TEST_F(DemoAgendaTest, AppointmentLifecycle)
{
    // 19:00 is past the 18:00 limit that the week test checks. The day must hold no other
    // appointment, since the day list below has to contain exactly one.
    const QString start
        = QDateTime(today.addDays(30), QTime(19, 0), Qt::OffsetFromUTC, clinicOffset).toString(Qt::ISODate);
    const QString end
        = QDateTime(today.addDays(30), QTime(19, 30), Qt::OffsetFromUTC, clinicOffset).toString(Qt::ISODate);
    const QJsonObject created
        = call(ApiRequest::post("/v1/appointments")
                   .withBody(QJsonObject { { "patient_id", 3 }, { "professional_user_id", 1 }, { "room_id", 2 },
                       { "procedure_id", 101 }, { "starts_at", start }, { "ends_at", end } }))
              .value("appointment")
              .toObject();
    const QString id = QString::number(created.value("id").toInteger());
    EXPECT_EQ(created.value("status").toString(), QStringLiteral("scheduled"));
    EXPECT_EQ(created.value("professional_name").toString(), QStringLiteral("Dra. Ana Souza"));
    EXPECT_EQ(created.value("room").toString(), QStringLiteral("Consultório 2"));

    // Asks for the same slot and professional again, so the one conflict expected is the
    // appointment just created.
    const QJsonObject conflict = call(
        ApiRequest::post("/v1/appointments/validate-availability")
            .withBody(QJsonObject { { "starts_at", start }, { "ends_at", end }, { "professional_user_id", 1 } }));
    EXPECT_EQ(conflict.value("conflicts").toArray().size(), 1);

    const QJsonObject confirmed
        = call(ApiRequest::put(apiPath({ u"appointments", id })).withBody(QJsonObject { { "status", "confirmed" } }));
    EXPECT_EQ(confirmed.value("appointment").toObject().value("status").toString(), QStringLiteral("confirmed"));
    // Reads the change back through the day list, to show that it was stored and not just echoed
    // by the PUT.
    const QJsonArray thatDay = appointments("day", today.addDays(30));
    ASSERT_EQ(thatDay.size(), 1);
    EXPECT_EQ(thatDay[0].toObject().value("status").toString(), QStringLiteral("confirmed"));

    // Once deleted, the appointment must answer 404; a lookup that returns normally reaches
    // ADD_FAILURE instead.
    call(ApiRequest::del(apiPath({ u"appointments", id })));
    try {
        call(ApiRequest::get(apiPath({ u"appointments", id })));
        ADD_FAILURE() << "the deleted appointment was found";
    } catch (const RequestFailure& failure) {
        EXPECT_EQ(failure.status(), 404);
    }
}

TEST_F(DemoAgendaTest, FirstPatientsHavePlansDocumentsAndPrescriptions)
{
    const ApiQuery patient = ApiQuery().add("patient_id", QStringLiteral("1"));
    const QJsonArray plans = call(ApiRequest::get("/v1/treatment-plans").withQuery(patient)).value("plans").toArray();
    // Has to stop the test when the list is empty, because plans[0] is read next.
    ASSERT_FALSE(plans.isEmpty());
    const QString planId = QString::number(plans[0].toObject().value("id").toInteger());
    EXPECT_FALSE(call(ApiRequest::get(apiPath({ u"treatment-plans", planId })))
                     .value("plan")
                     .toObject()
                     .value("items")
                     .toArray()
                     .isEmpty());
    EXPECT_FALSE(call(ApiRequest::get("/v1/documents").withQuery(patient)).value("documents").toArray().isEmpty());
    EXPECT_FALSE(call(ApiRequest::get("/v1/patients/1/prescriptions")).value("prescriptions").toArray().isEmpty());
}
