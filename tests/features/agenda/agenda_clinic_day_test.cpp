// The clinic's day around its midnight. The demo clinic runs at UTC−3, so from 21:00 to midnight there the
// UTC day is already the next one. Whatever the hour, the agenda opens on the clinic's day and finds the
// demo week the clinic lives in, and the service's birthdays of the day are the clinic's.

#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/agenda/screens/agenda_screen.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

struct AgendaClinicDay
{
    const char* name;
    QDateTime instant;
    QDate day; // the clinic's
};

void PrintTo(const AgendaClinicDay& c, std::ostream* out) { *out << c.name; }

QDateTime agendaClinicDayUtc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDate agendaClinicDayOf(const QJsonObject& appointment)
{
    return QDateTime::fromString(appointment.value(u"starts_at").toString(), Qt::ISODate)
        .toOffsetFromUtc(-3 * 3600)
        .date();
}

class AgendaClinicDayTest : public ScreenTest, public ::testing::WithParamInterface<AgendaClinicDay>
{
protected:
    QDateTime startInstant() const override { return GetParam().instant; }

    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
    }

    ManualClock clock;
};

} // namespace

TEST_P(AgendaClinicDayTest, OpensOnTheClinicsDayWithTheDemoWeekAndItsBirthdays)
{
    const QDate day = GetParam().day;
    session();
    auto* screen = show(new AgendaScreen({}));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); }));

    const auto asked = service().requestsTo("GET", "/v1/appointments");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().queryValue("view"), "day");
    EXPECT_EQ(asked.front().queryValue("date"), day.toString(Qt::ISODate));
    EXPECT_TRUE(shows(&window(), day.toString("dd/MM/yy")));
    // The demo books Monday to Saturday of the clinic's week: the day shown has its own appointments.
    ASSERT_FALSE(screen->state().appointments().isEmpty());
    for (const QJsonObject& appointment : screen->state().appointments())
        EXPECT_EQ(agendaClinicDayOf(appointment), day) << appointment.value(u"id").toInt();

    // The service's birthdays of the day are the clinic's: the demo's José Carlos was born on this very day,
    // Pedro Henrique the day before.
    QStringList birthdaysToday;
    for (const QJsonObject& patient : waitForTask(api().patients().getPatientBirthdays(day.month()))) {
        const QDate born = QDate::fromString(patient.value(u"birth_date").toString(), Qt::ISODate);
        const QString name = patient.value(u"full_name").toString();
        EXPECT_EQ(patient.value(u"is_today").toBool(), born.day() == day.day()) << name.toStdString();
        if (patient.value(u"is_today").toBool())
            birthdaysToday.append(name);
    }
    EXPECT_TRUE(birthdaysToday.contains(QStringLiteral("José Carlos Pereira")))
        << birthdaysToday.join(", ").toStdString();
    EXPECT_FALSE(birthdaysToday.contains(QStringLiteral("Pedro Henrique Gonçalves")));

    // Each appointment says whether its patient's birthday is the clinic's day or falls in its week.
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    QHash<QString, QDate> births;
    for (const int month : { sunday.month(), sunday.addDays(6).month() }) {
        for (const QJsonObject& patient : waitForTask(api().patients().getPatientBirthdays(month)))
            births.insert(patient.value(u"full_name").toString(),
                QDate::fromString(patient.value(u"birth_date").toString(), Qt::ISODate));
    }
    for (const QJsonObject& appointment : screen->state().appointments()) {
        const QString name = appointment.value(u"patient_name").toString();
        if (!births.contains(name))
            continue; // an inactive patient, whom the birthdays list leaves out
        QString expected;
        for (int offset = 0; offset < 7; ++offset) {
            const QDate shown = sunday.addDays(offset);
            if (shown.month() == births[name].month() && shown.day() == births[name].day())
                expected = shown == day ? QStringLiteral("today") : QStringLiteral("week");
        }
        EXPECT_EQ(appointment.value(u"patient_birthday").toString(), expected) << name.toStdString();
    }

    // The overdue alert of each patient agrees with the patient's own financial summary.
    QSet<QString> summed;
    for (const QJsonObject& appointment : screen->state().appointments()) {
        const QString patient = appointment.value(u"patient_id").toVariant().toString();
        if (patient.isEmpty() || summed.contains(patient))
            continue;
        summed.insert(patient);
        const QJsonObject summary = waitForTask(api().patientRecords().getPatientFinancialSummary(patient));
        EXPECT_EQ(appointment.value(u"patient_has_overdue"), summary.value(u"has_overdue_installments"))
            << patient.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AroundTheClinicsMidnight, AgendaClinicDayTest,
    ::testing::Values(
        AgendaClinicDay { "wednesdayAfternoon", agendaClinicDayUtc(2026, 12, 16, 17, 0), QDate(2026, 12, 16) },
        AgendaClinicDay { "before21h", agendaClinicDayUtc(2026, 12, 16, 23, 59, 59), QDate(2026, 12, 16) },
        AgendaClinicDay { "at21hTheUtcDayTurns", agendaClinicDayUtc(2026, 12, 17, 0, 0), QDate(2026, 12, 16) },
        AgendaClinicDay { "lastSecond", agendaClinicDayUtc(2026, 12, 17, 2, 59, 59), QDate(2026, 12, 16) },
        AgendaClinicDay { "midnight", agendaClinicDayUtc(2026, 12, 17, 3, 0), QDate(2026, 12, 17) },
        AgendaClinicDay { "saturdayNightSundayInUtc", agendaClinicDayUtc(2026, 12, 20, 1, 30), QDate(2026, 12, 19) },
        AgendaClinicDay { "newYearsEve", agendaClinicDayUtc(2027, 1, 1, 2, 30), QDate(2026, 12, 31) }),
    [](const ::testing::TestParamInfo<AgendaClinicDay>& info) { return std::string(info.param.name); });
