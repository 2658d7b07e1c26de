// The appointments domain's widget-free rules: status vocabulary and colours, the agenda's slots and their
// widening, the opening hours as stored, recurrence dates, the professionals offered and the reference
// data the forms are built from.

#include "core/time/clinic_clock.h"
#include "core/utils/color_text.h"
#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/agenda_schedule.h"
#include "domain/appointments/agenda_schedule_json.h"
#include "domain/appointments/appointment_choices.h"
#include "domain/appointments/appointment_recurrence.h"
#include "domain/appointments/appointment_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

namespace {

// Feeds small JSON records, dates and settings to the agenda's rules and compares the results with
// worked tables. Status texts and colours, slots, opening hours, recurrence, choices and reference
// data are each tested as plain functions, with no service or shared state between tests. The
// helpers build the inputs: JSON objects and lists, appointment spans, dates and a clock with a
// fixed offset. Many rows hold odd or broken input, because the rules answer it with a fallback
// rather than an error.
QJsonObject rulesJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Parses a JSON array into records. Broken text gives an empty list, and an element that is not an
// object becomes an empty record.
JsonList rulesList(const char* text)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray(text)).array())
        list.append(value.toObject());
    return list;
}

// A clinic three hours behind UTC.
struct RulesClock
{
    ClinicClock clock;
    // The offset is set on construction so that a test can hold the fixture as const.
    RulesClock() { clock.setOffsetMinutes(-180); }
};

// Without an end the ends_at key is left out altogether, which is the case of an appointment with
// no known end.
QJsonObject rulesSpan(const char* start, const char* end = nullptr)
{
    QJsonObject record { { "starts_at", QString::fromLatin1(start) } };
    if (end)
        record.insert("ends_at", QString::fromLatin1(end));
    return record;
}

// The texts used here carry no offset, so they are local times; the results are written the same
// way and match in whichever zone the tests run.
QDateTime rulesAt(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

} // namespace

TEST(AppointmentStatus, LabelsAndColoursOfEveryCodeAndOfUnknownOnes)
{
    // No code, an empty code and an unknown one all fall back to the scheduled look. Codes are
    // matched by exact case, so "Confirmed" counts as unknown and gets "Agendado", not
    // "Confirmado".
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
    // Stops before the indexing below if the list is shorter than eight.
    ASSERT_EQ(options.size(), 8);
    // The first option carries no code: it means every status, as opposed to any one of them.
    EXPECT_FALSE(options[0].code.has_value());
    EXPECT_EQ(options[0].label, u"Todos status");
    EXPECT_EQ(options[7].code, u"no_show");
}

TEST(AppointmentStatus, ColourTextsParseStrictly)
{
    // What remains once "#" is taken out must be six hex digits. The mark may stand anywhere:
    // "2#2c55e" becomes 22c55e and is read. Five digits, eight digits with an alpha pair and
    // letters outside hex are refused. An accepted colour is fully opaque, hence the leading FF.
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
        const auto parsed = tryParseHexColor(c.text);
        // Both sides must agree on having a value before either one is read, as the expected
        // colour is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.text.value_or("none").toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->rgba(), *c.color);
        }
    }
}

TEST(AppointmentStatus, CardAccentPrefersOwnColourThenServiceThenRoom)
{
    const AgendaColorTable rooms { { QStringLiteral("Sala 1"), QStringLiteral("#0000FF") } };
    // Service keys are stored in lower case, while room keys keep the room's own spelling; the
    // lookups below rely on that difference.
    const AgendaColorTable services { { QStringLiteral("limpeza de pele"), QStringLiteral("#00FF00") } };
    // Reduces the colour to its number, or to no value when neither the record nor the tables give
    // one.
    const auto accent = [&](const char* json) {
        const auto color = appointmentCardColor(rulesJson(json), rooms, services);
        return color ? std::optional(color->rgba()) : std::nullopt;
    };
    EXPECT_EQ(accent(R"({"color":"#FF0000","service":"Limpeza de pele","room":"Sala 1"})"), 0xFFFF0000);
    // An own colour that cannot be parsed is passed over. The service is then trimmed and lowered,
    // so "  Limpeza de PELE " finds "limpeza de pele".
    EXPECT_EQ(accent(R"({"color":"bad","service":"  Limpeza de PELE ","room":"Sala 1"})"), 0xFF00FF00);
    EXPECT_EQ(accent(R"({"service":"Outro","room":"Sala 1"})"), 0xFF0000FF);
    // Rooms are matched by exact case, so "sala 1" misses "Sala 1" and the card has no accent.
    EXPECT_EQ(accent(R"({"service":"Outro","room":"sala 1"})"), std::nullopt);
}

TEST(AgendaSchedule, SlotsAndTheWindowCoveringTheRecords)
{
    const RulesClock fixture;
    const AgendaScheduleSettings defaults;
    const QList<QTime> slotTimes = buildAgendaTimeSlots(defaults);
    // The default day runs from 420 to 1200 minutes in steps of 30: 780 / 30 = 26 slots. The end
    // is not a slot itself, so the last one begins at 19:30.
    ASSERT_EQ(slotTimes.size(), 26);
    EXPECT_EQ(slotTimes.front(), QTime(7, 0));
    EXPECT_EQ(slotTimes.back(), QTime(19, 30));
    // A day that ends where it starts has no slots.
    EXPECT_TRUE(buildAgendaTimeSlots({ 600, 600, 30 }).isEmpty());
    // An interval of 0 is raised to one minute, giving 600, 601 and 602; a step of zero would not
    // move forward.
    EXPECT_EQ(buildAgendaTimeSlots({ 600, 603, 0 }).size(), 3);

    // Windows grow by whole intervals. A 06:40 start is minute 400, so the opening goes from 420
    // to 390; a 20:10 end is minute 1210, so the closing goes from 1200 to 1230. An end on the
    // next day stops at 1440. With 45-minute steps the closing stops at 1425, because one more
    // step would be 1470, past midnight. A record whose start cannot be read widens nothing, even
    // with a late end.
    const struct
    {
        const char* name;
        AgendaScheduleSettings settings;
        QJsonObject record;
        AgendaScheduleSettings expected;
    } cases[] = {
        { "nothing to widen", defaults, {}, defaults },
        { "early start", defaults, rulesSpan("2024-03-14T06:40:00-03:00", "2024-03-14T07:20:00-03:00"),
            { 390, 1200, 30 } },
        { "late end", defaults, rulesSpan("2024-03-14T19:50:00-03:00", "2024-03-14T20:10:00-03:00"),
            { 420, 1230, 30 } },
        { "past midnight", defaults, rulesSpan("2024-03-14T23:30:00-03:00", "2024-03-15T00:30:00-03:00"),
            { 420, 1440, 30 } },
        { "no end", defaults, rulesSpan("2024-03-14T19:50:00-03:00"), { 420, 1230, 30 } },
        { "unreadable start", defaults, rulesSpan("amanhã", "2024-03-14T22:00:00-03:00"), defaults },
        { "other offset", defaults, rulesSpan("2024-03-14T09:40:00Z", "2024-03-14T10:20:00Z"), { 390, 1200, 30 } },
        { "interval 45 to midnight", { 420, 1200, 45 },
            rulesSpan("2024-03-14T22:00:00-03:00", "2024-03-15T00:00:00-03:00"), { 420, 1425, 45 } },
    };
    for (const auto& c : cases) {
        // An empty record stands for a day without appointments, not for an appointment without
        // fields.
        const JsonList records = c.record.isEmpty() ? JsonList {} : JsonList { c.record };
        EXPECT_EQ(agendaScheduleCovering(c.settings, records, fixture.clock), c.expected) << c.name;
    }
}

TEST(AgendaSchedule, RoomsAreMergedDistinctAndSortedByCodeUnit)
{
    // Empty and null rooms are dropped, and "Sala 2", present on both sides, appears once. Sorting
    // is by character, not by number, so "Sala 10" comes before "Sala 2".
    const QList<QJsonValue> fromAppointments { QStringLiteral("Sala 2"), QString(), QJsonValue(),
        QStringLiteral("Sala 1"), QStringLiteral("Sala 10") };
    EXPECT_EQ(mergeRooms(fromAppointments, { QStringLiteral("Sala 3"), QStringLiteral("Sala 2") }),
        QStringList({ "Sala 1", "Sala 10", "Sala 2", "Sala 3" }));
}

TEST(AgendaRecurrence, OccurrenceTables)
{
    // Each occurrence is counted from the start, not from the one before. Monthly from 31 January
    // 2024 gives 2 March, as February has 29 days, and then 31 March again rather than 2 April.
    // Days past a month's end carry into the next month instead of being cut to its last day.
    // Seconds are dropped: 10:15:42 becomes 10:15:00.
    const struct
    {
        const char* name;
        const char* kind;
        // Number of dates including the start; 0 still gives the start itself.
        int count;
        const char* start;
        // Days between dates of the "custom" kind, held between 1 and 365: 0 steps one day and 400
        // steps 365. The other kinds ignore it, which is why the weekly row still steps seven days
        // with 21 here.
        int interval;
        // Weekday as Qt numbers it, Monday being 1, so 3 is Wednesday. Without a value the dates
        // stay where the kind puts them.
        std::optional<int> weekday;
        QStringList expected;
    } cases[] = {
        { "none ignores the count", "none", 10, "2024-01-10T09:00:00", 21, {}, { "2024-01-10T09:00:00" } },
        { "count 0 gives the start", "weekly", 0, "2024-01-10T09:00:00", 21, {}, { "2024-01-10T09:00:00" } },
        { "weekly", "weekly", 3, "2024-01-10T09:00:00", 21, {},
            { "2024-01-10T09:00:00", "2024-01-17T09:00:00", "2024-01-24T09:00:00" } },
        { "biweekly over a month end", "biweekly", 3, "2024-01-24T09:00:00", 21, {},
            { "2024-01-24T09:00:00", "2024-02-07T09:00:00", "2024-02-21T09:00:00" } },
        { "monthly carries past the month end, leap year", "monthly", 4, "2024-01-31T10:15:42", 21, {},
            { "2024-01-31T10:15:00", "2024-03-02T10:15:00", "2024-03-31T10:15:00", "2024-05-01T10:15:00" } },
        { "monthly carries, common year", "monthly", 4, "2025-01-31T10:00:00", 21, {},
            { "2025-01-31T10:00:00", "2025-03-03T10:00:00", "2025-03-31T10:00:00", "2025-05-01T10:00:00" } },
        { "quarterly across the year", "quarterly", 3, "2024-11-30T08:00:00", 21, {},
            { "2024-11-30T08:00:00", "2025-03-02T08:00:00", "2025-05-30T08:00:00" } },
        { "semiannual into the next year", "semiannual", 2, "2024-08-15T08:00:00", 21, {},
            { "2024-08-15T08:00:00", "2025-02-15T08:00:00" } },
        { "annual from a leap day", "annual", 2, "2024-02-29T08:00:00", 21, {},
            { "2024-02-29T08:00:00", "2025-03-01T08:00:00" } },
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
            recurrenceOccurrences(QString::fromLatin1(c.kind), c.count, rulesAt(c.start), c.interval, c.weekday))
            got.append(date.toString(Qt::ISODate));
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // The count is capped: asking for 100 gives 60 dates.
    EXPECT_EQ(recurrenceOccurrences(QStringLiteral("weekly"), 100, rulesAt("2024-01-10T09:00:00")).size(), 60);
}

TEST(AgendaRecurrence, DaysAreCalendarDaysAcrossAnOffsetChange)
{
    // Local wall-clock time in a zone that changes its offset: the time of day must stay.
    const QTimeZone zone("America/Sao_Paulo");
    // Depends on the machine's time zone data; without that zone the check below would mean
    // nothing.
    ASSERT_TRUE(zone.isValid());
    // Clocks there went forward on 4 November 2018, between the two dates. Adding seven times 24
    // hours would land on 10:00, while adding calendar days keeps 09:00.
    const QDateTime start(QDate(2018, 10, 31), QTime(9, 0), zone);
    const QList<QDateTime> dates = recurrenceOccurrences(QStringLiteral("weekly"), 2, start);
    EXPECT_EQ(dates[1].date(), QDate(2018, 11, 7));
    EXPECT_EQ(dates[1].time(), QTime(9, 0));
}

TEST(AgendaRecurrence, SnapMovesToTheNearestWeekday)
{
    const QDateTime monday = rulesAt("2024-01-08T09:00:00");
    // No weekday asked for leaves the date unchanged.
    EXPECT_EQ(snapToWeekday(monday, std::nullopt), monday);
    // 8 January 2024 is a Monday. Friday is four days ahead or three behind, so the date moves
    // back to the 5th.
    EXPECT_EQ(snapToWeekday(monday, 5).date(), QDate(2024, 1, 5));
    // Thursday is three days ahead or four behind, so here it moves forward to the 11th.
    EXPECT_EQ(snapToWeekday(monday, 4).date(), QDate(2024, 1, 11));
    EXPECT_EQ(snapToWeekday(monday, 1).date(), QDate(2024, 1, 8));
}

TEST(AppointmentStatus, ServiceTexts)
{
    // The service name is trimmed, the blank stock label skipped and the number 3 written as text,
    // so the separator does not stand next to an empty part.
    EXPECT_EQ(appointmentServiceLabel(rulesJson(R"({"service":"  Botox ","plan_stock_labels":["Frasco 1"," ",3]})")),
        QString::fromUtf8("Botox · Frasco 1 · 3"));
    EXPECT_EQ(appointmentServiceLabel({}), QString());
    // The second argument is the text shown when there is neither a service nor a stock label;
    // without it the result is empty.
    EXPECT_EQ(appointmentServiceLabel({}, QStringLiteral("—")), QString::fromUtf8("—"));
}

TEST(AgendaSchedule, OpeningHoursReadMinutesOrHoursAndWriteBoth)
{
    // Whole hours are turned into minutes, 8 × 60 = 480 and 18 × 60 = 1080; the absent interval
    // takes its default of 30.
    EXPECT_EQ(agendaScheduleFromJson(rulesJson(R"({"start_hour": 8, "end_hour": 18})")),
        (AgendaScheduleSettings { 480, 1080, 30 }));
    // Minutes and hours can be mixed, each end being read by itself. The fraction is cut, not
    // rounded: 450.7 gives 450.
    EXPECT_EQ(agendaScheduleFromJson(rulesJson(R"({"start_minute": 450.7, "end_hour": 19, "interval_minutes": 15})")),
        (AgendaScheduleSettings { 450, 1140, 15 }));
    EXPECT_EQ(agendaScheduleFromJson({}), AgendaScheduleSettings {});
    // Numbers past the day (or past any integer) are not read: the next key or the default stands, never a
    // window the day cannot hold.
    EXPECT_EQ(agendaScheduleFromJson(rulesJson(
                  R"({"start_minute": 1e300, "start_hour": 8, "end_hour": 1e15, "interval_minutes": -1e300})")),
        (AgendaScheduleSettings { 480, AgendaScheduleSettings {}.endMinute, 30 }));
    const QJsonObject written = agendaScheduleToJson({ 480, 1095, 15 });
    // Minute 1095 is 18:15. The hour form is rounded up to 19, so a reader that knows just whole
    // hours does not lose the last quarter.
    EXPECT_EQ(written.value("end_hour").toInt(), 19);
    EXPECT_EQ(written.value("start_hour").toInt(), 8);
    // The opening hours are found deep inside the organization's settings and returned as stored,
    // without being converted.
    EXPECT_EQ(agendaScheduleEntry(rulesJson(R"({"organization": {"settings": {"agenda": {"start_hour": 9}}}})")),
        rulesJson(R"({"start_hour": 9})"));
    // Settings without an agenda entry give no value, which a caller can tell from an entry that
    // is there but empty.
    EXPECT_FALSE(agendaScheduleEntry(rulesJson(R"({"settings": {}})")));
}

TEST(AppointmentChoices, ProfessionalChoicesHideMembersWithoutAgendaAndSortByCodePoint)
{
    const JsonList members = rulesList(R"([
        {"id": 1, "name": " Dra. Ana "}, {"id": 2, "name": "Recepção", "has_agenda": false}])");
    // The first appointment belongs to member 1 by id, so its differing name adds no second
    // choice. "Recepção" has no id but is still hidden by the name of the member without an
    // agenda.
    const JsonList appointments = rulesList(R"([
        {"professional_user_id": 1, "professional_name": "Outro nome"},
        {"professional_name": "Recepção"}, {"professional_name": "Inativa"}, {"professional_name": "dr. externo"}])");
    // The blank name and the inactive one are left out, while the outside professional known from
    // an appointment is kept. Capitals sort before small letters, so "dr. externo" comes after
    // "Dra. Ana".
    EXPECT_EQ(agendaProfessionalChoices(members, { "Bruno", " " }, appointments, { "Inativa" }),
        (QStringList { "Bruno", "Dra. Ana", "dr. externo" }));
}

TEST(ReferenceData, DerivesDefaultRoomsAndInactiveProfessionals)
{
    // Room 5 has a numeric id and the professional points to it with the text "5", so the two must
    // be compared in one form. Professional 3 is inactive but nameless and the last inactive room
    // is nameless too; both are there to be skipped.
    const AgendaReferenceData data
        = buildAgendaReferenceData({}, {}, rulesList(R"([{"id": 5, "name": "Sala A"}, {"name": "Sem id"}])"),
            rulesList(R"([{"id": 1, "name": "Ana ", "active": true, "default_room_id": "5"},
                           {"id": 2, "name": "Bia", "active": false}, {"id": 3, "name": "", "active": false}])"),
            {}, rulesList(R"([{"name": "Velha"}, {"name": ""}])"));
    // The list keeps the name as stored, trailing space included, whereas the default room is
    // looked up under the trimmed name.
    EXPECT_EQ(data.agendaProfessionalNames, QStringList { "Ana " });
    EXPECT_EQ(data.defaultRoomByProfessional.value("Ana"), "Sala A");
    // Bia alone remains here; checked before first(), which needs a list that is not empty.
    ASSERT_EQ(data.unavailableProfessionals.size(), 1);
    EXPECT_EQ(data.unavailableProfessionals.first().value("reason").toString(), "Inativo");
    EXPECT_EQ(data.inactiveRoomNames, QStringList { "Velha" });
}

// Opening hours past the day (or past any int) leave the defaults instead of a window the day cannot hold.
TEST(AgendaSchedule, HoursOutsideTheDayKeepTheDefaults)
{
    const AgendaScheduleSettings defaults;
    struct Case
    {
        const char* json;
        AgendaScheduleSettings expected;
    };
    // Each key is judged alone: in the first row the impossible start falls back while the end of
    // 18 hours is still read as 1080. The limits themselves are allowed, since minutes 0 and 1440
    // and an interval of 1440 pass. Just outside them, minute 1441, an interval of 0, hour -1 and
    // hour 25 do not.
    const Case cases[] = {
        { R"({"start_hour": 100000000, "end_hour": 18})", { defaults.startMinute, 1080, 30 } },
        { R"({"start_hour": 1e30, "end_minute": -1e30, "interval_minutes": 1e30})", defaults },
        { R"({"start_minute": 3000000000, "end_minute": 1441, "interval_minutes": 0})", defaults },
        { R"({"start_minute": 0, "end_minute": 1440, "interval_minutes": 1440})", { 0, 1440, 1440 } },
        { R"({"start_hour": -1, "end_hour": 25})", defaults },
    };
    for (const Case& c : cases) {
        // Puts the row's JSON into the failure message, as the rows have no names.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(agendaScheduleFromJson(rulesJson(c.json)), c.expected);
    }
}
