// Widget-free agenda rules: status vocabulary and colours, the day's slots and their widening, recurrence
// dates and the holiday table.

#include "core/time/clinic_clock.h"
#include "domain/appointments/agenda_schedule.h"
#include "domain/appointments/appointment_recurrence.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/models/br_holidays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QJsonObject arithmeticJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// A clinic three hours behind UTC.
struct ArithmeticClock
{
    ClinicClock clock;
    ArithmeticClock() { clock.setOffsetMinutes(-180); }
};

QJsonObject arithmeticSpan(const char* start, const char* end = nullptr)
{
    QJsonObject record { { "starts_at", QString::fromLatin1(start) } };
    if (end)
        record.insert("ends_at", QString::fromLatin1(end));
    return record;
}

QDateTime arithmeticAt(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

} // namespace

TEST(AgendaStatus, LabelsAndColoursOfEveryCodeAndOfUnknownOnes)
{
    const struct
    {
        std::optional<QString> code;
        const char* label;
        const char* shortLabel;
        QRgb color;
    } cases[] = {
        { std::nullopt, "Agendado", "Agendado", 0xFF3B82F6 },
        { QString(), "Agendado", "Agendado", 0xFF3B82F6 },
        { QStringLiteral("Confirmed"), "Agendado", "Agendado", 0xFF3B82F6 },
        { QStringLiteral("confirmed"), "Confirmado", "Confirmado", 0xFF22C55E },
        { QStringLiteral("waiting"), "Aguardando atendimento", "Aguardando", 0xFF14B8A6 },
        { QStringLiteral("in_progress"), "Em atendimento", "Em atend.", 0xFFF59E0B },
        { QStringLiteral("completed"), "Realizado", "Realizado", 0xFF8B5CF6 },
        { QStringLiteral("cancelled"), "Cancelado", "Cancelado", 0xFFEF4444 },
        { QStringLiteral("no_show"), "Faltou", "Faltou", 0xFF6B7280 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agendaStatusLabel(c.code), QString::fromUtf8(c.label)) << c.code.value_or("none").toStdString();
        EXPECT_EQ(agendaStatusShortLabel(c.code), QString::fromUtf8(c.shortLabel));
        EXPECT_EQ(agendaStatusColor(c.code), c.color);
    }
    const auto& options = agendaStatusOptions();
    ASSERT_EQ(options.size(), 8);
    EXPECT_FALSE(options[0].code.has_value());
    EXPECT_EQ(options[0].label, u"Todos status");
    EXPECT_EQ(options[7].code, u"no_show");
}

TEST(AgendaStatus, ColourTextsParseStrictly)
{
    const struct
    {
        std::optional<QString> text;
        std::optional<QRgb> color;
    } cases[] = {
        { QStringLiteral("#22c55e"), 0xFF22C55E },
        { QStringLiteral("22C55E"), 0xFF22C55E },
        { QStringLiteral("2#2c55e"), 0xFF22C55E },
        { QStringLiteral("#22c55"), std::nullopt },
        { QStringLiteral("#FF22c55e"), std::nullopt },
        { QStringLiteral("#zzzzzz"), std::nullopt },
        { QString(), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        const auto parsed = agendaColorFromHex(c.text);
        ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.text.value_or("none").toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->rgba(), *c.color);
        }
    }
}

TEST(AgendaStatus, CardAccentPrefersOwnColourThenServiceThenRoom)
{
    const AgendaColorTable rooms { { QStringLiteral("Sala 1"), QStringLiteral("#0000FF") } };
    const AgendaColorTable services { { QStringLiteral("limpeza de pele"), QStringLiteral("#00FF00") } };
    const auto accent = [&](const char* json) {
        const auto color = appointmentCardColor(arithmeticJson(json), rooms, services);
        return color ? std::optional(color->rgba()) : std::nullopt;
    };
    EXPECT_EQ(accent(R"({"color":"#FF0000","service":"Limpeza de pele","room":"Sala 1"})"), 0xFFFF0000);
    EXPECT_EQ(accent(R"({"color":"bad","service":"  Limpeza de PELE ","room":"Sala 1"})"), 0xFF00FF00);
    EXPECT_EQ(accent(R"({"service":"Outro","room":"Sala 1"})"), 0xFF0000FF);
    EXPECT_EQ(accent(R"({"service":"Outro","room":"sala 1"})"), std::nullopt);
}

TEST(AgendaStatus, BlockLabelsAndServiceTexts)
{
    const JsonList members { arithmeticJson(R"({"name":"Ana Souza","display_name":"Dra. Ana"})") };
    EXPECT_EQ(agendaBlockLabel({}, members), u"Bloqueado");
    EXPECT_EQ(agendaBlockLabel(arithmeticJson(R"({"reason":" Almoço ","room":"Sala 2"})"), members),
        QString::fromUtf8("Almoço · Sala 2"));
    EXPECT_EQ(agendaBlockLabel(arithmeticJson(R"({"professional_name":"Ana Souza","room":"Sala 2"})"), members),
        QString::fromUtf8("Bloqueado · Dra. Ana"));
    EXPECT_EQ(
        appointmentServiceLabel(arithmeticJson(R"({"service":"  Botox ","plan_stock_labels":["Frasco 1"," ",3]})")),
        QString::fromUtf8("Botox · Frasco 1 · 3"));
    EXPECT_EQ(appointmentServiceLabel({}), QString());
    EXPECT_EQ(appointmentServiceLabel({}, QStringLiteral("—")), QString::fromUtf8("—"));
}

TEST(AgendaSchedule, SlotsAndTheWindowCoveringTheRecords)
{
    const ArithmeticClock fixture;
    const AgendaScheduleSettings defaults;
    const QList<QTime> slotTimes = buildAgendaTimeSlots(defaults);
    ASSERT_EQ(slotTimes.size(), 26);
    EXPECT_EQ(slotTimes.front(), QTime(7, 0));
    EXPECT_EQ(slotTimes.back(), QTime(19, 30));
    EXPECT_TRUE(buildAgendaTimeSlots({ 600, 600, 30 }).isEmpty());
    EXPECT_EQ(buildAgendaTimeSlots({ 600, 603, 0 }).size(), 3);

    const struct
    {
        const char* name;
        AgendaScheduleSettings settings;
        QJsonObject record;
        AgendaScheduleSettings expected;
    } cases[] = {
        { "nothing to widen", defaults, {}, defaults },
        { "early start", defaults, arithmeticSpan("2024-03-14T06:40:00-03:00", "2024-03-14T07:20:00-03:00"),
            { 390, 1200, 30 } },
        { "late end", defaults, arithmeticSpan("2024-03-14T19:50:00-03:00", "2024-03-14T20:10:00-03:00"),
            { 420, 1230, 30 } },
        { "past midnight", defaults, arithmeticSpan("2024-03-14T23:30:00-03:00", "2024-03-15T00:30:00-03:00"),
            { 420, 1440, 30 } },
        { "no end", defaults, arithmeticSpan("2024-03-14T19:50:00-03:00"), { 420, 1230, 30 } },
        { "unreadable start", defaults, arithmeticSpan("amanhã", "2024-03-14T22:00:00-03:00"), defaults },
        { "other offset", defaults, arithmeticSpan("2024-03-14T09:40:00Z", "2024-03-14T10:20:00Z"), { 390, 1200, 30 } },
        { "interval 45 to midnight", { 420, 1200, 45 },
            arithmeticSpan("2024-03-14T22:00:00-03:00", "2024-03-15T00:00:00-03:00"), { 420, 1425, 45 } },
    };
    for (const auto& c : cases) {
        const JsonList records = c.record.isEmpty() ? JsonList {} : JsonList { c.record };
        EXPECT_EQ(agendaScheduleCovering(c.settings, records, fixture.clock), c.expected) << c.name;
    }
}

TEST(AgendaSchedule, RoomsAreMergedDistinctAndSortedByCodeUnit)
{
    const QList<QJsonValue> fromAppointments { QStringLiteral("Sala 2"), QString(), QJsonValue(),
        QStringLiteral("Sala 1"), QStringLiteral("Sala 10") };
    EXPECT_EQ(mergeRooms(fromAppointments, { QStringLiteral("Sala 3"), QStringLiteral("Sala 2") }),
        QStringList({ "Sala 1", "Sala 10", "Sala 2", "Sala 3" }));
}

TEST(AgendaRecurrence, OccurrenceTables)
{
    const struct
    {
        const char* name;
        const char* kind;
        int count;
        const char* start;
        int interval;
        std::optional<int> weekday;
        QStringList expected;
    } cases[] = {
        { "none ignores the count", "none", 10, "2024-01-10T09:00:00", 21, {}, { "2024-01-10T09:00:00" } },
        { "count 0 gives the start", "weekly", 0, "2024-01-10T09:00:00", 21, {}, { "2024-01-10T09:00:00" } },
        { "weekly", "weekly", 3, "2024-01-10T09:00:00", 21, {},
            { "2024-01-10T09:00:00", "2024-01-17T09:00:00", "2024-01-24T09:00:00" } },
        { "biweekly over a month end", "biweekly", 3, "2024-01-24T09:00:00", 21, {},
            { "2024-01-24T09:00:00", "2024-02-07T09:00:00", "2024-02-21T09:00:00" } },
        { "monthly clamps to the month end, leap year", "monthly", 4, "2024-01-31T10:15:42", 21, {},
            { "2024-01-31T10:15:00", "2024-02-29T10:15:00", "2024-03-31T10:15:00", "2024-04-30T10:15:00" } },
        { "monthly clamps, common year", "monthly", 2, "2025-01-31T10:00:00", 21, {},
            { "2025-01-31T10:00:00", "2025-02-28T10:00:00" } },
        { "quarterly across the year", "quarterly", 3, "2024-11-30T08:00:00", 21, {},
            { "2024-11-30T08:00:00", "2025-02-28T08:00:00", "2025-05-30T08:00:00" } },
        { "annual from a leap day", "annual", 2, "2024-02-29T08:00:00", 21, {},
            { "2024-02-29T08:00:00", "2025-02-28T08:00:00" } },
        { "custom interval 0 steps a day", "custom", 2, "2024-01-10T09:00:00", 0, {},
            { "2024-01-10T09:00:00", "2024-01-11T09:00:00" } },
        { "custom interval 400 steps 365 days", "custom", 2, "2024-01-10T09:00:00", 400, {},
            { "2024-01-10T09:00:00", "2025-01-09T09:00:00" } },
        { "unknown kind repeats the start", "daily", 3, "2024-01-10T09:00:00", 21, {},
            { "2024-01-10T09:00:00", "2024-01-10T09:00:00", "2024-01-10T09:00:00" } },
        // 2024-01-06 is a Saturday: later ones move back to Wednesday, the first stays.
        { "weekly snapped to Wednesday", "weekly", 2, "2024-01-06T09:00:00", 21, 3,
            { "2024-01-06T09:00:00", "2024-01-10T09:00:00" } },
        // 2024-03-10 is a Sunday: moves forward three days.
        { "monthly snapped forward", "monthly", 2, "2024-02-10T09:00:00", 21, 3,
            { "2024-02-10T09:00:00", "2024-03-13T09:00:00" } },
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const QDateTime& date :
            recurrenceOccurrences(QString::fromLatin1(c.kind), c.count, arithmeticAt(c.start), c.interval, c.weekday))
            got.append(date.toString(Qt::ISODate));
        EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_EQ(recurrenceOccurrences(QStringLiteral("weekly"), 100, arithmeticAt("2024-01-10T09:00:00")).size(), 60);
}

TEST(AgendaRecurrence, DaysAreCalendarDaysAcrossAnOffsetChange)
{
    // Local wall-clock time in a zone that changes its offset: the time of day must stay.
    const QTimeZone zone("America/Sao_Paulo");
    ASSERT_TRUE(zone.isValid());
    const QDateTime start(QDate(2018, 10, 31), QTime(9, 0), zone);
    const QList<QDateTime> dates = recurrenceOccurrences(QStringLiteral("weekly"), 2, start);
    EXPECT_EQ(dates[1].date(), QDate(2018, 11, 7));
    EXPECT_EQ(dates[1].time(), QTime(9, 0));
}

TEST(AgendaRecurrence, SnapMovesToTheNearestWeekday)
{
    const QDateTime monday = arithmeticAt("2024-01-08T09:00:00");
    EXPECT_EQ(snapToWeekday(monday, std::nullopt), monday);
    EXPECT_EQ(snapToWeekday(monday, 5).date(), QDate(2024, 1, 5));
    EXPECT_EQ(snapToWeekday(monday, 4).date(), QDate(2024, 1, 11));
    EXPECT_EQ(snapToWeekday(monday, 1).date(), QDate(2024, 1, 8));
}

TEST(BrHolidays, FixedAndEasterBasedDaysOfSeveralYears)
{
    const struct
    {
        QDate date;
        std::optional<const char*> name;
    } cases[] = {
        { { 2024, 3, 31 }, "Páscoa" },
        { { 2024, 2, 12 }, "Carnaval (segunda)" },
        { { 2024, 2, 13 }, "Carnaval (terça)" },
        { { 2024, 3, 29 }, "Sexta-feira Santa" },
        { { 2024, 5, 30 }, "Corpus Christi" },
        { { 2025, 4, 20 }, "Páscoa" },
        { { 2025, 3, 3 }, "Carnaval (segunda)" },
        { { 2025, 3, 4 }, "Carnaval (terça)" },
        { { 2025, 4, 18 }, "Sexta-feira Santa" },
        { { 2025, 6, 19 }, "Corpus Christi" },
        { { 2019, 4, 21 }, "Páscoa" },
        { { 2000, 4, 21 }, "Sexta-feira Santa" },
        { { 2031, 11, 20 }, "Consciência Negra" },
        { { 2026, 1, 1 }, "Confraternização Universal" },
        { { 2026, 9, 7 }, "Independência do Brasil" },
        { { 2026, 9, 8 }, std::nullopt },
    };
    for (const auto& c : cases) {
        const auto name = brHolidayName(c.date);
        ASSERT_EQ(name.has_value(), c.name.has_value()) << c.date.toString(Qt::ISODate).toStdString();
        if (name) {
            EXPECT_EQ(*name, QString::fromUtf8(*c.name)) << c.date.toString(Qt::ISODate).toStdString();
        }
    }
    EXPECT_EQ(
        brHolidayName(QDateTime(QDate(2024, 11, 15), QTime(18, 30))), QString::fromUtf8("Proclamação da República"));
}

TEST(BrHolidays, EachYearIsBuiltOnce)
{
    brHolidayName(QDate(1987, 1, 2));
    const int built = brHolidayYearsBuilt();
    brHolidayName(QDate(1987, 12, 25));
    brHolidayName(QDate(1987, 6, 1));
    EXPECT_EQ(brHolidayYearsBuilt(), built);
}
