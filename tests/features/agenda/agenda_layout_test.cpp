// Packages, the day grid's rows, the week's overlap columns and the twin-day panes, on a clinic three
// hours behind UTC.

#include "core/time/clinic_clock.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/day_grid_rows.h"
#include "features/agenda/models/twin_day_panes.h"
#include "features/agenda/models/week_layout.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Holds the clinic clock at a fixed offset of -180 minutes, so the expected days and labels do not
// hang on the time zone of the machine. At this offset 23:00 in the clinic is already 02:00 of the
// next day in UTC.
struct LayoutClock
{
    ClinicClock clock;
    LayoutClock() { clock.setOffsetMinutes(-180); }
};

// An appointment on 14 March 2024 from "HH:mm" to "HH:mm", clinic time.
QJsonObject layoutAppointment(const QString& id, const char* from, const char* to, QJsonObject extra = {})
{
    const auto at
        = [](const char* time) { return QStringLiteral("2024-03-14T%1:00-03:00").arg(QString::fromLatin1(time)); };
    // extra is a copy, so the caller's object can be reused for several appointments. The id and
    // times are inserted last and replace fields of the same name in extra.
    extra.insert("id", id);
    extra.insert("starts_at", at(from));
    // A null end leaves the field out altogether rather than writing an empty text.
    if (to)
        extra.insert("ends_at", at(to));
    return extra;
}

QStringList layoutIds(const JsonList& list)
{
    QStringList ids;
    // A record without an id still adds an entry, an empty text, so the list keeps the length and
    // order of the records.
    for (const QJsonObject& item : list)
        ids.append(agendaRecordId(item));
    return ids;
}

// "kind label" per row: F free, B blocked, N note, A appointment (with its id).
QStringList layoutRows(const QList<DayGridRow>& rows)
{
    QStringList out;
    for (const DayGridRow& row : rows) {
        switch (row.kind) {
        case DayGridRowKind::free:
            out.append(QStringLiteral("F ") + row.label);
            break;
        case DayGridRowKind::blocked:
            // Blocks and appointments carry their span as "xN", the number of grid slots they
            // cover; free rows and notes are written without one.
            out.append(QStringLiteral("B %1 x%2").arg(row.label).arg(row.span));
            break;
        case DayGridRowKind::note:
            out.append(QStringLiteral("N ") + row.label);
            break;
        case DayGridRowKind::appointment:
            out.append(QStringLiteral("A %1 %2 x%3").arg(row.label, agendaRecordId(row.record)).arg(row.span));
            break;
        }
    }
    return out;
}

// Cuts out the rows from the first one containing from up to the next one containing to, both
// included. Matching is by substring, so a bare time finds a row of any kind. Without a match for
// from the result is empty; without one for to it runs to the last row.
QStringList layoutRowsBetween(const QStringList& rows, const QString& from, const QString& to)
{
    QStringList slice;
    bool inside = false;
    for (const QString& row : rows) {
        // Once set, the flag stays set, and the end is looked for only from then on; an earlier
        // row that contains to does not cut the slice short.
        inside = inside || row.contains(from);
        if (inside)
            slice.append(row);
        if (inside && row.contains(to))
            break;
    }
    return slice;
}

} // namespace

TEST(AgendaGrouping, PatientDaysAndServiceGroups)
{
    const LayoutClock fixture;
    const QJsonObject p { { "patient_id", "P" } };
    QJsonObject cancelled = p;
    cancelled.insert("status", "cancelled");
    cancelled.insert("service_group_id", "G1");
    const JsonList items { layoutAppointment("1", "09:00", "09:30", p), layoutAppointment("2", "14:00", "14:30", p),
        layoutAppointment("3", "15:00", "15:30", cancelled),
        layoutAppointment("4", "20:30", "21:00", { { "patient_id", "Q" } }),
        QJsonObject { { "starts_at", "2024-03-14T22:00:00-03:00" }, { "patient_id", "Q" } } };
    // Two sorts of key come out: "p:" with the patient and clinic day, and "g:" with the service
    // group. Appointment 3 shares patient and day with 1 and 2, yet its group id decides.
    const auto keys = agendaGroupKeys(items, fixture.clock);
    EXPECT_EQ(keys.value("1"), u"p:P:2024-03-14");
    EXPECT_EQ(keys.value("2"), u"p:P:2024-03-14");
    EXPECT_EQ(keys.value("3"), u"g:G1");
    // Q's second appointment has no id: it counts for the day but gets no key itself.
    EXPECT_EQ(keys.value("4"), u"p:Q:2024-03-14");
    EXPECT_EQ(keys.size(), 4);
    // One record remains per key, the first: 2 disappears behind 1. The record without an id has
    // no key to be folded by, so it stays beside 4 and shows as the empty text.
    EXPECT_EQ(layoutIds(collapseAgendaGroups(items, fixture.clock)), QStringList({ "1", "3", "4", "" }));
}

TEST(AgendaGrouping, ClinicDayAndColumnsSplitPackages)
{
    const LayoutClock fixture;
    // 23:30 and 00:30 clinic time are two clinic days although both are 14 March... in UTC the first.
    const JsonList acrossMidnight { QJsonObject {
                                        { "id", "1" }, { "patient_id", "P" }, { "starts_at", "2024-03-15T02:30:00Z" } },
        QJsonObject { { "id", "2" }, { "patient_id", "P" }, { "starts_at", "2024-03-15T03:30:00Z" } } };
    // In UTC both fall on 15 March, so grouping by the UTC date would join them. On the clinic's
    // clock each is alone on its day, and a patient's single appointment gets no key.
    EXPECT_TRUE(agendaGroupKeys(acrossMidnight, fixture.clock).isEmpty());

    const JsonList twoProfessionals {
        layoutAppointment(
            "1", "09:00", "09:30", { { "patient_id", "P" }, { "professional_name", "A" }, { "room", "Sala 1" } }),
        layoutAppointment(
            "2", "10:00", "10:30", { { "patient_id", "P" }, { "professional_name", "B" }, { "room", "Sala 1" } }),
        layoutAppointment(
            "3", "11:00", "11:30", { { "patient_id", "P" }, { "professional_name", "A" }, { "room", "Sala 1" } })
    };
    // With the last argument true, professional and room become part of the key. 1 and 3 share A
    // in Sala 1 and stay a package; 2 is the only one with B and drops out.
    const auto perColumn = agendaGroupKeys(twoProfessionals, fixture.clock, true);
    EXPECT_EQ(perColumn.value("1"), u"p:P:2024-03-14:A:Sala 1");
    EXPECT_FALSE(perColumn.contains("2"));
    EXPECT_EQ(agendaGroupKeys(twoProfessionals, fixture.clock).size(), 3);
}

// The chain starts at the given appointment and goes on while the next member starts no later than
// the end reached so far. The end comes back as UTC text, so 15:40 in the clinic reads 18:40Z.
TEST(AgendaGrouping, ChainEndFollowsBackToBackAndOverlappingMembers)
{
    const QJsonObject first = layoutAppointment("1", "14:00", "14:30");
    const struct
    {
        const char* name;
        JsonList members;
        // Empty when no other member extends the first appointment, as opposed to a chain that
        // ends early at a gap.
        std::optional<const char*> end;
    } cases[] = {
        { "back to back", { layoutAppointment("3", "15:00", "15:40"), first, layoutAppointment("2", "14:30", "15:00") },
            "2024-03-14T18:40:00Z" },
        { "gap stops", { first, layoutAppointment("2", "14:30", "15:00"), layoutAppointment("3", "15:10", "15:40") },
            "2024-03-14T18:00:00Z" },
        { "alone", { first }, std::nullopt },
        { "overlap", { first, layoutAppointment("2", "14:15", "16:00") }, "2024-03-14T19:00:00Z" },
        // Same instants written with another offset: ordered by instant, not by text.
        { "mixed offsets",
            { first, QJsonObject { { "starts_at", "2024-03-14T18:00:00Z" }, { "ends_at", "2024-03-14T18:30:00Z" } },
                QJsonObject {
                    { "starts_at", "2024-03-14T14:30:00-03:00" }, { "ends_at", "2024-03-14T15:00:00-03:00" } } },
            "2024-03-14T18:30:00Z" },
    };
    for (const auto& c : cases) {
        const auto end = packageChainEnd(first, c.members);
        // Must stop the test on a mismatch: the comparison below reads both optionals after
        // testing only one.
        ASSERT_EQ(end.has_value(), c.end.has_value()) << c.name;
        if (end) {
            EXPECT_EQ(*end, QString::fromLatin1(*c.end)) << c.name;
        }
    }
}

TEST(AgendaDayGrid, RowsSpansBlocksAndFreeRemainders)
{
    const LayoutClock fixture;
    DayGridInput input;
    input.appointments = { layoutAppointment("long", "10:00", "11:30"), layoutAppointment("b", "09:10", "09:30"),
        layoutAppointment("a", "09:00", "09:20"), layoutAppointment("short", "15:00", "15:20"),
        layoutAppointment("lunch-visit", "13:00", "13:30") };
    input.blocks
        = { QJsonObject { { "starts_at", "2024-03-14T12:00:00-03:00" }, { "ends_at", "2024-03-14T14:00:00-03:00" } },
              QJsonObject { { "starts_at", "2024-03-14T16:00:00-03:00" }, { "ends_at", "2024-03-14T16:30:00-03:00" },
                  { "professional_name", "Ana" } } };
    // The same list twice means that nothing is collapsed.
    input.allAppointments = input.appointments;
    const QStringList rows = layoutRows(buildDayGridRows(input, fixture.clock));
    EXPECT_EQ(rows.first(), u"F 07:00");
    EXPECT_EQ(rows.last(), u"F 19:30");
    // The appointments went in unsorted and come out by start time. The 90 minutes of "long" fill
    // three half-hour slots, and the overlapping a and b get a row each.
    EXPECT_EQ(layoutRowsBetween(rows, "09:00", "11:30"),
        QStringList({ "A 09:00 a x1", "A 09:10 b x1", "F 09:30", "A 10:00 long x3", "F 11:30" }));
    // A block without a professional holds for the whole clinic: two hours make a span of 4 and no
    // free rows are offered inside it, but an appointment already booked there keeps its row.
    EXPECT_EQ(layoutRowsBetween(rows, "B 12:00", "F 14:00"),
        QStringList({ "B 12:00 x4", "A 13:00 lunch-visit x1", "F 14:00" }));
    // The visit ends at 15:20, so the ten minutes left before the next slot become a free row of
    // their own. Ana's block is only a note here, since others may still be booked at 16:00.
    EXPECT_EQ(layoutRowsBetween(rows, "A 15:00", "F 16:30"),
        QStringList({ "A 15:00 short x1", "F 15:20", "F 15:30", "N 16:00", "F 16:00", "F 16:30" }));

    // The same professional's block closes the row once the grid shows only that professional.
    input.allProfessionals = false;
    EXPECT_TRUE(layoutRows(buildDayGridRows(input, fixture.clock)).contains(u"B 16:00 x1"));
}

TEST(AgendaDayGrid, WideningCollapsedPackagesAndDurations)
{
    const LayoutClock fixture;
    DayGridInput input;
    const QJsonObject p { { "patient_id", "P" } };
    input.allAppointments = { layoutAppointment("1", "14:00", "14:30", p), layoutAppointment("2", "14:30", "15:00", p),
        layoutAppointment("3", "15:00", "15:40", p), layoutAppointment("early", "06:40", "07:00") };
    // Only the shown list is collapsed. The full list stays as it was, and the grid needs it to
    // find the members behind the one remaining row.
    input.appointments = collapseAgendaGroups(input.allAppointments, fixture.clock);
    const QList<DayGridRow> rows = buildDayGridRows(input, fixture.clock);
    const QStringList labels = layoutRows(rows);
    // An appointment before the usual 07:00 moves the start of the grid to its own time.
    EXPECT_EQ(labels.first(), u"A 06:40 early x1");
    // The package runs from 14:00 to 15:40, and 100 minutes take up four half-hour slots, the last
    // only in part. The next free row therefore starts at 15:40 and not at 16:00.
    EXPECT_EQ(layoutRowsBetween(labels, "A 14:00", "15:40"), QStringList({ "A 14:00 1 x4", "F 15:40" }));
    const auto package = std::find_if(
        rows.cbegin(), rows.cend(), [](const DayGridRow& row) { return agendaRecordId(row.record) == u"1"; });
    ASSERT_NE(package, rows.cend());
    EXPECT_EQ(package->durationMinutes, 100);
    EXPECT_EQ(package->endLabel, QString::fromUtf8("até 15:40"));
    EXPECT_EQ(package->packageMembers.size(), 3);
    EXPECT_TRUE(package->collapsed);
    EXPECT_EQ(dayGridBadgeText(*package), u"3");
    EXPECT_EQ(dayGridBadgeMark(*package), u"layers") << "the row stands for the whole package";

    // Expanded: each row is one member and lasts its own time.
    input.appointments = input.allAppointments;
    const QList<DayGridRow> expanded = buildDayGridRows(input, fixture.clock);
    const auto member = std::find_if(
        expanded.cbegin(), expanded.cend(), [](const DayGridRow& row) { return agendaRecordId(row.record) == u"2"; });
    ASSERT_NE(member, expanded.cend());
    EXPECT_FALSE(member->collapsed);
    EXPECT_EQ(dayGridBadgeText(*member), u"2/3") << "an expanded row tells its place in the package";
    EXPECT_EQ(dayGridBadgeMark(*member), u"link");
    EXPECT_EQ(member->durationMinutes, 30);
    EXPECT_FALSE(member->endLabel.has_value());
}

TEST(AgendaDayGrid, NightAppointmentReachesMidnightOnly)
{
    const LayoutClock fixture;
    DayGridInput input;
    input.appointments = { QJsonObject {
        { "id", "n" }, { "starts_at", "2024-03-14T23:00:00-03:00" }, { "ends_at", "2024-03-15T01:00:00-03:00" } } };
    const QStringList rows = layoutRows(buildDayGridRows(input, fixture.clock));
    // Two hours would be four slots, but only 23:00 and 23:30 belong to this day. The grid has
    // also grown past its usual last row at 19:30 to reach them.
    EXPECT_EQ(rows.last(), u"A 23:00 n x2");
}

TEST(AgendaWeek, OverlapColumnsTable)
{
    const auto at = [](const char* time) {
        return QDateTime(QDate(2024, 3, 14), QTime::fromString(QString::fromLatin1(time), "HH:mm"));
    };
    const struct
    {
        const char* name;
        QList<OverlapSpan> spans;
        // One placement per span, in the order of the input: the column, counted from 0, and how
        // many columns its group shares.
        QList<OverlapPlacement> expected;
    } cases[] = {
        { "none", {}, {} },
        { "one", { { at("09:00"), at("10:00") } }, { { 0, 1 } } },
        { "longer first, then shared column",
            { { at("09:00"), at("10:00") }, { at("09:00"), at("09:30") }, { at("09:30"), at("10:00") },
                { at("10:00"), at("11:00") } },
            { { 0, 2 }, { 1, 2 }, { 1, 2 }, { 0, 1 } } },
        { "three at once", { { at("09:00"), at("09:30") }, { at("09:00"), at("09:30") }, { at("09:10"), at("09:40") } },
            { { 0, 3 }, { 1, 3 }, { 2, 3 } } },
        { "chain keeps the group open",
            { { at("09:00"), at("10:00") }, { at("09:30"), at("10:30") }, { at("10:15"), at("11:00") } },
            { { 0, 2 }, { 1, 2 }, { 0, 2 } } },
    };
    // Spans that only touch do not overlap. In the third case 09:30 takes over column 1 from the
    // span ending then, and 10:00 opens a new group of one column. In the last case the third span
    // meets only the second, yet keeps the group's width of 2 while reusing column 0.
    for (const auto& c : cases)
        EXPECT_EQ(weekOverlapColumns(c.spans), c.expected) << c.name;
}

TEST(AgendaWeek, HourRangeCardsAndSlotTaps)
{
    const LayoutClock fixture;
    const AgendaScheduleSettings settings;
    EXPECT_EQ(weekFirstDay(QDate(2024, 3, 17)), QDate(2024, 3, 17));
    // Weeks start on Sunday: 17 March 2024 is one and returns itself, while Saturday the 16th goes
    // back to the 10th.
    EXPECT_EQ(weekFirstDay(QDate(2024, 3, 16)), QDate(2024, 3, 10));
    // Gives the first hour and the hour after the last, so a pair of 7 and 20 means the rows 07:00
    // to 19:00.
    const auto range = [&](JsonList appointments, AgendaScheduleSettings s = {}) {
        const WeekHourRange r = weekHourRange(s, appointments, fixture.clock);
        return std::pair { r.firstHour, r.firstHour + r.hours };
    };
    EXPECT_EQ(range({}), std::pair(7, 20));
    EXPECT_EQ(range({}, { 420, 1230, 30 }), std::pair(7, 21));
    EXPECT_EQ(range({ layoutAppointment("1", "06:15", "06:45") }), std::pair(6, 20));
    EXPECT_EQ(range({ layoutAppointment("1", "20:00", "21:00") }), std::pair(7, 21));
    // Ends are rounded up to full hours: 21:00 sharp still fits under 21, five minutes more need
    // another row. An end on the next day stops at 24.
    EXPECT_EQ(range({ layoutAppointment("1", "20:00", "21:05") }), std::pair(7, 22));
    EXPECT_EQ(range({ QJsonObject {
                  { "starts_at", "2024-03-14T22:00:00-03:00" }, { "ends_at", "2024-03-15T01:00:00-03:00" } } }),
        std::pair(7, 24));

    const WeekHourRange hours = weekHourRange(settings, {}, fixture.clock);
    const QList<WeekCard> cards = weekDayCards(QDate(2024, 3, 14),
        { layoutAppointment("a", "10:00", "10:10"), layoutAppointment("b", "10:15", "10:25") },
        { QJsonObject { { "starts_at", "2024-03-14T12:00:00-03:00" }, { "ends_at", "2024-03-14T13:00:00-03:00" } } },
        hours, 200, fixture.clock);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards[0].wide);
    // An hour is 48 px high and the range starts at 7, so noon lies 5 * 48 = 240 px down. A margin
    // of 1 px on both sides leaves 198 of the 200 px.
    EXPECT_EQ(cards[0].rect, QRectF(1, 5 * 48, 198, 48));
    // Ten-minute cards are drawn 20 px high and their visual spans overlap: side by side.
    EXPECT_EQ(cards[1].rect, QRectF(1, 3 * 48, 98, 20));
    // A quarter of an hour is 12 px, so this card starts at 156 while the one before is drawn from
    // 144 to 164. That overlap halves the width, although the appointments themselves are five
    // minutes apart.
    EXPECT_EQ(cards[2].rect, QRectF(101, 3 * 48 + 12, 98, 20));
    // 100 px are a little over two hours, about 09:05, which is rounded down to the start of the
    // half-hour slot.
    EXPECT_EQ(weekSlotAt(100, hours, 30), QTime(9, 0));
}

TEST(AgendaWeek, SummaryLines)
{
    QJsonObject appointment { { "status", "confirmed" }, { "patient_name", " Maria " }, { "service", "Botox" },
        { "professional_name", "Ana" }, { "room", "Sala 1" }, { "notes", QString(200, u'x') } };
    const QDateTime start(QDate(2024, 3, 14), QTime(9, 0));
    const QStringList lines = weekAppointmentSummary(appointment, start, start.addSecs(1800)).split(u'\n');
    // The times come from the arguments, as the record has none. The name is trimmed, and the note
    // of 200 characters is cut to 160 plus an ellipsis.
    EXPECT_EQ(lines,
        QStringList({ "09:00 - 09:30  Confirmado", "Maria", "Botox", "Profissional: Ana", "Sala: Sala 1",
            QStringLiteral("Obs.: ") + QString(160, u'x') + QStringLiteral("…") }));
}

TEST(AgendaTwinDay, OpeningProfessionalsAndPaneFilters)
{
    const QStringList names { "A", "B", "C" };
    // Professionals with appointments come first, in the order of names and not of the
    // appointments, where C stands before A. The blank in " A" is ignored.
    EXPECT_EQ(openingProfessionals(names, { { { "professional_name", "C" } }, { { "professional_name", " A" } } }),
        QStringList({ "A", "C", "B" }));
    EXPECT_EQ(openingProfessionals(names, { { { "professional_name", "B" } } }), QStringList({ "B", "A", "C" }));

    const JsonList members { { { "id", 7 }, { "name", "B" } } };
    const JsonList appointments { { { "id", "1" }, { "professional_name", "Outro nome" },
                                      { "professional_user_id", "7" } },
        { { "id", "2" }, { "professional_name", "B" }, { "room", "Sala 1" } },
        { { "id", "3" }, { "professional_name", "B" } }, { { "id", "4" }, { "professional_name", "A" } } };
    // Appointment 1 carries another name but the user id of member B, and that id decides, even
    // though it is text here and a number in the member list.
    EXPECT_EQ(layoutIds(appointmentsForPane(appointments, { QStringLiteral("B"), std::nullopt }, members)),
        QStringList({ "1", "2", "3" }));
    // A room filter removes only appointments in a different room; 1 and 3 have no room and stay.
    EXPECT_EQ(layoutIds(appointmentsForPane(appointments, { QStringLiteral("B"), QStringLiteral("Sala 2") }, members)),
        QStringList({ "1", "3" }));
    const JsonList blocks { { { "id", "w" } }, { { "id", "a" }, { "professional_name", "A" } } };
    // A block without a professional applies to whichever one the pane shows, so only A's block is
    // left out.
    EXPECT_EQ(layoutIds(blocksForPane(blocks, { QStringLiteral("B"), std::nullopt })), QStringList({ "w" }));
    EXPECT_EQ(layoutIds(blocksForPane(blocks, {})), QStringList({ "w", "a" }));
}
