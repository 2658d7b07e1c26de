// Alerts read from an appointment, the waiting time and the plan's final-stretch rules.

#include "core/time/clinic_clock.h"
#include "domain/appointments/waiting_time.h"
#include "features/agenda/models/appointment_alerts.h"
#include "features/agenda/models/plan_final_stretch.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that does not parse gives an empty object here, not an error, so a typo in a JSON literal
// would look like an appointment without fields.
QJsonObject alertsJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Titles keep the order of the items, so comparing this list with an expected one checks order and
// count as well as wording.
QStringList alertTitles(const AppointmentAlerts& alerts)
{
    QStringList titles;
    for (const AppointmentAlertItem& item : alerts.items())
        titles.append(item.title);
    return titles;
}

} // namespace

TEST(AppointmentAlerts, OnlyRealFlagsRaiseAlertsInTheirOrder)
{
    EXPECT_TRUE(AppointmentAlerts::fromAppointment({}).isEmpty());
    // A flag has to be the JSON boolean true: neither the string "true" nor the number 1 is
    // converted.
    EXPECT_TRUE(AppointmentAlerts::fromAppointment(alertsJson(R"({"patient_has_overdue":"true"})")).isEmpty());
    EXPECT_TRUE(AppointmentAlerts::fromAppointment(alertsJson(R"({"patient_has_overdue":1})")).isEmpty());

    // The keys are written in the reverse of the expected order, and sorting them by name would
    // not give it either, so the order must come from the alert rules.
    const auto several = AppointmentAlerts::fromAppointment(
        alertsJson(R"({"patient_has_partial_exam":true,"patient_has_pending_form":true,"patient_has_overdue":true})"));
    EXPECT_EQ(alertTitles(several),
        QStringList({ "Parcela vencida", QString::fromUtf8("Formulário pendente"), "Exame com resultado parcial" }));
    EXPECT_EQ(
        several.tooltip(), QString::fromUtf8("Parcela vencida · Formulário pendente · Exame com resultado parcial"));

    // Four entries shrink to two names: the blank one and the number 5 are dropped, and "Peeling "
    // loses its trailing space. The tooltip and the detail must both use this cleaned list.
    const auto adrift
        = AppointmentAlerts::fromAppointment(alertsJson(R"({"patient_adrift_services":["Botox"," ",5,"Peeling "]})"));
    EXPECT_TRUE(adrift.adrift());
    EXPECT_EQ(adrift.tooltip(), QString::fromUtf8("Paciente à deriva (Botox, Peeling)"));
    EXPECT_EQ(adrift.items()[0].detail, QString::fromUtf8("Tem sessão vendida sem nada marcado: Botox, Peeling."));
}

TEST(AppointmentAlerts, FinalStretchReplacesTheLastPlanSession)
{
    EXPECT_EQ(alertTitles(AppointmentAlerts::fromAppointment(alertsJson(R"({"is_last_plan_session":true})"))),
        QStringList({ QString::fromUtf8("Último agendamento do plano") }));
    // The last-session flag is still set here, yet one item is expected, because the stretch takes
    // its place. The stray 7 in the array is not an object and is skipped.
    const auto stretch = AppointmentAlerts::fromAppointment(alertsJson(
        R"({"is_last_plan_session":true,"plan_final_stretch":[{"activity":"Pilates","n":9,"total":10,"left":1},7]})"));
    // An assertion that ends the test is used because the lines below index the first item.
    ASSERT_EQ(stretch.items().size(), 1);
    EXPECT_EQ(stretch.items()[0].title, u"Reta final do plano");
    EXPECT_EQ(stretch.items()[0].detail, u"Pilates 9/10: falta 1 depois desta");
    // With no activity name the detail falls back to "Atividade", and the end-of-plan flag changes
    // both the title and the text after the count.
    const auto last = AppointmentAlerts::fromAppointment(
        alertsJson(R"({"plan_final_stretch":[{"n":10,"total":10,"last_of_plan":true}]})"));
    EXPECT_EQ(last.items()[0].title, QString::fromUtf8("Última sessão do plano"));
    EXPECT_EQ(last.items()[0].detail, u"Atividade 10/10: fim do plano");
}

// Each 900 ms way eases in and out: slow near full and near faint, halfway at a quarter of the round trip.
TEST(AppointmentAlerts, ThePulseEasesEachWayOnItsOwn)
{
    // Positions are fractions of the whole round trip, so 0.5 is the faintest point. The 0.675 at
    // both quarters is the middle of 1.0 and 0.35.
    const struct
    {
        double roundTrip;
        double opacity;
    } cases[] = { { 0.0, 1.0 }, { 0.25, 0.675 }, { 0.5, 0.35 }, { 0.75, 0.675 }, { 1.0, 1.0 } };
    for (const auto& each : cases)
        EXPECT_NEAR(alertPulseOpacity(each.roundTrip), each.opacity, 1e-6) << each.roundTrip;
    // A straight-line fade would pass the table above, so these three checks test the curve: at
    // 0.02 it would already be down to 0.974, and at 0.48 or 0.52 it would stand at 0.376.
    EXPECT_GT(alertPulseOpacity(0.02), 0.99) << "the fading starts slowly";
    EXPECT_LT(alertPulseOpacity(0.48), 0.36) << "and slows down again before the faintest";
    EXPECT_LT(alertPulseOpacity(0.52), 0.36) << "the way back starts slowly too";
}

TEST(WaitingTime, ElapsedTextsColoursAndStart)
{
    // The rows sit on both sides of each limit: the colour changes at exactly 900 and 1800
    // seconds, and the text gains an unpadded hour at 3600. A negative wait shows as zero; 3725
    // seconds is 1 h, 2 min and 5 s.
    const struct
    {
        qint64 seconds;
        const char* text;
        QRgb color;
    } cases[] = {
        { -20, "00:00", 0xFF14B8A6 },
        { 0, "00:00", 0xFF14B8A6 },
        { 75, "01:15", 0xFF14B8A6 },
        { 899, "14:59", 0xFF14B8A6 },
        { 900, "15:00", 0xFFF59E0B },
        { 1799, "29:59", 0xFFF59E0B },
        { 1800, "30:00", 0xFFEF4444 },
        { 3599, "59:59", 0xFFEF4444 },
        { 3600, "1:00:00", 0xFFEF4444 },
        { 3725, "1:02:05", 0xFFEF4444 },
        { 36000, "10:00:00", 0xFFEF4444 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waitingElapsedText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(waitingElapsedColor(c.seconds), c.color) << c.seconds;
    }
    const QDateTime now(QDate(2024, 3, 14), QTime(12, 0), Qt::UTC);
    // The elapsed count wins over the start instant, which would give 3600 seconds, and its
    // fraction is cut: 90.7 counts as 90.
    EXPECT_EQ(waitingSinceFrom(
                  alertsJson(R"({"waiting_elapsed_seconds":90.7,"waiting_started_at":"2024-03-14T11:00:00Z"})"), now),
        now.addSecs(-90));
    EXPECT_EQ(
        waitingSinceFrom(alertsJson(R"({"waiting_started_at":"2024-03-14T11:00:00Z"})"), now), now.addSecs(-3600));
    // A count of seconds past the 64-bit range is no count: the start instant is read instead.
    EXPECT_EQ(waitingSinceFrom(
                  alertsJson(R"({"waiting_elapsed_seconds":1e300,"waiting_started_at":"2024-03-14T11:00:00Z"})"), now),
        now.addSecs(-3600));
    // An empty, unreadable or absent start gives no value, so the caller can tell "not waiting"
    // from a wait of zero.
    EXPECT_FALSE(waitingSinceFrom(alertsJson(R"({"waiting_started_at":""})"), now));
    EXPECT_FALSE(waitingSinceFrom(alertsJson(R"({"waiting_started_at":"ontem"})"), now));
    EXPECT_FALSE(waitingSinceFrom({}, now));
}

TEST(PlanFinalStretch, StatusDatesAndTheRowsToShow)
{
    // The end of the plan outranks the end of the activity, which outranks the count. The count is
    // cut to a whole number, so 2.7 reads as 2, takes the singular at 1, and becomes 0 when absent
    // or too large.
    const struct
    {
        const char* row;
        const char* status;
    } cases[] = {
        { R"({"last_of_plan":true,"last_of_activity":true})", "Fim do plano" },
        { R"({"last_of_activity":true})", "Última sessão" },
        { R"({"left":1})", "Falta 1 depois desta" },
        { R"({"left":3})", "Faltam 3 depois desta" },
        { R"({"left":2.7})", "Faltam 2 depois desta" },
        { R"({"left":1e300})", "Faltam 0 depois desta" },
        { R"({})", "Faltam 0 depois desta" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanFinalStretch::status(alertsJson(c.row)), QString::fromUtf8(c.status)) << c.row;

    ClinicClock clock;
    // Three hours behind UTC, so 12:30Z must be shown as 09:30.
    clock.setOffsetMinutes(-180);
    EXPECT_FALSE(PlanFinalStretch::when({}, clock));
    EXPECT_EQ(
        PlanFinalStretch::when(alertsJson(R"({"starts_at":"2026-03-05T12:30:00Z"})"), clock), u"qui. 05/03 09:30");
    // This is the form in which the pop-up test below passes the day of the last showing.
    EXPECT_EQ(PlanFinalStretch::dayKey(QDate(2026, 3, 5)), u"2026-03-05");

    // The second row repeats the plan and activity of the first and is dropped. The fourth repeats
    // them too but stays because it ends the plan, so 1, 3 and 4 remain.
    const JsonList rows { alertsJson(R"({"treatment_plan_id":1,"activity":"Fisioterapia","n":1})"),
        alertsJson(R"({"treatment_plan_id":1,"activity":"Fisioterapia","n":2})"),
        alertsJson(R"({"treatment_plan_id":1,"activity":"Pilates","n":3})"),
        alertsJson(R"({"treatment_plan_id":1,"activity":"Fisioterapia","n":4,"last_of_plan":true})") };
    QList<int> kept;
    for (const QJsonObject& row : PlanFinalStretch::nearestPerActivity(rows))
        kept.append(row.value("n").toInt());
    EXPECT_EQ(kept, QList<int>({ 1, 3, 4 }));
}

TEST(PlanFinalStretch, PopUpOncePerDayUnlessALastSessionFallsThisWeek)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // Wednesday 4 March 2026, clinic time.
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);
    // All three lists are read against the same Wednesday: 8 March is the Sunday that closes its
    // week, and 9 March is the Monday after.
    const JsonList plain { alertsJson(R"({"starts_at":"2026-03-08T12:00:00Z","left":2})") };
    const JsonList lastOnSunday { alertsJson(R"({"starts_at":"2026-03-08T12:00:00Z","last_of_activity":true})") };
    const JsonList lastNextWeek { alertsJson(R"({"starts_at":"2026-03-09T12:00:00Z","last_of_activity":true})") };
    // Without rows there is nothing to show, even when no earlier showing is recorded.
    EXPECT_FALSE(PlanFinalStretch::shouldPop({}, std::nullopt, now, clock));
    EXPECT_TRUE(PlanFinalStretch::shouldPop(plain, std::nullopt, now, clock));
    // The stored day equals today's clinic day, so ordinary rows do not pop up again.
    EXPECT_FALSE(PlanFinalStretch::shouldPop(plain, QStringLiteral("2026-03-04"), now, clock));
    // A last session this week overrides the once-a-day rule. The next case is just five days
    // ahead and does not, so the limit is the calendar week, not a span of seven days.
    EXPECT_TRUE(PlanFinalStretch::shouldPop(lastOnSunday, QStringLiteral("2026-03-04"), now, clock));
    EXPECT_FALSE(PlanFinalStretch::shouldPop(lastNextWeek, QStringLiteral("2026-03-04"), now, clock));
}
