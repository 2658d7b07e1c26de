// Bookings turned into single appointments: what each request carries for one service, a visit of several
// services, a repeated visit and its links, a plan week; and the one sender going on after a failure
// half-way for every kind of booking.

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "domain/appointments/booking_series.h"
#include "domain/appointments/plan_week_series.h"
#include "domain/appointments/series_sender.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

// 14:00 in the clinic (UTC-3) on a Monday.
const QString seriesStart = QStringLiteral("2030-03-04T17:00:00.000Z");

// Keys in extra replace the base value of the same name as a whole, so a case that passes a new
// services list must also pass a matching service_durations list when the lengths matter.
QJsonObject seriesPayload(const QJsonObject& extra = {})
{
    // The base booking is one service of 30 minutes, from 14:00 to 14:30 in the clinic, with no
    // repetition. Changing starts_at through extra leaves ends_at as it stands here.
    QJsonObject payload { { "patient_id", 7 }, { "professional_name", "Dra. Ana Souza" }, { "professional_user_id", 1 },
        { "room", "Consultório 1" }, { "status", "scheduled" }, { "service", "Consulta de avaliação" },
        { "starts_at", seriesStart }, { "ends_at", "2030-03-04T17:30:00.000Z" },
        { "services", QJsonArray { "Consulta de avaliação" } }, { "service_durations", QJsonArray { 30 } },
        { "recurrence", "none" }, { "recurrence_count", 1 } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        payload.insert(it.key(), it.value());
    return payload;
}

// A visit of 30 + 45 + 15 minutes, so its services run 14:00 to 14:30, 14:30 to 15:15 and 15:15 to
// 15:30. The three lists are parallel by index, and the null in the last one stands for a service
// without a professional duration of its own.
QJsonObject seriesThreeServices(const QJsonObject& extra = {})
{
    QJsonObject lists { { "services", QJsonArray { "Consulta de avaliação", "Limpeza (profilaxia)", "Raio X" } },
        { "service_durations", QJsonArray { 30, 45, 15 } },
        { "service_professional_durations", QJsonArray { 20, QJsonValue(), 10 } } };
    // The extra keys go over these lists first and the result goes over the base payload, so a
    // case can override either of them.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        lists.insert(it.key(), it.value());
    return seriesPayload(lists);
}

// The first entry is seriesStart itself and each later one is seven days on, so a count of 4 gives
// 4, 11, 18 and 25 March at 17:00 UTC. The strings keep the millisecond form of seriesStart.
QJsonArray seriesWeeklyDates(int count)
{
    QJsonArray dates;
    for (int i = 0; i < count; ++i)
        dates.append(QDateTime::fromString(seriesStart, Qt::ISODateWithMs).addDays(7 * i).toString(Qt::ISODateWithMs));
    return dates;
}

// Reads a time from a request and shows it at a fixed UTC-3, so the expected texts do not depend
// on the time zone of the machine: 17:00 UTC reads "04/03 14:00". A key that is absent or
// unreadable gives an empty string, which matches none of the literals below.
QString seriesTime(const QJsonObject& body, const char* key)
{
    return QDateTime::fromString(body.value(QLatin1String(key)).toString(), Qt::ISODateWithMs)
        .toOffsetFromUtc(-3 * 3600)
        .toString(QStringLiteral("dd/MM HH:mm"));
}

using SeriesBodies = QList<QJsonObject>;

// One row of the table test: the payload goes through bookingSeries and the sender, and check gets
// the bodies that reached the fake service, in order.
struct SeriesCase
{
    const char* name;
    QJsonObject payload;
    std::function<void(const SeriesBodies&)> check;
};

class AppointmentSeriesTest : public DemoClinicTest
{
protected:
    // The handler captures this and reads the counters at the time of each request, so a test
    // steers it by setting failAt, posts or created after the set-up has run.
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        session();
        // Created ids count up; `failAt` makes that request (1-based) fail once.
        service().replace("POST", "/v1/appointments", [this](const RecordedRequest&) {
            // posts counts every request, refused ones included, while created counts just the
            // successes. With failAt at 5, four ids are handed out and the fifth request gets a
            // 503. Clearing failAt keeps the failure from coming back if a test sets posts to zero
            // again; 0 can never match, because posts is raised before it is compared.
            if (++posts == failAt) {
                failAt = 0;
                return FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível" } }, 503);
            }
            // The id is a JSON number starting at 101. The links between appointments are checked
            // against these numbers, so a test that expects 101 must begin with created at 0.
            return FakeAnswer::json(QJsonObject { { "appointment", QJsonObject { { "id", 100 + ++created } } } }, 201);
        });
    }

    // Requests answered with an error are in this list too, so after one failure and a resend it
    // holds one body more than there are created appointments.
    SeriesBodies sentBodies()
    {
        SeriesBodies bodies;
        for (const RecordedRequest& request : service().requestsTo("POST", "/v1/appointments"))
            bodies.append(request.json().toObject());
        return bodies;
    }

    // The three entries cover a known duration, an entry with no duration and an entry whose label
    // is null. The trailing 30 is the length used when neither the booking nor the entry gives
    // one.
    static AppointmentSeriesCatalog catalog()
    {
        return { { QJsonObject { { "name", "Consulta de avaliação" }, { "duration_minutes", 45 } },
                     QJsonObject { { "label", "Sem duração" } },
                     QJsonObject { { "label", QJsonValue() }, { "name", "Retorno" }, { "duration_minutes", 20 } } },
            30 };
    }

    // Shared between the test body and the POST handler. posts and failAt work together: failAt is
    // compared with the running total of posts, not with the position inside the current series.
    int posts = 0;
    int created = 0;
    int failAt = 0;
};

} // namespace

TEST_F(AppointmentSeriesTest, PayloadsBecomeTheseRequests)
{
    // Besides the shape, this requires the version digit 4 and a variant digit of 8, 9, a or b, so
    // an arbitrary hexadecimal string would not pass.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    // These keys tell the series how to split and repeat the booking. They are used up while it is
    // built and must not travel on in a single appointment's request.
    const auto consumedKeysGone = [](const QJsonObject& body) {
        for (const char* key :
            { "services", "service_durations", "occurrences", "recurrence", "recurrence_count", "recurrence_services",
                "service_plan_items", "service_assignments", "apply_composition_to_recurrence" })
            EXPECT_FALSE(body.contains(QLatin1String(key))) << key;
    };
    // Each row is sent from a clean request list with ids starting again at 101, so the rows do
    // not depend on one another's results.
    const std::vector<SeriesCase> cases {
        { "one service on one date", seriesPayload(),
            [&](const SeriesBodies& sent) {
                // A failed ASSERT leaves just this lambda, which prevents reading past the end of
                // the list while the remaining rows still run.
                ASSERT_EQ(sent.size(), 1);
                EXPECT_EQ(seriesTime(sent[0], "starts_at"), "04/03 14:00");
                EXPECT_EQ(seriesTime(sent[0], "ends_at"), "04/03 14:30");
                EXPECT_EQ(sent[0].value("service"), "Consulta de avaliação");
                // With one service on one date there is nothing to tie together, so the link keys
                // have to be absent altogether, not present with a null value.
                for (const char* key : { "service_group_id", "recurrence_group_id", "primary_appointment_id" })
                    EXPECT_FALSE(sent[0].contains(QLatin1String(key))) << key;
                consumedKeysGone(sent[0]);
            } },
        { "three services back to back, pointing at the first", seriesThreeServices(),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 3);
                EXPECT_EQ(seriesTime(sent[1], "starts_at"), seriesTime(sent[0], "ends_at"));
                // 14:00 plus 30 and 45 minutes is 15:15, and the last 15 minutes end at 15:30. The
                // times follow from the durations, as the payload's own ends_at is 14:30.
                EXPECT_EQ(seriesTime(sent[2], "starts_at"), "04/03 15:15");
                EXPECT_EQ(seriesTime(sent[2], "ends_at"), "04/03 15:30");
                EXPECT_TRUE(uuid.match(sent[0].value("service_group_id").toString()).hasMatch());
                EXPECT_EQ(sent[1].value("service_group_id"), sent[0].value("service_group_id"));
                EXPECT_EQ(sent[2].value("service_group_id"), sent[0].value("service_group_id"));
                // isNull is false for an absent key in a QJsonObject, so this demands an explicit
                // null on the first appointment of the visit.
                EXPECT_TRUE(sent[0].value("primary_appointment_id").isNull());
                // 101 is the id the service gave the first appointment. It is not known when the
                // series is built, so it has to be filled in after that answer and before the next
                // request goes out.
                EXPECT_EQ(sent[1].value("primary_appointment_id"), 101);
                EXPECT_EQ(sent[2].value("primary_appointment_id"), 101);
                EXPECT_EQ(sent[0].value("professional_duration_minutes"), 20);
                // The null entry of the list must arrive as an explicit null and not be replaced
                // by the service's 45 minutes.
                EXPECT_TRUE(sent[1].value("professional_duration_minutes").isNull());
                EXPECT_FALSE(sent[0].contains("recurrence_group_id"));
            } },
        { "three services on four weekly dates",
            seriesThreeServices(
                { { "recurrence", "weekly" }, { "recurrence_count", 4 }, { "occurrences", seriesWeeklyDates(4) } }),
            [&](const SeriesBodies& sent) {
                // Three services on four dates give twelve requests, sent date by date: indexes 0
                // to 2 are the first visit, 3 to 5 the second, and so on.
                ASSERT_EQ(sent.size(), 12);
                QSet<QString> visits;
                for (qsizetype i = 0; i < sent.size(); ++i) {
                    EXPECT_EQ(sent[i].value("recurrence_group_id"), sent[0].value("recurrence_group_id"));
                    visits.insert(sent[i].value("service_group_id").toString());
                    if (i % 3 != 0) {
                        // The added services point at the first one of their own date, not of the
                        // whole series. For i = 7 the visit is 7 / 3 = 2, so the id is 101 + 2 * 3
                        // = 107, which is what request 6 received.
                        EXPECT_EQ(sent[i].value("primary_appointment_id"), 101 + (i / 3) * 3) << i;
                    }
                }
                EXPECT_TRUE(uuid.match(sent[0].value("recurrence_group_id").toString()).hasMatch());
                // Twelve bodies share one recurrence group but give four distinct visit groups,
                // one per date.
                EXPECT_EQ(visits.size(), 4);
                // Index 9 opens the fourth visit, 21 days after 4 March. Index 11 is its third
                // service, 75 minutes later.
                EXPECT_EQ(seriesTime(sent[9], "starts_at"), "25/03 14:00");
                EXPECT_EQ(seriesTime(sent[11], "starts_at"), "25/03 15:15");
            } },
        { "listed dates win over the count",
            seriesPayload({ { "recurrence", "weekly" }, { "recurrence_count", 9 },
                { "occurrences", QJsonArray { seriesStart, "2030-03-20T13:00:00.000Z" } } }),
            [&](const SeriesBodies& sent) {
                // The count of 9 is ignored once dates are listed. The second date is neither a
                // week later nor at the same hour: 13:00 UTC is 10:00 in the clinic.
                ASSERT_EQ(sent.size(), 2);
                EXPECT_EQ(seriesTime(sent[1], "starts_at"), "20/03 10:00");
                EXPECT_EQ(sent[1].value("recurrence_group_id"), sent[0].value("recurrence_group_id"));
            } },
        { "weekly count without listed dates", seriesPayload({ { "recurrence", "weekly" }, { "recurrence_count", 3 } }),
            [&](const SeriesBodies& sent) {
                // Here the dates are worked out from the start: 4, 11 and 18 March. The start
                // itself counts as the first of the three.
                ASSERT_EQ(sent.size(), 3);
                EXPECT_EQ(seriesTime(sent[2], "starts_at"), "18/03 14:00");
            } },
        { "the request answered goes with the first appointment only",
            seriesThreeServices({ { "appointment_request_id", "req-9" }, { "occurrences", seriesWeeklyDates(2) } }),
            [&](const SeriesBodies& sent) {
                // The payload's recurrence is still "none"; the two listed dates are enough to
                // make two visits of three services.
                ASSERT_EQ(sent.size(), 6);
                EXPECT_EQ(sent[0].value("appointment_request_id"), "req-9");
                for (qsizetype i = 1; i < sent.size(); ++i)
                    EXPECT_FALSE(sent[i].contains("appointment_request_id")) << i;
            } },
        { "a plan item on the first date, the plan alone after it",
            seriesPayload({ { "occurrences", seriesWeeklyDates(2) }, { "treatment_plan_item_id", "i1" },
                { "service_plan_items", QJsonArray { QJsonObject { { "plan_id", "p1" }, { "item_id", "i1" } } } },
                { "additional_plan_item_ids", QJsonArray { "i2" } } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 2);
                // The item is tied to the first date alone, while the plan p1, found through
                // service_plan_items, stays on both. The financial status and the plan session
                // flag are not in this payload, so they must come from that link.
                EXPECT_EQ(sent[0].value("treatment_plan_item_id"), "i1");
                EXPECT_FALSE(sent[1].contains("treatment_plan_item_id"));
                for (const QJsonObject& body : sent) {
                    EXPECT_EQ(body.value("treatment_plan_id"), "p1");
                    EXPECT_EQ(body.value("financial_status"), "incluso_plano");
                    EXPECT_EQ(body.value("is_plan_session"), true);
                    EXPECT_EQ(body.value("additional_plan_item_ids"), QJsonArray { "i2" });
                }
            } },
        { "an added service without a plan link loses the plan and the extra items",
            seriesThreeServices(
                { { "financial_status", "incluso_plano" }, { "additional_plan_item_ids", QJsonArray { "i2" } },
                    { "service_plan_items",
                        QJsonArray {
                            QJsonObject { { "plan_id", "p1" }, { "item_id", "i1" } }, QJsonValue(), QJsonValue() } } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 3);
                EXPECT_EQ(sent[0].value("additional_plan_item_ids"), QJsonArray { "i2" });
                // The payload's plan data belongs to the main service. The null entries mean the
                // added services have no plan link, so the extra items and the financial status
                // must be taken off their requests, and is_plan_session is sent as an explicit
                // false.
                EXPECT_FALSE(sent[1].contains("additional_plan_item_ids"));
                EXPECT_FALSE(sent[1].contains("treatment_plan_id"));
                EXPECT_FALSE(sent[1].contains("financial_status"));
                EXPECT_EQ(sent[1].value("is_plan_session"), false);
            } },
        { "each service with its own professional and room",
            seriesThreeServices({ { "service_assignments",
                QJsonArray { QJsonValue(),
                    QJsonObject { { "professional_name", "  Dr. Bruno Lima " }, { "professional_user_id", 2 },
                        { "room", "Consultório 2" } },
                    QJsonObject { { "professional_name", " " }, { "room", QJsonValue() } } } } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 3);
                EXPECT_EQ(sent[0].value("professional_name"), "Dra. Ana Souza");
                EXPECT_EQ(sent[0].value("room"), "Consultório 1");
                // The three entries show the fallbacks: null keeps the booking's professional and
                // room, a given name is trimmed, and a blank name falls back to the booking's
                // professional.
                EXPECT_EQ(sent[1].value("professional_name"), "Dr. Bruno Lima");
                EXPECT_EQ(sent[1].value("professional_user_id"), 2);
                EXPECT_EQ(sent[1].value("room"), "Consultório 2");
                EXPECT_EQ(sent[2].value("professional_name"), "Dra. Ana Souza");
                // Unlike a blank name, a room that is present with null does override: the request
                // carries an explicit null and not the booking's room.
                EXPECT_TRUE(sent[2].value("room").isNull());
            } },
        { "a blank service is dropped with its entries",
            seriesPayload({ { "services", QJsonArray { "Consulta de avaliação", "   ", "Raio X" } },
                { "service_durations", QJsonArray { 30, 90, 15 } },
                { "service_pending_categories", QJsonArray { QJsonValue(), "cat-blank", "cat-x" } } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 2);
                EXPECT_EQ(sent[1].value("service"), "Raio X");
                // The blank service takes its 90 minutes and its category away with it. The last
                // service starts at 14:30 and ends 15 minutes later; had the lists slipped by one,
                // it would end at 16:00 and carry "cat-blank".
                EXPECT_EQ(seriesTime(sent[1], "ends_at"), "04/03 14:45");
                EXPECT_EQ(sent[1].value("pending_category_id"), "cat-x");
                EXPECT_TRUE(sent[0].value("pending_category_id").isNull());
            } },
        { "only the named services repeat, without the visit's supplies",
            seriesThreeServices({ { "occurrences", seriesWeeklyDates(2) },
                { "recurrence_services", QJsonArray { "Raio X" } }, { "apply_composition_to_recurrence", true },
                { "supplies", QJsonArray { QJsonObject { { "id", "s1" } } } } }),
            [&](const SeriesBodies& sent) {
                // The first date has all three services and the second just the named one, hence 3
                // + 1.
                ASSERT_EQ(sent.size(), 4);
                EXPECT_EQ(sent[0].value("supplies").toArray().size(), 1);
                EXPECT_EQ(sent[3].value("service"), "Raio X");
                // On the repeated date the service starts at the visit's own hour, not at 15:15,
                // because the services left out there take no time.
                EXPECT_EQ(seriesTime(sent[3], "starts_at"), "11/03 14:00");
                EXPECT_FALSE(sent[3].contains("supplies"));
            } },
        { "an added service of no minutes takes no time; a main one of none takes the catalogue's",
            seriesPayload({ { "services", QJsonArray { "Consulta de avaliação", "Raio X", "Sem duração", " retorno" } },
                { "service_durations", QJsonArray { 0, 0, QJsonValue() } } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 4);
                // The main service has 0 minutes in the payload, so the catalogue's 45 apply. The
                // next one is an added service, for which 0 is kept as it stands, so it starts and
                // ends at 14:45.
                EXPECT_EQ(seriesTime(sent[0], "ends_at"), "04/03 14:45");
                EXPECT_EQ(seriesTime(sent[1], "starts_at"), "04/03 14:45");
                EXPECT_EQ(seriesTime(sent[1], "ends_at"), "04/03 14:45");
                // Its null duration is not the same as 0: the catalogue is asked, the entry there
                // has no duration either, and the general 30 minutes apply, from 14:45 to 15:15.
                EXPECT_EQ(seriesTime(sent[2], "ends_at"), "04/03 15:15");
                // A catalogue entry with a null label is found by its name.
                EXPECT_EQ(seriesTime(sent[3], "ends_at"), "04/03 15:35");
            } },
        { "the confirmed override, the advance and the price go with the booking they belong to",
            seriesThreeServices({ { "occurrences", seriesWeeklyDates(2) },
                { "confirmed_warnings", QJsonArray { "Consulta (Ana)" } }, { "ignore_conflicts", true },
                { "advance_payment_cents", 5000 }, { "advance_payment_method", "pix" },
                { "original_value_cents", 20000 }, { "discount_cents", 2000 }, { "value_cents", 18000 } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 6);
                // The advance is paid once for the booking, so it goes with the first request
                // alone and the later ones carry explicit nulls.
                EXPECT_EQ(sent[0].value("advance_payment_cents"), 5000);
                // The confirmed slot is the first date's whole visit: its added services keep the override.
                for (qsizetype i = 0; i < 3; ++i) {
                    EXPECT_EQ(sent[i].value("ignore_conflicts"), true) << i;
                    EXPECT_EQ(sent[i].value("confirmed_warnings"), QJsonArray { "Consulta (Ana)" }) << i;
                }
                for (qsizetype i = 3; i < sent.size(); ++i) {
                    EXPECT_FALSE(sent[i].contains("ignore_conflicts")) << i;
                    EXPECT_FALSE(sent[i].contains("confirmed_warnings")) << i;
                }
                for (qsizetype i = 1; i < sent.size(); ++i) {
                    EXPECT_TRUE(sent[i].value("advance_payment_cents").isNull()) << i;
                    EXPECT_TRUE(sent[i].value("advance_payment_method").isNull()) << i;
                }
                // Each date's main service keeps its price; the services added to it do not take it.
                EXPECT_EQ(sent[3].value("discount_cents"), 2000);
                // Index 3 is the main service of the second date. The price applies per date,
                // unlike the advance.
                EXPECT_EQ(sent[3].value("value_cents"), 18000);
                for (const qsizetype added : { 1, 2, 4, 5 }) {
                    EXPECT_FALSE(sent[added].contains("value_cents")) << added;
                    EXPECT_FALSE(sent[added].contains("discount_cents")) << added;
                }
            } },
        { "services added to an existing visit point at it",
            seriesPayload({ { "primary_appointment_id", 55 }, { "services", QJsonArray { "Raio X", "Sem duração" } },
                { "service_durations", QJsonArray { 0, 20 } } }),
            [&](const SeriesBodies& sent) {
                ASSERT_EQ(sent.size(), 2);
                // The visit already exists, so even the first request points at 55, and the id
                // created for it must not become the link for the second.
                EXPECT_EQ(sent[0].value("primary_appointment_id"), 55);
                EXPECT_EQ(sent[1].value("primary_appointment_id"), 55);
                // No service here is the visit's main one, so 0 minutes stays 0 and the catalogue
                // is not asked.
                EXPECT_EQ(seriesTime(sent[0], "ends_at"), "04/03 14:00");
            } },
    };
    for (const SeriesCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Without the reset of the requests and of created, a row would see the bodies and ids of
        // the rows before it. posts may run on, as failAt stays 0 in this test.
        service().clearRequests();
        created = 0;
        // The sender shares the series with its caller, and the progress is kept in that object.
        const std::optional<QString> first = waitForTask(
            sendAppointmentSeries(std::make_shared<AppointmentSeries>(bookingSeries(row.payload, catalog()))));
        EXPECT_TRUE(first.has_value());
        row.check(sentBodies());
    }
}

TEST_F(AppointmentSeriesTest, SendingAgainAfterAFailureCreatesOnlyWhatIsMissing)
{
    const auto series = std::make_shared<AppointmentSeries>(
        bookingSeries(seriesThreeServices({ { "occurrences", seriesWeeklyDates(2) } }), catalog()));
    ASSERT_EQ(series->requestCount(), 6);
    // Requests 1 to 3 are the first visit and 4 is the main service of the second, with id 104.
    // The fifth is the second service of that visit, so the failure falls in the middle of a
    // visit.
    failAt = 5;
    EXPECT_THROW(waitForTask(sendAppointmentSeries(series)), RequestFailure);
    // The failure is passed on to the caller, but the series keeps the four confirmed requests and
    // the first id, which a resumed sending needs.
    EXPECT_EQ(series->sentCount(), 4);
    EXPECT_EQ(series->firstCreatedId(), "101");

    // The same object must be sent again. A series built anew from the payload would start at its
    // first request and book the first four appointments twice.
    const std::optional<QString> first = waitForTask(sendAppointmentSeries(series));
    EXPECT_EQ(first, "101");
    EXPECT_TRUE(series->finished());
    const SeriesBodies sent = sentBodies();
    ASSERT_EQ(sent.size(), 7) << "four created, one failed, the two left";
    // Index 4 is the refused request and 5 its repeat. Comparing whole bodies also proves that the
    // group ids are not drawn again.
    EXPECT_EQ(sent[5], sent[4]) << "the failed request goes again unchanged";
    EXPECT_EQ(sent[5].value("service"), "Limpeza (profilaxia)");
    // The link to 104 was learned before the failure and has to survive it.
    EXPECT_EQ(sent[5].value("primary_appointment_id"), 104);
    EXPECT_EQ(sent[6].value("recurrence_group_id"), sent[0].value("recurrence_group_id"));
    EXPECT_EQ(sent[6].value("service_group_id"), sent[3].value("service_group_id"));
    EXPECT_EQ(created, 6);
}

TEST_F(AppointmentSeriesTest, UnreadableDatesStopBeforeAnythingIsSent)
{
    // The dates are read while the series is built, so the exception comes before there is
    // anything to send. In the second case one bad date is enough to reject the booking, although
    // the first date is valid.
    EXPECT_THROW(bookingSeries(seriesPayload({ { "starts_at", "amanhã" } }), catalog()), PlainFailure);
    EXPECT_THROW(
        bookingSeries(seriesPayload({ { "occurrences", QJsonArray { seriesStart, "x" } } }), catalog()), PlainFailure);
    EXPECT_TRUE(sentBodies().isEmpty());
}

TEST(PlanWeekSeries, SessionsBackToBackInTheWeeksGroupWithoutSeriesKeys)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    const QJsonObject week = QJsonDocument::fromJson(R"({"blocks": [
        {"minutes": 30, "payload": {"service": "A", "is_plan_session": true}},
        {"minutes": 45, "payload": {"service": "B"}}, {"minutes": 30, "payload": {"service": "C"}}]})")
                                 .object();
    const PlanWeekBooking booking { .patientId = "1", .professionalName = "Ana", .room = "" };
    // 14:00 is the clinic's wall time without an offset of its own; the clock's -180 minutes turn
    // it into 17:00 UTC.
    const QDateTime start(QDate(2030, 3, 4), QTime(14, 0));
    const JsonList bodies = planWeekBodies(week, "g-1", booking, start, clock);
    ASSERT_EQ(bodies.size(), 3);
    // Each session starts where the one before ends: 17:00 plus 30 minutes, then plus 45. The last
    // 30 minutes give the end at 18:45 checked below.
    const QStringList starts { "2030-03-04T17:00:00.000Z", "2030-03-04T17:30:00.000Z", "2030-03-04T18:15:00.000Z" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bodies[i]["starts_at"].toString(), starts[i]);
        EXPECT_EQ(bodies[i]["service_group_id"].toString(), QStringLiteral("g-1"));
        // An empty room and a professional id that was not set are left out of the body, not sent
        // as blank values.
        EXPECT_FALSE(bodies[i].contains("room"));
        EXPECT_FALSE(bodies[i].contains("professional_user_id"));
    }
    EXPECT_EQ(bodies[2]["ends_at"].toString(), QStringLiteral("2030-03-04T18:45:00.000Z"));
    EXPECT_TRUE(bodies[0]["is_plan_session"].toBool());
    const JsonList single
        = planWeekBodies(QJsonDocument::fromJson(R"({"blocks": [{}]})").object(), "g", booking, start, clock);
    // A week with one session has nothing to group, so the group id passed in is not used. A block
    // with neither minutes nor payload still gives a body.
    EXPECT_FALSE(single[0].contains("service_group_id"));
    EXPECT_NE(generateUuidV4(), generateUuidV4());
    EXPECT_EQ(QUuid::fromString(generateUuidV4()).version(), QUuid::Random);

    // Here the group id is drawn by planWeekSeries itself. All the sessions form a single visit,
    // so they share that id and are sent one after the other.
    const AppointmentSeries series = planWeekSeries(week, booking, start, clock);
    ASSERT_EQ(series.visits().size(), 1);
    EXPECT_EQ(series.requestCount(), 3);
    // With this flag off the sender does not write the first created id into the later requests.
    EXPECT_FALSE(series.visits()[0].laterPointAtFirst) << "plan sessions are tied by their group only";
    const QString group = series.visits()[0].requests[0].value("service_group_id").toString();
    EXPECT_EQ(QUuid::fromString(group).version(), QUuid::Random);
    for (const QJsonObject& body : series.visits()[0].requests) {
        EXPECT_EQ(body.value("service_group_id").toString(), group);
        for (const char* key : { "recurrence", "recurrence_group_id", "occurrences", "primary_appointment_id" })
            EXPECT_FALSE(body.contains(QLatin1String(key))) << key;
    }
}

// The one sender, whatever made the series: the request that failed goes again unchanged, what was
// created is not created again, and every id drawn for the series stays.
TEST_F(AppointmentSeriesTest, EveryKindOfBookingResumesAfterAFailureWithoutDuplicates)
{
    // The clock and the week are declared outside the rows because the plan row captures them by
    // reference and uses them when make is called in the loop.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    const QJsonObject week = QJsonDocument::fromJson(R"({"blocks": [
        {"minutes": 30, "payload": {"service": "A"}}, {"minutes": 45, "payload": {"service": "B"}},
        {"minutes": 30, "payload": {"service": "C"}}]})")
                                 .object();
    // make builds a new series when the row runs; failAt is the 1-based number of the request to
    // refuse.
    struct Row
    {
        const char* name;
        std::function<AppointmentSeries()> make;
        int failAt;
        std::function<void(const SeriesBodies&)> check;
    };
    const std::vector<Row> rows {
        { "the form's repeated visit",
            [] {
                return bookingSeries(seriesThreeServices({ { "occurrences", seriesWeeklyDates(2) } }), catalog());
            },
            5,
            [](const SeriesBodies& sent) {
                // The last body is the sixth request of the series, at the end of the second
                // visit. It still needs the group drawn at the start and the id 104 received
                // before the failure.
                EXPECT_EQ(sent.back().value("recurrence_group_id"), sent[0].value("recurrence_group_id"));
                EXPECT_EQ(sent.back().value("primary_appointment_id"), 104);
            } },
        { "a freed slot booked from the waiting list",
            [] { return waitingListSeries(seriesThreeServices(), QStringLiteral("req-3"), catalog()); }, 2,
            [](const SeriesBodies& sent) {
                // The second request is refused, so the bodies are: first, second, second again,
                // third. The waiting list request is answered by the first appointment and must
                // not be attached again when sending resumes.
                EXPECT_EQ(sent[0].value("appointment_request_id"), "req-3");
                for (qsizetype i = 1; i < sent.size(); ++i)
                    EXPECT_FALSE(sent[i].contains("appointment_request_id")) << i;
                EXPECT_EQ(sent[2].value("primary_appointment_id"), 101);
                EXPECT_EQ(sent[3].value("service_group_id"), sent[0].value("service_group_id"));
            } },
        { "a week of a plan",
            [&] {
                return planWeekSeries(week, { .patientId = "1", .professionalName = "Ana" },
                    QDateTime(QDate(2030, 3, 4), QTime(14, 0)), clock);
            },
            2,
            [](const SeriesBodies& sent) {
                // The order is A, B refused, B again, C, so index 3 is the last session and index
                // 2 the repeat.
                EXPECT_EQ(sent[3].value("service_group_id"), sent[0].value("service_group_id"));
                EXPECT_EQ(sent[3].value("service"), "C");
                EXPECT_FALSE(sent[2].contains("primary_appointment_id"));
            } },
        { "activities added to a stored visit",
            [] {
                return additionalServicesSeries(seriesPayload({ { "primary_appointment_id", 55 },
                                                    { "services", QJsonArray { "Raio X", "Limpeza" } },
                                                    { "service_durations", QJsonArray { 0, 20 } } }),
                    catalog());
            },
            2,
            [](const SeriesBodies& sent) {
                // The loop also covers the refused body and its repeat: the stored visit's id must
                // hold through the resumption.
                for (const QJsonObject& body : sent)
                    EXPECT_EQ(body.value("primary_appointment_id"), 55);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service().clearRequests();
        // failAt is compared with posts, so posts must start at zero for each row. The first row
        // ends with 7 posts, after which a failAt of 2 would never be reached.
        posts = 0;
        created = 0;
        const auto series = std::make_shared<AppointmentSeries>(row.make());
        const int total = series->requestCount();
        failAt = row.failAt;
        EXPECT_THROW(waitForTask(sendAppointmentSeries(series)), RequestFailure);
        EXPECT_EQ(series->sentCount(), row.failAt - 1);
        waitForTask(sendAppointmentSeries(series));
        EXPECT_TRUE(series->finished());
        const SeriesBodies sent = sentBodies();
        ASSERT_EQ(sent.size(), total + 1) << "each request once, and the failed one again";
        // The request numbered failAt lies at index failAt - 1, and its repeat comes directly
        // after it.
        EXPECT_EQ(sent[row.failAt], sent[row.failAt - 1]) << "the failed request goes again unchanged";
        EXPECT_EQ(created, total);
        row.check(sent);
    }
    // The base payload has no primary_appointment_id, and without it there is no visit to attach
    // the activities to, so building the series is refused.
    EXPECT_THROW(additionalServicesSeries(seriesPayload(), catalog()), PlainFailure)
        << "added activities must name their visit";
}

// An occurrence whose answer is lost after the service booked it: the series says how many are confirmed and
// that the next may exist, and sending again under each occurrence's own key books none of them twice.
TEST_F(AppointmentSeriesTest, ALostAnswerIsSentAgainUnderItsKeyAndBooksNothingTwice)
{
    // loseAt is the 1-based request whose answer is spoiled, and fault is the way it is spoiled.
    // Unlike failAt in the fixture, the appointment is created all the same.
    struct Case
    {
        const char* name;
        int loseAt;
        FakeFault::Kind fault;
    };
    const Case cases[] = {
        { "the first answer cut", 1, FakeFault::Kind::truncatedJson },
        { "the third connection closed", 3, FakeFault::Kind::dropAfterWork },
        { "the last body cut", 4, FakeFault::Kind::cutBody },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        posts = 0;
        created = 0;
        // This takes the place of the fixture's handler, since a 503 would mean nothing was
        // booked. The fault is set while the request is being handled, so it hits that request's
        // own answer, and created still goes up.
        service().replace("POST", "/v1/appointments", [this, c](const RecordedRequest&) {
            if (++posts == c.loseAt)
                service().injectFault("POST", "/v1/appointments", { c.fault });
            return FakeAnswer::json(QJsonObject { { "appointment", QJsonObject { { "id", 100 + ++created } } } }, 201);
        });
        const auto series = std::make_shared<AppointmentSeries>(bookingSeries(
            seriesPayload(
                { { "recurrence", "weekly" }, { "recurrence_count", 4 }, { "occurrences", seriesWeeklyDates(4) } }),
            catalog()));
        ASSERT_EQ(series->requestCount(), 4);
        // The exception is kept because both the check of its kind and the message for the user
        // need it.
        std::exception_ptr error;
        try {
            waitForTask(sendAppointmentSeries(series));
        } catch (...) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error);
        EXPECT_TRUE(isOutcomeUnknown(error));
        // The two counts differ by one on purpose. With the third answer lost, two appointments
        // are confirmed but three exist.
        EXPECT_EQ(series->sentCount(), c.loseAt - 1);
        EXPECT_EQ(created, c.loseAt);
        const QString message = partialSeriesMessage(*series, error);
        // For a loss at 3 the text must begin with "2 de 4". When the first answer is lost nothing
        // is confirmed yet, so a text that tells the user to book again is accepted instead.
        EXPECT_TRUE(message.startsWith(QStringLiteral("%1 de 4 agendamentos estão confirmados").arg(c.loseAt - 1))
            || (c.loseAt == 1 && message.contains(u"Agendar de novo")))
            << message.toStdString();
        // The appointment may well exist, so the text must not say that it could not be saved.
        EXPECT_FALSE(message.contains(u"Não foi possível salvar"));

        // The first id is 101 even when the first answer was the lost one: the repeat gets the
        // appointment already booked, not a new one numbered 102.
        EXPECT_EQ(waitForTask(sendAppointmentSeries(series)), "101");
        EXPECT_TRUE(series->finished());
        // Five requests arrive but the handler runs four times, because the fake service
        // recognises the repeated key and does not book again.
        EXPECT_EQ(created, 4) << "every occurrence booked once";
        const std::vector<RecordedRequest> sent = service().requestsTo("POST", "/v1/appointments");
        ASSERT_EQ(sent.size(), 5u);
        QSet<QByteArray> keys;
        for (const RecordedRequest& request : sent)
            keys.insert(request.header("Idempotency-Key"));
        // Four keys over five requests: one per occurrence, with a single key used twice.
        EXPECT_EQ(keys.size(), 4);
        // The key belongs to the occurrence and not to the attempt. A new key on the repeat would
        // have it booked a second time.
        EXPECT_EQ(sent[c.loseAt].header("Idempotency-Key"), sent[c.loseAt - 1].header("Idempotency-Key"));
    }
}
